/*
 * Runs a shooting game as a state machine inside a window that zooms in and out. OnTaskAnimate
 * first works through the window's phases, mOpening, mFadingIn, mClosing and mClosed, and steps
 * mState only when none of them is set. Play starts with the ready and go signs, then a new
 * attempt; a win leads to the prize and closing, a time-out through two signs to another attempt.
 * Mouse presses change the score or the flags of signs and prize, and the next tick acts on them.
 * Targets, signs and prize hang in mHolder, the timer and scoreboard under mTopSprite.
 */
#include "puzzles/gallery/tirpuzzle.h"

#include "base/gametime.h"
#include "base/supercommanderscript.h"
#include "core/base/debug.h"
#include "core/math/vec3.h"
#include "core/render/begin2d.h"
#include "core/script/script.h"
#include "core/sprite/sprite.h"
#include "core/widgets/image.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "effects/fxsprite.h"
#include "effects/fxspriteanimtask.h"
#include "hud/gui.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzleplaystate.h"
#include "puzzles/frame/puzzleregistry.h"
#include "puzzles/frame/puzzlestates.h"
#include "puzzles/gallery/ducktabloid.h"
#include "puzzles/gallery/ducktimer.h"
#include "puzzles/gallery/fo.h"
#include "puzzles/gallery/gallerypictures.h"
#include "puzzles/gallery/prize.h"
#include "puzzles/gallery/tablet.h"
#include "puzzles/holder/duck_holder.h"
#include "scene/chapter.h"
#include "soundsystem/soundsystem.h"
#include "soundsystem/soundwrapper.h"

VELMORA_WINDOW_FACTORY(TTirPuzzle)

// Its field, the root, opens and closes with a zoom of its own that fades the music too.
TTirPuzzle::TTirPuzzle()
    : TPuzzleWindow("Tir", TPoint(288 - 34, 144 - 29), TPoint(714, 552), TVec2(34.0f, 29.0f)) {
    mHolder = new TDuck_Holder;
    // The holder covers the 640 x 480 field at the offset given to TPuzzleWindow, so its sprites
    // use field coordinates. Targets start and end their rides outside its clipped area.
    mHolder->SetWindowSize(640, 480);
    mHolder->SetWindowPos(34, 29);
    AdoptChild(mHolder, true);

    mFieldOrigin = TVec2(0.0f, 0.0f);
    mBackground = TSprite::Create(0, TGalleryPictures::Get("tir_puzzle_back"));
    mBackground->mDrawSpec.mMatrix[2] = TVec3(mFieldOrigin.x, mFieldOrigin.y, 1.0f);
    mBackground->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mBackground->mDrawSpec.mFlags = TDrawSpec::kUseCenter;

    mMusicName = "puzzle_tir_music_begin";
    mState = kTirReadySign;
    // -1 marks an idle timer. The array has no initializer of its own, and ProcessTablet starts a
    // sign only from this exact value.
    for (float& timer : mStateTimers) timer = -1.0f;

    mTopSprite = TSprite::Create(0);
    Root()->AddChild(mBackground);

    mTargetsLayer = TSprite::Create(0);
    mHolder->AddChild(mTargetsLayer);

    mScoreboard = std::make_unique<TDuckTabloid>(mFieldOrigin);
    mTimer = std::make_unique<TDuckTimer>();
    mTimer->Init(kAttemptSeconds, mFieldOrigin + TVec2(400.0f, 300.0f));
    // Each new attempt launches the timer again; its Update is called in kTirPlay alone, not while
    // signs show.
    mTimer->Launch();
    mTopSprite->AddChild(mTimer->mRoot);
    mTimer->mRoot->AddChild(mScoreboard->mRoot);

    mSparks = TFxSprite::Create(0, "images/particles/iskra2.lua");
    mSparks->mDrawSpec.mMatrix[2] = TVec3(0.0f, 0.0f, 1.0f);
    TFxSprite::GetAnimTask()->SetDelay(kGameTickMs, true, true, false);
    Root()->AddChild(mSparks);

    for (int kind = 0; kind < 4; ++kind) {
        mSigns[kind] = std::make_unique<TTablet>(kind, TVec2(320.0f, TTablet::kHidden));
        mHolder->AddChild(mSigns[kind]->mRoot);
        // Signs and prize stay hidden until the zoom is over: SetFieldSpecs scales Root and
        // mTopSprite but not the holder's tree, so they would stand at full size over a small
        // field.
        mSigns[kind]->mRoot->SetVisible(false);
    }

    mPrize = std::make_unique<TPrize>(TVec2(320.0f, 0.0f));
    mPrize->GetRootSprite()->SetVisible(false);
    mHolder->AddChild(mPrize->GetRootSprite());
    // The stand is told to come down already here, but it waits at y 0 because its Update is
    // called in kTirWon.
    mPrize->mComing = true;
    mPrize->mGoing = false;
    mPrize->mReady = false;

    AddFrame(true, 30.0f, "tir.help", 0, 666, mTopSprite);
}

