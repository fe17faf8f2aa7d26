/*
 * Runs the puzzle window around a physics world: fitting the handle and coin, playing the machine,
 * and zooming in and out. CInit creates the world and SLoad fills it; OnTaskAnimate then steps
 * through waiting, zooming in, play, zooming out and closed, with physics and lamps running only
 * during play. Mouse events are converted to field coordinates and go to the frame, to HandCheck
 * and to the joystick, which commands the grabber. StartClosing, reached through the door sensor
 * or Skip, begins the way out.
 */
#include "puzzles/clawmachine/mishkapuzzle.h"

#include <cmath>

#include "base/gametime.h"
#include "base/supercommanderscript.h"
#include "core/base/debug.h"
#include "core/math/vec3.h"
#include "core/render/begin2d.h"
#include "core/script/luatext.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "physics/physworld.h"
#include "puzzles/clawmachine/clawmachineart.h"
#include "puzzles/clawmachine/doorsensor.h"
#include "puzzles/clawmachine/grabbermachine.h"
#include "puzzles/clawmachine/joystick.h"
#include "puzzles/clawmachine/kroleg.h"
#include "puzzles/clawmachine/monkey.h"
#include "puzzles/clawmachine/panda.h"
#include "puzzles/clawmachine/walls.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "puzzles/frame/puzzleplaystate.h"
#include "puzzles/frame/puzzleregistry.h"
#include "puzzles/holder/duck_holder.h"
#include "soundsystem/soundsystem.h"
#include "soundsystem/soundwrapper.h"

// Tells whether the state is the same as at the previous call, and records it. A change is
// therefore reported once only, so there should be a single call per frame.
bool TMishkaPuzzle::sStateControl::Check() {
    if (mPrevious == mState) return true;
    mPrevious = mState;
    return false;
}

// Only builds the Lua text that switches off the zoom object's click zone and picks up the card;
// SendCardWon sends it.
str TMishkaPuzzle::CardPickUpScript() {
    return "SetClickZone(" + LuaQuoted("mishki_zoom_object", '\'') + ",false); RedObjectPickUp(" +
           LuaQuoted("karta2", '\'') + "," + LuaQuoted("bg2.card_3.png", '\'') + "," +
           LuaQuoted("Clue_Button0_Off", '\'') + "," + LuaNumber(434, 0) + "," + LuaNumber(542, 0) + "," +
           LuaNumber(120, 0) + "," + LuaNumber(587, 0) + "); ";
}

namespace {

// A sprite placed by its top-left corner.
// An empty name makes a sprite without a picture.
boost::shared_ptr<TSprite> MishkaSprite(int layer, str const& picture, float x, float y) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(
        layer, picture.empty() ? boost::shared_ptr<TTexture>() : TClawMachineArt::Texture(picture));
    sprite->mDrawSpec = TDrawSpec(TVec2(x, y), 1.0f, 1.0f, TDrawSpec::kUseCenter);
    return sprite;
}

// The Lua steps that take an item fitted into the machine from the hand and the bag.
str MishkaItemTaken(char const* item) {
    return "ClearHand();RemoveObjectFromInventory(" + LuaQuoted(item, '\'') + ");";
}

char const* const kMishkaHandle = "Game Handle";
char const* const kMishkaCoin = "Game Coin";
char const* const kMishkaMusic = "grab_begin";

}  // namespace

