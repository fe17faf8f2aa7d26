/*
 * Runs a strip of dots, dashes and gaps past a fixed reading point and checks that the red button
 * is pressed in time with them. CInit builds the entry tables, the close-up and the strip; then
 * OnTaskAnimate drives Process__puzzle, while the mouse handlers start the strip and key the
 * symbol at the reading point. mStates joins the two sides: presses and passing time write it, and
 * TrackManager_visible turns it into colours. A mistake from either side goes through Error to
 * Track_stop, which clears the run; once the whole message is keyed, ChangeBarManager solves the
 * puzzle.
 */
#include "puzzles/redbutton/puzzle_morze.h"

#include "base/supercommanderscript.h"
#include "core/math/vec3.h"
#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzleart.h"
#include "puzzles/frame/puzzleclock.h"
#include "puzzles/frame/puzzleplaystate.h"
#include "puzzles/frame/puzzleregistry.h"
#include "scene/chapter.h"
#include "soundsystem/soundsystem.h"
#include "tasks/messagetask.h"

VELMORA_WINDOW_FACTORY(TPuzzle_morze)

namespace {

boost::shared_ptr<TTexture> MorzePicture(str const& name) {
    return TPuzzleArt::Picture("Red button", name);
}

// A sprite placed by its top-left corner.
boost::shared_ptr<TSprite> MorzeSprite(int layer, boost::shared_ptr<TTexture> picture, float x, float y) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(layer, picture);
    sprite->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
    sprite->mDrawSpec.mCenter = TVec2(0, 0);
    sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    return sprite;
}

void SetMorzeColor(TSprite& sprite, float r, float g, float b) {
    sprite.mDrawSpec.mColor = TColor(r, g, b, 1.0f);
}

// The message: dot dot dot, dot dot dash, dot dash dot dot; one gap between symbols, two
// between letters.
int const kMorzeMessage[TPuzzle_morze::kSymbols] = {1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0,
                                                    5, 0, 0, 1, 0, 5, 0, 1, 0, 1};

char const* const kMorzeErrorRemarkLabel = "chapter1_level1_scene3_dialog_puzzle_error_1";
// The height a symbol is laid out with when its picture is missing.
float const kMorzeMissingSymbolHeight = 16.0f;

}  // namespace

// The window covers the screen and zooms from its middle; the close-up stands in it at its own
// place.
TPuzzle_morze::TPuzzle_morze()
    : TPuzzleWindow("morze", TPoint(0, 0), TPoint(1024, 768), TVec2(0.0f, 0.0f)),
      mFrameOffset(34.0f, 29.0f),
      mZoomPosition(286.0f, 144.0f),
      mZoomSize(640.0f, 480.0f) {
    UseZoom(TVec2(512.0f, 384.0f));
    mBeepName = "puzzle_morze_morze_sound";
    mWaitingForStart = true;
}

TPuzzle_morze::~TPuzzle_morze() {
    if (TSoundSystem* sounds = TSoundSystem::PeekInstance()) sounds->KillPlayingSoundByName(mBeepName);
}

void TPuzzle_morze::CInit() {
    StartOnBackdrop();
    mPreparedRemark = TMessageTask::PrepareText(TMessageTask::LabelText(kMorzeErrorRemarkLabel));
    Init__puzzle();
}

// The order matters: the layout values come before the sums over them, mZoomRoot must exist before
// the port is hung on it, and Track_stop touches the button sprites and the strip's symbols, so it
// follows both graphics steps.
void TPuzzle_morze::Init__puzzle() {
    mDashHeld = false;
    mFillLimitReached = false;
    mHeldBeforeLimit = 0.0f;
    mHeldAfterLimit = 0.0f;
    mFillTime = 2.0f;
    mFillLength = 0.0f;
    mPressedEntry = -1;
    Init_standart();
    SetFirstValues_common();
    Calc_SecondValues_common();
    Init_zoom();
    mStartPosition = kReadingPoint;
    mStripX = kReadingPoint;
    mCurrentEntry = 1;
    mPreviousEntry = 1;
    mRunning = false;
    Init_port_graphic();
    Track_stop();
    mBlinkPeriod = 0.4f;
    mBlinkTimer = 0.0f;
}