TTirPuzzle::~TTirPuzzle() {
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor)
        cursor->CursorChange(OverlayCursor::kCursorNormal);
    // mTargets holds owning raw pointers, so the targets must be deleted by hand.
    ClearTargets();
    mTimer.reset();
    mScoreboard.reset();
    for (auto& sign : mSigns) sign.reset();
    DropFrame();
    mPrize.reset();
    mSparks.reset();
    mTargetsLayer.reset();
    Root()->RemoveChildren();
    mTopSprite.reset();
}

void TTirPuzzle::ClearTargets() {
    for (TFo* target : mTargets) delete target;
    mTargets.clear();
}

void TTirPuzzle::CInit() {
    StartOnBackdrop();
    // The backdrop may be null, and each use of it checks for that.
    mBackdrop = Backdrop();
}

// Gives Root and mTopSprite the same matrix, so the timer and scoreboard stay in step with the
// field. The position row is written after scaling and is therefore not scaled itself.
void TTirPuzzle::SetFieldSpecs(float scale, float x, float y) {
    for (TSprite* sprite : {Root().get(), mTopSprite.get()}) {
        TMat3 matrix;
        matrix.Scale(scale);
        matrix[2] = TVec3(x, y, 1.0f);
        sprite->mDrawSpec.mMatrix = matrix;
    }
}

void TTirPuzzle::UpdateLevel(float seconds) {
    for (TFo* target : mTargets) target->Update(seconds);
}

// Repeats GoUp and moves the targets in the same call, so it has to be called on each tick of a
// withdrawal. An empty list gives true.
bool TTirPuzzle::AllGoUp(float seconds) {
    bool anyActive = false;
    for (TFo* target : mTargets) {
        target->GoUp();
        target->Update(seconds);
        if (target->IsActive()) anyActive = true;
    }
    return !anyActive;
}

void TTirPuzzle::Fire(TVec2 point) {
    TSoundSystem::GetInstance()->PlaySoundA("bullet_start", false);
    if (!mSparks) return;
    mSparks->mDrawSpec.mMatrix[2] = TVec3(point.x, point.y, 1.0f);
    // The place must be set before the script creates the 20 particles. If the particle script
    // failed to load, the shot still has its sound.
    mSparks->SetLocus(point);
    TLuaParticleSystem& system = mSparks->GetSystem();
    if (system.IsFailed() || !system.GetScript()) return;
    system.GetScript()->DoLuaString("CreateParticles(20);", -1, 0);
}

// The sign's timer goes from -1 (idle) through 0 and up (running) to -2 (finished). The three
// steps follow one another without else, so a sign that arrives starts to hang, and one that has
// hung long enough starts to rise, in the same call. These marks are assigned, not computed, which
// makes the exact comparisons work.
void TTirPuzzle::ProcessTablet(STATES state, STATES next, float seconds) {
    TTablet* sign = nullptr;
    float hold = 3.0f;
    switch (state) {
        case kTirGoSign:
            sign = mSigns[kGo].get();
            hold = 1.0f;
            break;
        case kTirTimeUpSign:
            sign = mSigns[kTimeUp].get();
            hold = 3.0f;
            break;
        case kTirReadySign:
            sign = mSigns[kReady].get();
            hold = 1.0f;
            break;
        case kTirTryAgainSign:
            sign = mSigns[kTryAgain].get();
            hold = 3.0f;
            break;
        default:
            sign = mSigns[kGo].get();
            break;
    }
    float& timer = mStateTimers[state];
    if (timer == -1.0f) {
        timer = 0.0f;
        sign->mComing = true;
        sign->mGoing = false;
        sign->mResting = false;
    }
    if (timer >= 0.0f) {
        if (sign->mComing) {
            timer += seconds;
            sign->Update(seconds);
            // The time spent dropping is thrown away, so the hold counts from the arrival.
            if (!sign->mComing) timer = 0.0f;
        }
        if (timer >= 0.0f && sign->mResting) {
            timer += seconds;
            if (timer > hold) {
                timer = 0.0f;
                sign->mComing = false;
                sign->mGoing = true;
                sign->mResting = false;
            }
        }
        if (timer >= 0.0f && sign->mGoing) {
            timer += seconds;
            sign->Update(seconds);
            if (!sign->mGoing) timer = -2.0f;
        }
    }
    if (timer == -2.0f) {
        // Back to idle, so the same sign can drop again after a later attempt.
        timer = -1.0f;
        mState = next;
    }
}