// The field, the root, opens and closes with a zoom of its own that fades the tune too.
TMishkaPuzzle::TMishkaPuzzle(bool handlePlaced, bool coinInserted)
    : TPuzzleWindow("Mishki", TPoint(288 - 34, 144 - 29), TPoint(714, 552), TVec2(34.0f, 29.0f)) {
    // Holds while the puzzle is open; ReportResults sets it back to false.
    ReportState("karta2seen", "true");
    mHandlePlaced = handlePlaced;
    mCoinInserted = coinInserted;
    // Skipping is open from the start only if both parts were fitted on an earlier visit;
    // otherwise HandCheck unlocks it.
    bool const skipAllowed = handlePlaced && coinInserted;

    mMusicName = "puzzle_mishka_music_begin";
    // The scripts' own coroutine waits for the message to go.
    SuperCommanderScript::Send("Overlay_Message(\"grabber_puzzle_message_1\",3000,true);coroutine.yield();",
                               "");

    mHolder = new TDuck_Holder;
    mHolder->SetWindowSize(640, 480);
    mHolder->SetWindowPos(static_cast<int>(FieldOffset().x), static_cast<int>(FieldOffset().y));
    AdoptChild(mHolder, true);

    static TVec2 const lamps[kLampCount + 1] = {
        {0, 0},     {46, 42},   {19, 130},  {46, 226},  {0, 0}, {46, 400}, {546, 43},
        {577, 137}, {546, 222}, {577, 309}, {549, 405}, {0, 0}, {0, 0},
    };
    // Lamps are numbered from 1, so entry 0 is only a filler.
    for (int i = 0; i <= kLampCount; ++i) mLampPositions[i] = lamps[i];

    mForeground = TSprite::Create(0);
    Root()->AddChild(MishkaSprite(-1, "mishki.grabber_game_bg.jpg", 0.0f, 0.0f));
    mForeground->AddChild(MishkaSprite(666, "mishki.grabber_game_bg_cover.png", 94.0f, 0.0f));

    mLampControl.mState = coinInserted ? "simple" : "turn_off";
    // Differs from either starting state, so the first Check reports a change and the lamp timer
    // starts from 0.
    mLampControl.mPrevious = "init";
    for (int i = 1; i <= kLampCount; ++i) {
        // The machine has no fourth lamp.
        boost::shared_ptr<TSprite> lamp =
            MishkaSprite(0, i == 4 ? str() : str::getFormatted("mishki.lamp%d", i), mLampPositions[i].x,
                         mLampPositions[i].y);
        // Lamps begin dark; LampLightControl alone raises their alpha.
        lamp->mDrawSpec.mAlpha = 0.0f;
        Root()->AddChild(lamp);
        mLamps[i].mSprite = lamp;
    }

    mCoinDisplay = MishkaSprite(0, "mishki.88.png", 489.0f, 374.0f);
    mForeground->AddChild(mCoinDisplay);

    AddFrame(skipAllowed, 30.0f, "grabber.help", 0, 666, mForeground);
}

TMishkaPuzzle::~TMishkaPuzzle() {
    // Destroy comes first, while the world still exists; for the grabber it also silences the
    // engine.
    for (TPhysBody* body : mBodies) body->Destroy();
    // The world frees the bodies' Box2D parts; the bodies go after it.
    mWorld.reset();
    for (TPhysBody* body : mBodies) delete body;
    mBodies.clear();
    mJoystick.reset();
}

void TMishkaPuzzle::CInit() {
    StartOnBackdrop();
    mBackdrop = Backdrop();
    // SLoad adds bodies to this world, so it has to exist by then.
    mWorld = std::make_unique<TPhysWorld>();
    Root()->AddChild(mWorld->GetRootSprite());
    SLoad();
}

void TMishkaPuzzle::SLoad() {
    auto add = [this](TPhysBody* body) {
        mWorld->AddBody(body);
        // mBodies owns the bodies, the grabber and the door sensor included; mMachine and
        // mDoorSensor are plain pointers to entries in it, and the destructor deletes them through
        // the list.
        mBodies.push_back(body);
    };

    mMachine = new TGrabberMachine;
    mMachine->mBasePoint = TVec2(30.0f, -13.0f);
    mMachine->mDropX = 16.15f;
    mMachine->mLiftHeight = -3.0f;
    mMachine->mHomeX = 30.0f;
    mMachine->mPhysWorld = mWorld.get();
    add(mMachine);

    // The joystick keeps a plain pointer to the grabber, which must therefore outlive its use.
    mJoystick = std::make_unique<TJoystick>(mMachine, TVec2(334.0f, 405.0f));
    mForeground->AddChild(mJoystick->GetRootSprite());
    // Both rectangles are in field pixels, the same space as the points HandCheck receives.
    mHandleSocket = TRect(302, 381, 364, 425);
    mCoinSlot = TRect(492, 377, 529, 432);
    mJoystick->SetJoystickVisible(mHandlePlaced);
    if (!mCoinInserted) mCoinDisplay->SetVisible(false);

    auto* walls = new TWalls;
    walls->SetPosition(TVec2(0.0f, 0.0f));
    add(walls);

    struct Prize {
        int kind;  // 0 rabbit, 1 monkey, 2 panda
        TVec2 position;
        float angle;
    };
    static Prize const prizes[] = {
        {1, {44.611923f, -30.217438f}, -1.7215854f}, {0, {28.207806f, -28.232721f}, 1.0099543f},
        {0, {34.963364f, -24.01157f}, -0.7959544f},  {0, {40.896904f, -23.232151f}, -0.14593222f},
        {1, {27.057215f, -22.212715f}, 0.87326944f}, {1, {47.839134f, -24.05606f}, 0.030505059f},
        {2, {36.512024f, -30.62305f}, 1.5204518f},
    };
    // The panda is the prize that the door sensor is given to watch. The table must keep a panda
    // entry, since this pointer is used unchecked below.
    TPanda* panda = nullptr;
    for (Prize const& prize : prizes) {
        TClawPrize* body = nullptr;
        if (prize.kind == 0) {
            body = new TKroleg;
        } else if (prize.kind == 1) {
            body = new TMonkey;
        } else {
            panda = new TPanda;
            body = panda;
        }
        body->SetStart(prize.position, prize.angle);
        add(body);
    }

    mDoorSensor = new TDoorSensor;
    mDoorSensor->SetOwner(this);
    TWindowAnim* anim = GetWindowAnim();
    // The sensor is set up after the loop because it needs the panda's body, and without a window
    // animation it gets a null clock.
    mDoorSensor->Init(TVec2(0.0f, 0.0f), TVec2(96.0f, 371.0f), anim ? anim->GetClock() : nullptr,
                      mWorld.get(), panda->GetBody());
    add(mDoorSensor);
}