void TPuzzle_morze::Init_standart() {
    // The frame stands round the close-up: its position less the frame's own offset.
    AddFrameAt(TPoint(static_cast<int>(mZoomPosition.x - mFrameOffset.x),
                      static_cast<int>(mZoomPosition.y - mFrameOffset.y)),
               true, 30.0f, "morze.help", 0);
}

void TPuzzle_morze::SetFirstValues_common() {
    mSymbolCount = kSymbols;
    for (int i = 0; i < kSymbols; ++i) mMessage[i + 1] = kMorzeMessage[i];
    mUnit = 1.0f;
    mStripHeight = 50.0f;
    mRightEdge = 262.0f;
    mDashWidth = kDashWidth;
    mDotWidth = kDotWidth;
    mGapWidth = kGapWidth;
    for (int& state : mStates) state = kPending;
}

// Lays out entries 1 to mEntryCount as gaps, the message and gaps again, so the strip has an empty
// run at both ends. A dash counts two time units and the rest one: the 21 message entries with
// their two dashes make 23 units, plus one for each added gap.
void TPuzzle_morze::Calc_SecondValues_common() {
    mEntryCount = 0;
    for (int i = 0; i < kLeadingGaps; ++i) mCodes[++mEntryCount] = kGap;
    for (int i = 1; i <= mSymbolCount; ++i) mCodes[++mEntryCount] = mMessage[i];
    for (int i = 0; i < kLeadingGaps; ++i) mCodes[++mEntryCount] = kGap;
    mTotalWidth = 0.0f;
    mTotalTime = 0.0f;
    for (int i = 1; i <= mEntryCount; ++i) {
        mIsSymbol[i] = mCodes[i] != kGap;
        mEntryX[i] = mTotalWidth;
        mTotalWidth += GetEntryWidth(i);
        mTotalTime += (mCodes[i] == kDash ? 2.0f : 1.0f) * mUnit;
    }
    // Process_port moves the strip by its full width in this time. It is five units shorter than
    // the sum of the entries' times, so the strip as a whole runs faster than those times suggest.
    mPlayTime = mTotalTime - 5.0f * mUnit;
}

float TPuzzle_morze::GetEntryWidth(int entry) const {
    if (entry < 1 || entry > mEntryCount) return 0.0f;
    if (mCodes[entry] == kDash) return mDashWidth;
    return mCodes[entry] == kDot ? mDotWidth : mGapWidth;
}

// 606 - 320 and 384 - 240 give (286, 144), the same place as mZoomPosition, which the frame is set
// round; the two have to be changed together.
void TPuzzle_morze::Init_zoom() {
    // The close-up's 640 x 480 centred on (606, 384).
    mZoomRoot =
        MorzeSprite(0, boost::shared_ptr<TTexture>(), 606.0f - mZoomSize.x / 2, 384.0f - mZoomSize.y / 2);

    if (TSoundSystem* sounds = TSoundSystem::GetInstance()) {
        sounds->PlayNamedSound(mBeepName, "morze_sound", true);
        sounds->PauseSound(mBeepName, true);
    }
    mPressHit = false;

    mSky = MorzeSprite(0, MorzePicture("morze_sky"), 0.0f, 0.0f);
    mLightning = MorzeSprite(0, MorzePicture("morze_sky_lightning"), 0.0f, 0.0f);
    mLightning->SetVisible(false);
    mZoomBackground = MorzeSprite(0, MorzePicture("zoom_bg"), 0.0f, 0.0f);
    mBlink = MorzeSprite(0, MorzePicture("sq_blink"), 426.0f, 100.0f);
    mShine = MorzeSprite(666, MorzePicture("shine_fx"), 168.0f, 33.0f);
    mRedButton = MorzeSprite(0, MorzePicture("zoom_redbutton"), 302.0f, 331.0f);
    mRedButtonPressed = MorzeSprite(0, MorzePicture("zoom_redbutton_pressed"), 302.0f, 331.0f);
    mRedButtonPressed->SetVisible(false);
    for (auto const& sprite :
         {mSky, mLightning, mZoomBackground, mBlink, mShine, mRedButton, mRedButtonPressed})
        mZoomRoot->AddChild(sprite);
    Root()->AddChild(mZoomRoot);
}