void TTirPuzzle::StartClosing() {
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor)
        cursor->CursorChange(OverlayCursor::kCursorNormal);
    // mFade is left as it is, so closing during the opening zoom shrinks from the size reached: at
    // 0.6 it takes 0.3 seconds.
    mOpening = mFadingIn = false;
    mClosing = true;
    mClosed = false;
    mTargetsLayer->SetVisible(false);
    mPrize->GetRootSprite()->SetVisible(false);
    for (auto& sign : mSigns) sign->mRoot->SetVisible(false);
}

void TTirPuzzle::Skip() {
    Win();
}

void TTirPuzzle::Win() {
    // Entering kTirWon is what lets the waiting prize come down, whether the win came from the
    // score or from Skip.
    mState = kTirWon;
    PlayStates()->Solve();
}

bool TTirPuzzle::OnTaskAnimate() {
    float const seconds = TickClock();
    if (!StepFrame(seconds)) return true;

    if (mOpening) {
        mOpening = false;
        mFadingIn = true;
    }
    if (mFadingIn) {
        // At a fade speed of 2 the zoom takes half a second.
        mFade += seconds * mFadeSpeed;
        if (mFade < 1.0f) return true;
        mFade = 1.0f;
        mFadingIn = false;
        // Draw sets the specs only while fading or closing, so the exact full size has to be set
        // here.
        SetFieldSpecs(1.0f, FieldOffset().x, FieldOffset().y);
        if (mBackdrop) mBackdrop->SetAlpha(0.7f);
        for (auto& sign : mSigns) sign->mRoot->SetVisible(true);
        mPrize->GetRootSprite()->SetVisible(true);
        TSoundSystem* sounds = TSoundSystem::GetInstance();
        sounds->PlayNamedSound(mMusicName, "tir_begin", false);
        TSoundWrapper const* record = sounds->FindSoundRecord("tir_begin");
        mMusicVolume =
            (record ? record->mVolume : 1.0f) * TSoundSystem::GroupVolume(TSoundSystem::kSoundGroup);
        return true;
    }
    if (mClosing) {
        mFade -= seconds * mFadeSpeed;
        // The music fades from its full level with the window.
        TSoundSystem::GetInstance()->SetPlayingSoundVolume(mMusicName, mFade > 0.0f ? mFade : 0.0f);
        if (mFade > 0.0f) return true;
        mFade = 0.0f;
        mClosing = false;
        mClosed = true;
        // Scale 0 keeps the field out of sight until the next tick calls Close.
        SetFieldSpecs(0.0f, FieldOffset().x, FieldOffset().y);
        if (mBackdrop) mBackdrop->SetAlpha(0.0f);
        TSoundSystem::GetInstance()->KillPlayingSoundByName(mMusicName);
        return true;
    }
    if (mClosed) {
        Close();
        return true;
    }

    switch (mState) {
        case kTirNewAttempt:
            mScoreboard->AddRemovePoint(-mScoreboard->mScore);
            mState = kTirPlay;
            GenerateLevel();
            mTimer->Launch();
            break;
        case kTirPlay:
            mTimer->Update(seconds);
            UpdateLevel(seconds);
            // The level sets scores of 1, -2 and 0, so a single hit cannot carry 9 past 10.
            if (mScoreboard->mScore == kWinningScore) {
                TSoundSystem::GetInstance()->PlaySoundA("tir_victory", false);
                Win();
            } else if (mTimer->mElapsed >= mTimer->mLimit) {
                // A win on the time-out's tick stands.
                mState = kTirTimeUpSign;
            }
            break;
        case kTirRestart:
            if (AllGoUp(seconds)) mState = kTirNewAttempt;
            break;
        case kTirWon:
            AllGoUp(seconds);
            mPrize->Update(seconds);
            // The value 2 is a mark, not a countdown: it records that the stand was sent up.
            // mReady is true at both ends, and without the mark the gallery would close as soon as
            // the stand came down, before the handle was taken.
            if (mPrize->mGoing && mStateTimers[kTirWon] == -1.0f) mStateTimers[kTirWon] = 2.0f;
            if (mPrize->mReady && mStateTimers[kTirWon] == 2.0f) mState = kTirLeave;
            break;
        case kTirWonDone:
            mState = kTirLeave;
            break;
        case kTirLeave:
            StartClosing();
            break;
        case kTirGoSign:
            ProcessTablet(kTirGoSign, kTirNewAttempt, seconds);
            break;
        case kTirTimeUpSign:
            ProcessTablet(kTirTimeUpSign, kTirTryAgainSign, seconds);
            break;
        case kTirReadySign:
            ProcessTablet(kTirReadySign, kTirGoSign, seconds);
            break;
        case kTirTryAgainSign:
            ProcessTablet(kTirTryAgainSign, kTirRestart, seconds);
            // The targets already withdraw behind the sign; kTirRestart then checks that none is
            // active.
            AllGoUp(seconds);
            break;
        default:
            break;
    }
    return true;
}