void TMishkaPuzzle::SetFieldSpecs(float scale, float x, float y) {
    // Both sprite trees get the same scale and offset, or the cover, coin and control panel would
    // drift away from the field during the zoom.
    for (TSprite* sprite : {Root().get(), mForeground.get()}) {
        TDrawSpec& spec = sprite->mDrawSpec;
        spec.mMatrix = TMat3();
        spec.mMatrix.Scale(scale);
        spec.mMatrix[2] = TVec3(x, y, 1.0f);
        spec.mCenter = TVec2(0.0f, 0.0f);
        spec.mFlags = TDrawSpec::kUseCenter;
    }
}

void TMishkaPuzzle::OpenField() {
    // The last zoom step may overshoot, so the scale is set to exactly 1.
    mZoomScale = 1.0f;
    mZoomingIn = false;
    SetFieldSpecs(1.0f, FieldOffset().x, FieldOffset().y);
    if (mBackdrop) mBackdrop->SetAlpha(0.7f);
    mMachine->SetGrabberVisible();
    // The world's sprite hangs under the holder while the field is open; StartClosing returns it
    // to the root so that it shrinks with the rest.
    mHolder->AddChild(mWorld->GetRootSprite());

    TSoundSystem* sounds = TSoundSystem::GetInstance();
    sounds->PlayNamedSound(mMusicName, kMishkaMusic, false);
    // The tune waits paused until a coin is in: it resumes below if one was inserted earlier,
    // otherwise in HandCheck.
    sounds->PauseSound(mMusicName, true);
    TSoundWrapper const* record = sounds->FindSoundRecord(kMishkaMusic);
    // Without its entry the music counts as listed at full volume.
    if (!record)
        WriteDbg("Claw machine: no sound \"%s\" in the sound list; its volume is taken as 1", kMishkaMusic);
    mMusicBaseVolume =
        (record ? record->mVolume : 1.0f) * TSoundSystem::GroupVolume(TSoundSystem::kSoundGroup);
    if (mCoinInserted) sounds->PauseSound(mMusicName, false);
}

bool TMishkaPuzzle::OnTaskAnimate() {
    float const seconds = TickClock();
    MouseCheck();
    if (!StepFrame(seconds)) return true;

    if (mWaitingToOpen) {
        // The zoom starts on the first frame that gets this far; until then Draw and PostDraw
        // paint nothing.
        mWaitingToOpen = false;
        mZoomingIn = true;
    }
    if (mZoomingIn) {
        mZoomScale += seconds * mZoomSpeed;
        if (mZoomScale < 1.0f) return true;
        OpenField();
        return true;
    }
    if (mZoomingOut) {
        mZoomScale -= seconds * mZoomSpeed;
        TSoundSystem* sounds = TSoundSystem::GetInstance();
        // The tune fades from the volume it plays at (its own volume at the effects' level, which
        // the sound system applies to every factor) down to nothing.
        sounds->SetPlayingSoundVolume(mMusicName, mZoomScale > 0.0f ? mZoomScale : 0.0f);
        if (mZoomScale > 0.0f) return true;
        mZoomScale = 0.0f;
        mZoomingOut = false;
        // Close follows on a later frame, after the field has been set to scale 0 and the tune
        // ended.
        mClosed = true;
        SetFieldSpecs(0.0f, FieldOffset().x, FieldOffset().y);
        if (mBackdrop) mBackdrop->SetAlpha(0.0f);
        sounds->KillPlayingSoundByName(mMusicName);
        return true;
    }
    if (mClosed) {
        Close();
        return true;
    }
    PhysUpdate(seconds);
    LampLightControl(seconds);
    // Input opens only after the first full frame of play, so clicks during the opening zoom do
    // not reach the machine.
    if (mInputState == 0) mInputState = kInputOpen;
    return true;
}