void TPuzzle_morze::Init_port_graphic() {
    mPort = MorzeSprite(0, boost::shared_ptr<TTexture>(), 129.0f, 125.0f);
    mPortFrame = MorzeSprite(2, MorzePicture("port_frame"), 0.0f, 0.0f);
    mPort->AddChild(mPortFrame);
    Construct_track();
    mZoomRoot->AddChild(mPort);
}

// The x summed here must match mEntryX, from which TrackManager_visible works out whether a symbol
// is in view.
void TPuzzle_morze::Construct_track() {
    mDotTexture = MorzePicture("dot");
    mDashTexture = MorzePicture("dash");
    mStripRoot = MorzeSprite(1, boost::shared_ptr<TTexture>(), mStripX, 0.0f);
    float x = 0.0f;
    for (int i = 1; i <= mEntryCount; ++i) {
        boost::shared_ptr<TTexture> picture;
        if (mCodes[i] == kDot) picture = mDotTexture;
        if (mCodes[i] == kDash) picture = mDashTexture;
        float const width = GetEntryWidth(i);
        // A missing picture leaves the symbol empty but laid out as if it were there.
        float const height = picture ? static_cast<float>(picture->GetHeight())
                                     : (mIsSymbol[i] ? kMorzeMissingSymbolHeight : 0.0f);
        // Symbols are centred on y = 25, half the strip's height: a picture 16 high stands at 17.
        float const y = mIsSymbol[i] ? 25.0f - height / 2.0f : 25.0f;
        mSymbols[i] = MorzeSprite(0, picture, x, y);

        mFills[i] = MorzeSprite(0, picture, 0.0f, 0.0f);
        mFills[i]->SetVisible(false);
        if (mCodes[i] == kDash) {
            mFills[i]->mDrawSpec.mFlags |= TDrawSpec::kUseSourceRect;
            // The dash's fill starts with an empty source rectangle; LongCut moves its right edge
            // while the dash is held.
            mFills[i]->mDrawSpec.mSourceRect = TURect(0, 0, 0, static_cast<unsigned>(height));
        }

        float const w = picture ? static_cast<float>(picture->GetWidth()) : width;
        mHighlights[i] = MorzeSprite(-1, picture, w / 2.0f, height / 2.0f);
        // The centre is the picture's middle, so the scaling below makes the highlight stand out
        // evenly round the symbol.
        mHighlights[i]->mDrawSpec.mCenter = TVec2(w / 2.0f, height / 2.0f);
        mHighlights[i]->mDrawSpec.mMatrix.Scale(mCodes[i] == kDash ? 1.1f : 1.2f, 1.2f);
        mHighlights[i]->SetVisible(false);

        mSymbols[i]->AddChild(mFills[i]);
        mSymbols[i]->AddChild(mHighlights[i]);
        mStripRoot->AddChild(mSymbols[i]);
        x += width;
    }
    mPort->AddChild(mStripRoot);
}

// The strip stands still while the zoom opens or closes: those ticks return before
// Process__puzzle.
bool TPuzzle_morze::OnTaskAnimate() {
    float const dt = TickClock();
    if (!GetFrame() || !StepFrame(dt)) return true;

    // The tick that ends the opening already plays.
    if (Zoom()->StepIn(dt) && Zoom()->IsOpening()) return true;
    if (Zoom()->StepOut(dt)) return true;
    if (Zoom()->IsClosed()) {
        Close();
        return true;
    }
    Process__puzzle(dt);
    return true;
}