void TTirPuzzle::Draw() {
    if (mOpening) return;
    if (mFadingIn || mClosing) {
        // The shift keeps the field's point (303, 601) in place: at fade 0.5 it is scaled to 151.5
        // and 300.5, and the offset adds the same again.
        SetFieldSpecs(mFade, FieldOffset().x + 303.0f - 303.0f * mFade,
                      FieldOffset().y + 601.0f - 601.0f * mFade);
        if (mBackdrop) mBackdrop->SetAlpha(0.7f * mFade);
    }
    TBegin2d scope;
    GetFrame()->Draw();
    Root()->Draw(TDrawSpec(TVec2(), 1.0f, 1.0f, 0), -1);
}

void TTirPuzzle::PostDraw() {
    if (mOpening) return;
    TBegin2d scope;
    mTopSprite->Draw(TDrawSpec(TVec2(), 1.0f, 1.0f, 0), -1);
}

bool TTirPuzzle::OnMouseDown(TPoint const& point) {
    TPoint const p = ToField(point);
    // The frame gets the press first, and a press it takes is not a shot.
    if (!mClosing && PressFrame(p)) return true;
    TVec2 const shot(static_cast<float>(p.x), static_cast<float>(p.y));
    switch (mState) {
        case kTirPlay: {
            if (p.x >= 0 && p.x < 640 && p.y >= 0 && p.y < 480) Fire(shot);
            // The scoreboard's strip takes no hits.
            if (p.x >= -100 && p.x < 50 && p.y >= -100 && p.y < 480) break;
            // The list runs front to back and the first target hit ends the search, so a cloud
            // worth 0 shields whatever is behind it.
            for (TFo* target : mTargets) {
                if (!target->HitTest(p)) continue;
                mScoreboard->AddRemovePoint(target->GetScore());
                break;
            }
            break;
        }
        case kTirWon:
            Fire(shot);
            if (mPrize->HitTest(p)) {
                mPrize->mComing = false;
                mPrize->mGoing = true;
                // Clearing mReady stops a second shot from giving the handle again, and lets the
                // flag report the arrival at the top.
                mPrize->mReady = false;
            }
            break;
        case kTirGoSign:
        case kTirTimeUpSign:
        case kTirReadySign:
        case kTirTryAgainSign: {
            // The four sign states must stay consecutive and in this order: kTirReadySign is 11,
            // 11 - 9 is 2, and entry 2 is kReady. A press cuts the sign's drop or hold short, and
            // ProcessTablet changes the state once it is up.
            static int const kSignOfState[] = {kGo, kTimeUp, kReady, kTryAgain};
            TTablet& sign = *mSigns[kSignOfState[mState - kTirGoSign]];
            sign.mComing = false;
            sign.mGoing = true;
            sign.mResting = false;
            break;
        }
        default:
            break;
    }
    return true;
}

bool TTirPuzzle::OnMouseUp(TPoint const& point) {
    GetFrame()->OnMouseUp(ToField(point));
    return true;
}

bool TTirPuzzle::OnMouseMove(TPoint const& point) {
    if (!GetFrame()->OnMouseMove(ToField(point)) && !mClosing && !mClosed) {
        if (OverlayCursor* cursor = OverlayCursor::overlayCursor)
            cursor->CursorChange(OverlayCursor::kCursorAim);
    }
    return true;
}

bool TTirPuzzle::Arm(TPuzzleInputs const& in, TGui& hud) {
    // Bullets are checked first, so they are used up even if the gallery is armed already. The
    // reported state lets later openings pass without them.
    if (hud.IsItemInInventory("Bullets")) {
        TPuzzleStates::Report("tir_armed", "yes");
        hud.RemoveObjectFromInventory("Bullets");
        return true;
    }
    if (in.room && in.room->GetGlobalState("tir_armed", "") == str("yes")) return true;
    SuperCommanderScript::Send("Overlay_Message(\"tir_puzzle_message_1\",3000,false);", "");
    return false;
}

void TTirPuzzle::Register(TPuzzleRegistry& registry) {
    registry.Add("Tir", nullptr, {[](TPuzzleInputs const&) -> TWindow* { return new TTirPuzzle(); }},
                 &TTirPuzzle::Arm);
}