void TMishkaPuzzle::PhysUpdate(float seconds) {
    // The world runs at twice real time: a frame of 0.01 s steps it by 0.02 and leaves 0 for the
    // bodies. A frame of 0.05 s is capped at kLongestStep, and the bodies are told of the 0.033 s
    // left over. Long frames thus slow the machine down instead of giving the solver one huge
    // step.
    float step = 2.0f * seconds;
    float used = seconds;
    if (seconds > 1.0f / 60.0f) {
        step = kLongestStep;
        used = 1.0f / 60.0f;
    }
    mWorld->Update(step, kIterations);
    ++mPhysSteps;
    mLastPhysStep = step;
    // Bodies follow the world step so that they see its fresh contacts and positions, and the
    // joystick follows them so that the grab button is released in the frame the cycle ends.
    for (TPhysBody* body : mBodies) body->Update(seconds - used);
    mJoystick->Update();
}

void TMishkaPuzzle::LampLightControl(float seconds) {
    if (mLampControl.Check())
        mLampTimer += seconds;
    else
        mLampTimer = 0.0f;
    if (mLampControl.mState == "turn_off") {
        for (int i = 1; i <= kLampCount; ++i) {
            float& alpha = mLamps[i].mSprite->mDrawSpec.mAlpha;
            // Alpha falls by 1 per second and stops at 0, so a fully lit lamp goes dark in one
            // second.
            if (alpha > 0.0f) alpha = alpha - seconds > 0.0f ? alpha - seconds : 0.0f;
        }
    } else if (mLampControl.mState == "simple") {
        float const kTwoPi = 6.2831853f;
        for (int i = 1; i <= kLampCount; ++i) {
            // Each lamp runs a tenth of a turn ahead of the one before. At time 0 lamp 1 has alpha
            // 1 and lamp 6, half a turn on, has 0; the pattern repeats about every 0.63 s.
            mLamps[i].mSprite->mDrawSpec.mAlpha =
                (std::cos(10.0f * mLampTimer + static_cast<float>(i - 1) * kTwoPi / 10.0f) + 1.0f) / 2.0f;
        }
        // The next frame's Check notices this change and restarts the timer, and the lamps fade
        // from whatever alpha they had.
        if (mLampTimer > kLampChaseSeconds) mLampControl.mState = "turn_off";
    }
}

void TMishkaPuzzle::MouseCheck() {
    OverlayCursor* cursor = OverlayCursor::overlayCursor;
    if (!cursor || !mJoystick) return;
    TRect window;
    GetWindowRect(&window);
    TPoint const& at = cursor->mPos;
    bool const inside =
        at.x >= window.left && at.x <= window.right && at.y >= window.top && at.y <= window.bottom;
    // With the cursor outside the window, a drag ends and the rail stops, so the carriage does not
    // run on unattended. A running grab cycle ignores the stop.
    if (inside) return;
    mJoystick->StopDragging();
    mJoystick->ApplyControls(TGrabberMachine::kControlStop);
}

// Called on both press and release, so an item can be clicked or dropped into place. The two flags
// keep a part from being fitted twice.
void TMishkaPuzzle::HandCheck(TPoint const& p) {
    OverlayCursor* cursor = OverlayCursor::overlayCursor;
    if (!cursor || !cursor->IsItemInHand()) return;
    str const item = cursor->GetItemInHand();
    TSoundSystem* sounds = TSoundSystem::GetInstance();
    if (item == str(kMishkaHandle) && !mHandlePlaced && mHandleSocket.Contains(p)) {
        sounds->PlaySoundA("grab_set_richag", false);
        mHandlePlaced = true;
        if (mJoystick) mJoystick->SetJoystickVisible(true);
        // Register reads this key and the coin's back when the puzzle is opened again, so the
        // names must match there.
        ReportState("joystick.placed", "yes", TPuzzleStates::TForm::kScript, MishkaItemTaken(kMishkaHandle));
    }
    if (item == str(kMishkaCoin) && !mCoinInserted && mCoinSlot.Contains(p)) {
        sounds->PlaySoundA("grab_set_coin", false);
        mCoinInserted = true;
        mCoinDisplay->SetVisible(true);
        ReportState("coin.inserted", "yes", TPuzzleStates::TForm::kScript, MishkaItemTaken(kMishkaCoin));
        mLampControl.mState = "simple";
        sounds->PauseSound(mMusicName, false);
    }
    if (mHandlePlaced && mCoinInserted) GetFrame()->GetSkipButton()->mSkipAllowed = true;
}