void TPuzzle_morze::Process__puzzle(float dt) {
    if (mRunning) {
        // This can stop the strip through Error. That also clears mDashHeld, so the part for a
        // held dash is then skipped in the same tick.
        Process_port(dt);
        // The hold is timed in two parts: mHeldBeforeLimit runs until the fill is full at 2
        // seconds and mHeldAfterLimit from there on. Their sum is the time since the press,
        // because a press on a pending symbol sets both to 0.
        if (!mFillLimitReached) {
            mHeldBeforeLimit += dt;
            mHeldAfterLimit = 0.0f;
        } else {
            mHeldAfterLimit += dt;
        }
        // A held dash counts as long enough once the sum passes 1.2 units and fails past 2.3
        // without waiting for the release. Error then sets mPressedEntry to -1, which makes
        // LongCut return at once.
        if (mDashHeld) {
            float const held = mHeldBeforeLimit + mHeldAfterLimit;
            if (held > 1.2f * mUnit && held < 2.3f * mUnit && mPressedEntry >= 1 &&
                mPressedEntry <= mEntryCount)
                mStates[mPressedEntry] = kDashLongEnough;
            if (held > 2.3f * mUnit) {
                if (mPressedEntry >= 1 && mPressedEntry <= mEntryCount) mStates[mPressedEntry] = kWrong;
                Error();
            }
            LongProg();
            LongCut();
        }
    }

    if (mBlinkTimer < mBlinkPeriod) {
        mBlinkTimer += dt;
    } else {
        mBlink->SetVisible(!mBlink->mVisible);
        mBlinkTimer = 0.0f;
    }

    if (mChapter) {
        // A value other than "on" or "off" leaves the lightning as it was.
        str const lightning = mChapter->GetGlobalState("puzzle.morze.lightning_inside", "");
        if (lightning == "on") mLightning->SetVisible(true);
        if (lightning == "off") mLightning->SetVisible(false);
    }
}

// Places the strip by the elapsed share of mPlayTime: at half that time it has moved half of
// mTotalWidth. The current entry is the first whose right end lies beyond the distance travelled;
// once the strip has run out there is none and mCurrentEntry is -1.
void TPuzzle_morze::Process_port(float dt) {
    mElapsed += dt;
    mProgress = mElapsed / mPlayTime;
    mStripX = mStartPosition - mProgress * mTotalWidth;

    mCurrentEntry = -1;
    float covered = 0.0f;
    for (int i = 1; i <= mEntryCount; ++i) {
        covered += GetEntryWidth(i);
        if (covered > mStartPosition - mStripX) {
            mCurrentEntry = i;
            break;
        }
    }
    if (mCurrentEntry <= mEntryCount && mCurrentEntry != mPreviousEntry) ChangeBarManager();
    TrackManager();
    // Must follow ChangeBarManager, which looks at the entry being left. If that call stopped the
    // strip, both values are already back at 1.
    mPreviousEntry = mCurrentEntry;
}

// Judges the entry that has just left the reading point. A symbol still kPending was missed, or is
// a dot held beyond its end, since a pressed dot keeps that state until the release. A held dash
// has left kPending and may run on into the next entry.
void TPuzzle_morze::ChangeBarManager() {
    if (IsSymbol(mPreviousEntry) && mStates[mPreviousEntry] == kPending) {
        mStates[mPreviousEntry] = kWrong;
        Error();
    }
    // After an error the states are back at kPending, so this cannot succeed in the same call. The
    // win comes with the first change of entry after the last symbol is keyed, not with the
    // release itself.
    bool allKeyed = true;
    for (int i = 1; i <= mEntryCount; ++i)
        if (mIsSymbol[i] && mStates[i] != kCorrect) allKeyed = false;
    if (allKeyed) {
        PlayStates()->Solve();
        StartClosing();
    }
}

void TPuzzle_morze::TrackManager() {
    mStripRoot->mDrawSpec.mMatrix[2].x = mStripX;
    TrackManager_visible();
}