void TMishkaPuzzle::StartClosing() {
    // The chute's sensor closes the machine once the card is delivered: the machine is solved.
    if (mDoorSensor && mDoorSensor->IsDelivered()) PlayStates()->Solve();
    // From here the world's sprite scales with the field again. The zoom runs down from the
    // current mZoomScale, so closing in the middle of the opening zoom does not jump.
    Root()->AddChild(mWorld->GetRootSprite());
    mWaitingToOpen = false;
    mZoomingIn = false;
    mZoomingOut = true;
    mClosed = false;
    mMachine->GetSprite()->SetVisible(false);
}

void TMishkaPuzzle::SendCardWon() {
    SuperCommanderScript::Send(CardPickUpScript(), "");
    ReportState("karta2", "yes");
}

// Gives out the card without a delivery, so it marks the puzzle solved itself; StartClosing does
// that only when the sensor reports one.
void TMishkaPuzzle::Skip() {
    SendCardWon();
    PlayStates()->Solve();
    StartClosing();
}

void TMishkaPuzzle::ReportResults() {
    ReportState("karta2seen", "false");
}

void TMishkaPuzzle::Draw() {
    if (mWaitingToOpen) return;
    TBegin2d scope;
    if (mZoomingIn || mZoomingOut) {
        float const s = mZoomScale;
        // Keeps field point (319, 309) still while the scale changes. At scale 0.5 the x offset is
        // 159.5 plus the field's own, and 319 * 0.5 + 159.5 is 319 again; at scale 1 only the
        // field's offset remains, matching OpenField.
        SetFieldSpecs(s, 319.0f + FieldOffset().x - 319.0f * s, 309.0f + FieldOffset().y - 309.0f * s);
        if (mBackdrop) mBackdrop->SetAlpha(0.7f * s);
    }
    // Brings the sprites in line with the physics just before they are drawn.
    for (TPhysBody* body : mBodies) body->UpdateSprite();
    GetFrame()->Draw();
    Root()->Draw(TDrawSpec(TVec2(), 1.0f, 1.0f, 0), -1);
}

void TMishkaPuzzle::PostDraw() {
    if (mWaitingToOpen) return;
    TBegin2d scope;
    // The cover, the coin display and the control panel hang on this sprite and not on the root,
    // so Draw does not paint them with the field.
    mForeground->Draw(TDrawSpec(TVec2(), 1.0f, 1.0f, 0), -1);
}

bool TMishkaPuzzle::OnMouseDown(TPoint const& point) {
    TPoint const p = ToField(point);
    // The frame has first claim on a press, except during the closing zoom, when its controls are
    // passed over.
    if (!mZoomingOut && PressFrame(p)) return true;
    if (mInputState == kInputOpen) {
        HandCheck(p);
        // HandCheck runs first, so the press that fits the last missing part is also passed on to
        // the joystick.
        if (mHandlePlaced && mCoinInserted && mJoystick) mJoystick->OnMouseDown(p);
    }
    return true;
}

bool TMishkaPuzzle::OnMouseUp(TPoint const& point) {
    TPoint const p = ToField(point);
    GetFrame()->OnMouseUp(p);
    if (mInputState == kInputOpen && mJoystick) {
        HandCheck(p);
        // Every release stops the rail.
        mJoystick->StopDragging();
        mJoystick->ApplyControls(TGrabberMachine::kControlStop);
    }
    return true;
}

bool TMishkaPuzzle::OnMouseMove(TPoint const& point) {
    TPoint const p = ToField(point);
    GetFrame()->OnMouseMove(p);
    // Reports the move as handled only while the handle is being dragged.
    if (mInputState == kInputOpen && mJoystick) return mJoystick->OnMouseMove(p) != 0;
    return false;
}

void TMishkaPuzzle::Register(TPuzzleRegistry& registry) {
    registry.Add("Mishki",
                 [](TPuzzleStateReader const& states, TPuzzleInputs& in) {
                     in.flags = {states.Is("joystick.placed", "yes"), states.Is("coin.inserted", "yes")};
                 },
                 {[](TPuzzleInputs const& in) -> TWindow* {
                     // A flag absent from the list counts as false, that is, a part not yet
                     // fitted. The order, handle then coin, is that of the constructor's
                     // arguments.
                     auto flag = [&](size_t i) { return i < in.flags.size() && in.flags[i]; };
                     return new TMishkaPuzzle(flag(0), flag(1));
                 }});
}