void TPuzzle_morze::TrackManager_visible() {
    for (int i = 1; i <= mEntryCount; ++i) {
        TSprite& symbol = *mSymbols[i];
        mHighlights[i]->SetVisible(false);
        float const left = mStripX + mEntryX[i];
        symbol.SetVisible(left + GetEntryWidth(i) > 32.0f && mRightEdge > left);
        switch (mStates[i]) {
            case kCorrect:
            case kDashLongEnough:
                SetMorzeColor(symbol, 0.0f, 1.0f, 0.0f);
                break;
            case kWrong:
                SetMorzeColor(symbol, 1.0f, 0.0f, 0.0f);
                break;
            default:
                SetMorzeColor(symbol, 0.6f, 0.8f, 0.6f);
                break;
        }
        // The growing fill belongs to kDashHeld alone: at kDashLongEnough it is hidden and the
        // symbol itself turns green.
        if (mStates[i] == kDashHeld) {
            SetMorzeColor(*mFills[i], 0.0f, 1.0f, 0.0f);
            mFills[i]->SetVisible(true);
        } else {
            mFills[i]->SetVisible(false);
        }
    }
    if (mCurrentEntry >= 1 && mCurrentEntry <= mEntryCount) mHighlights[mCurrentEntry]->SetVisible(true);
}

// One second of holding fills half the dash. Past two seconds the limit flag is set and the length
// keeps its last value; the flag is cleared when the button is released.
void TPuzzle_morze::LongProg() {
    float const r = mHeldBeforeLimit / mFillTime;
    if (mFillLimitReached) return;
    if (r <= 1.0f)
        mFillLength = r * mDashWidth;
    else
        mFillLimitReached = true;
}

void TPuzzle_morze::LongCut() {
    if (mPressedEntry < 1 || mPressedEntry > mEntryCount) return;
    mFills[mPressedEntry]->mDrawSpec.mSourceRect.right = static_cast<unsigned>(static_cast<int>(mFillLength));
}

// A mistake ends the whole run: Track_stop sets the states back to kPending, including the kWrong
// a caller may just have written.
void TPuzzle_morze::Error() {
    SuperCommanderScript::Send(str("Overlay_Message(\"") + kMorzeErrorRemarkLabel + "\",2000,false);", "");
    Track_stop();
}

// Leaves the strip at its start and waiting, so the next press on the button sets it going again.
// Needs the strip and button sprites, since it redraws both.
void TPuzzle_morze::Track_stop() {
    ForceRedButtonUp();
    mCurrentEntry = 1;
    mPreviousEntry = 1;
    mElapsed = 0.0f;
    mRunning = false;
    mWaitingForStart = true;
    mStripX = mStartPosition;
    for (int& state : mStates) state = kPending;
    // A press that began on the stopped strip keys nothing when it is released.
    mPressedEntry = -1;
    mDashHeld = false;
    TrackManager();
}

void TPuzzle_morze::ShowRedButton(bool pressed) {
    mRedButton->SetVisible(!pressed);
    mRedButtonPressed->SetVisible(pressed);
}

void TPuzzle_morze::ForceRedButtonUp() {
    if (TSoundSystem* sounds = TSoundSystem::PeekInstance()) sounds->PauseSound(mBeepName, true);
    ReportState("gs_redbutton", "up");
    ShowRedButton(false);
}

bool TPuzzle_morze::OnMouseDown(TPoint const& point) {
    // Made by its factory the window has no close-up until CInit.
    if (!GetFrame()) return true;
    if (Zoom()->IsClosing()) return true;
    if (PressFrame(point)) return true;
    OnMouseDown_zoom(point);
    return true;
}

// A press on a waiting strip starts it and keys nothing. On a running strip the beep sounds even
// over a gap, but mPressedEntry is set just for a pending symbol. A dot stays kPending until the
// release, while a dash moves to kDashHeld. Pressing a symbol that is already keyed is an error.
bool TPuzzle_morze::OnMouseDown_zoom(TPoint const& point) {
    mPressTime = Clock().Now();
    mPressHit = mRedButton->HitTest(point, mZoomRoot->mDrawSpec, -1, -1);
    if (!mPressHit) return false;
    if (mWaitingForStart) {
        mCurrentEntry = 1;
        mPreviousEntry = 1;
        mElapsed = 0.0f;
        mRunning = true;
        for (int& state : mStates) state = kPending;
        mWaitingForStart = false;
    } else {
        if (TSoundSystem* sounds = TSoundSystem::PeekInstance()) sounds->PauseSound(mBeepName, false);
        if (IsSymbol(mCurrentEntry)) {
            int& state = mStates[mCurrentEntry];
            if (state == kPending) {
                mHeldBeforeLimit = 0.0f;
                mHeldAfterLimit = 0.0f;
                mPressedEntry = mCurrentEntry;
                if (mCodes[mCurrentEntry] == kDash) {
                    state = kDashHeld;
                    mDashHeld = true;
                }
            } else if (state != kDashHeld) {
                state = kWrong;
                Error();
            }
        }
    }
    ReportState("gs_redbutton", "down");
    ShowRedButton(true);
    return true;
}

bool TPuzzle_morze::OnMouseUp(TPoint const& point) {
    if (!GetFrame()) return true;
    GetFrame()->OnMouseUp(point);
    OnMouseUp_zoom(point);
    return true;
}

// The entry and the hold are copied out before the fields are cleared for the next press.
// mPressHit keeps the release of a press made elsewhere from being judged; the beep and the button
// are reset in either case.
void TPuzzle_morze::OnMouseUp_zoom(TPoint const&) {
    if (mPressHit) {
        int const entry = mPressedEntry;
        mDashHeld = false;
        mFillLimitReached = false;
        float const held = mHeldBeforeLimit + mHeldAfterLimit;
        mHeldBeforeLimit = 0.0f;
        mPressedEntry = -1;
        CheckPressing(entry, held);
        mPressHit = false;
    }
    if (TSoundSystem* sounds = TSoundSystem::PeekInstance()) sounds->PauseSound(mBeepName, true);
    ReportState("gs_redbutton", "up");
    ShowRedButton(false);
}

void TPuzzle_morze::CheckPressing(int entry, float heldTime) {
    if (entry < 1 || entry > mEntryCount) return;
    if (mCurrentEntry == entry) {
        if (!mIsSymbol[entry]) return;
        int& state = mStates[entry];
        if (state == kCorrect || state == kWrong) {
            state = kWrong;
            Error();
        } else if (mCodes[entry] == kDot) {
            state = kCorrect;
        } else if (heldTime > 1.2f * mUnit && heldTime < 2.2f * mUnit) {
            state = kCorrect;
        } else {
            state = kWrong;
            Error();
        }
        return;
    }
    // The strip has moved on during the hold. A dash can still be keyed here, with the same upper
    // bound of 2.3 units that Process__puzzle applies while the button is down.
    if (mCodes[entry] != kDash) return;
    if (heldTime < 2.3f * mUnit) {
        mStates[entry] = kCorrect;
    } else {
        mStates[entry] = kWrong;
        Error();
    }
}

bool TPuzzle_morze::OnMouseMove(TPoint const& point) {
    return GetFrame() && GetFrame()->OnMouseMove(point);
}

bool TPuzzle_morze::OnExtendedMouseEvent(TPoint const&, TPlatform::ExtendedMouseEvents event) {
    return event == TPlatform::kWheelAway || event == TPlatform::kWheelToward;
}

bool TPuzzle_morze::OnKeyDown(char key, unsigned) {
    return key == 'G' || key == 'C';
}

// The frame's buttons choose their pictures after the close-up is drawn.
void TPuzzle_morze::DrawPuzzle() {
    TBegin2d scope;
    Root()->Draw(TDrawSpec(), -1);
    GetFrame()->Draw();
}

void TPuzzle_morze::ReportResults() {
    if (IsSolved()) ReportState("gs_puzzle_morze", "solved");
}

// Ends the same way as a fully keyed message, through Solve and StartClosing, but leaves the
// symbols' states as they are.
void TPuzzle_morze::Skip() {
    PlayStates()->Solve();
    StartClosing();
}

void TPuzzle_morze::Register(TPuzzleRegistry& registry) {
    registry.Add("morze", nullptr,
                 {[](TPuzzleInputs const&) -> TWindow* { return new TPuzzle_morze(); },
                  [](TWindow* w, TPuzzleInputs const& in) {
                      // CInit belongs to this second step because the constructor builds neither
                      // the frame nor the strip; until it has run, the mouse handlers and
                      // OnTaskAnimate return early.
                      auto* morze = static_cast<TPuzzle_morze*>(w);
                      morze->SetChapter(in.room);
                      morze->CInit();
                  }});
}
