// The red telegraph button ("morze"): a close-up of a night sky, a blinking lamp and a red
// button, with a strip of Morse symbols scrolling from right to left past a reading point in a
// small port. The first press on the button starts the strip; then each dot must be pressed
// and released while it stands at the reading point, and each dash held between 1.2 and 2.2
// seconds (up to 2.3 when it is released after the strip moved on). A keyed symbol turns green;
// a wrong or missed one shows a remark (its text laid out when the puzzle opens, so that the
// frame it comes on lays out none), stops the strip and puts it back to its start, every symbol
// pending again. When every symbol is green, at the next entry change the puzzle closes
// and the game gets "gs_puzzle_morze" = "solved". While the button is held a beep loop sounds
// and "gs_redbutton" is "down", otherwise "up". The chapter's "puzzle.morze.lightning_inside"
// ("on"/"off") shows or hides a lightning over the sky.
//
// The window covers the screen (1024 x 768 at (0, 0)); pointer points are screen points. The
// close-up (640 x 480) stands at (286, 144) and grows out of the screen centre in half a
// second, fading its black backdrop (its parent) with it.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

#include "core/base/str.h"
#include "core/math/vec2.h"
#include "puzzles/frame/puzzlewindow.h"
#include "puzzles/frame/puzzlezoom.h"

class TPuzzle_Gui;
class TSprite;
class TTextGraphic;
class TTexture;
class chapter;

TWindow* TPuzzle_morzeDynamicCreate();

class TPuzzleRegistry;

class TPuzzle_morze : public TPuzzleWindow {
    VELMORA_IDENTITY_WITH_FACTORY(TPuzzle_morze, TPuzzleWindow)

public:
    // Adds the puzzle "morze" to the registry: the states it reads, how it is made and started.
    static void Register(TPuzzleRegistry& registry);

    // Symbol codes.
    static constexpr int kGap = 0;
    static constexpr int kDot = 1;
    static constexpr int kDash = 5;
    // Entry states.
    static constexpr int kPending = 0;
    static constexpr int kCorrect = 1;
    static constexpr int kWrong = 2;
    static constexpr int kDashHeld = 3;
    static constexpr int kDashLongEnough = 4;

    static constexpr int kSymbols = 21;
    static constexpr int kLeadingGaps = 5;
    static constexpr int kEntries = kSymbols + 2 * kLeadingGaps;
    // The reading point and the strip's start, in the port's coordinates.
    static constexpr float kReadingPoint = 184.0f;
    static constexpr float kDotWidth = 16.0f;
    static constexpr float kDashWidth = 32.0f;
    static constexpr float kGapWidth = 16.0f;

    TPuzzle_morze();
    ~TPuzzle_morze() override;

    // The chapter whose "puzzle.morze.lightning_inside" is read every tick (the game window
    // sets it right after construction).
    void SetChapter(chapter* room) { mChapter = room; }
    // Starts the 13 ms animation, takes the parent as its backdrop and builds the close-up.
    void CInit() override;

    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    // Swallows the vertical wheel.
    bool OnExtendedMouseEvent(TPoint const& point, TPlatform::ExtendedMouseEvents event) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    // Swallows the keys G and C (upper case).
    bool OnKeyDown(char key, unsigned modifiers) override;

    // What tests look at. Entries count from 1.
    int GetCode(int entry) const { return mCodes[entry]; }
    int GetEntryState(int entry) const { return mStates[entry]; }
    float GetEntryX(int entry) const { return mEntryX[entry]; }
    float GetEntryWidth(int entry) const;
    int GetCurrentEntry() const { return mCurrentEntry; }
    int GetPressedEntry() const { return mPressedEntry; }
    float GetStripX() const { return mStripX; }
    float GetTotalWidth() const { return mTotalWidth; }
    float GetPlayTime() const { return mPlayTime; }
    bool IsWaitingForStart() const { return mWaitingForStart; }
    bool IsRunning() const { return mRunning; }
    bool IsFadingOut() const { return Zoom()->IsClosing(); }
    float GetFillLength() const { return mFillLength; }
    boost::shared_ptr<TSprite> GetRoot() const { return Root(); }
    boost::shared_ptr<TSprite> GetZoomRoot() const { return mZoomRoot; }
    boost::shared_ptr<TSprite> GetRedButton() const { return mRedButton; }
    boost::shared_ptr<TSprite> GetPressedRedButton() const { return mRedButtonPressed; }
    boost::shared_ptr<TSprite> GetLightning() const { return mLightning; }
    boost::shared_ptr<TSprite> GetBlink() const { return mBlink; }
    boost::shared_ptr<TSprite> GetStripRoot() const { return mStripRoot; }
    boost::shared_ptr<TSprite> GetSymbol(int entry) const { return mSymbols[entry]; }
    boost::shared_ptr<TSprite> GetFill(int entry) const { return mFills[entry]; }
    boost::shared_ptr<TSprite> GetHighlight(int entry) const { return mHighlights[entry]; }

private:
    void ReportResults() override;
    void Skip() override;
    void DrawPuzzle() override;
    bool IsSymbol(int entry) const { return entry >= 1 && entry <= mEntryCount && mIsSymbol[entry]; }

    void Init__puzzle();
    void Init_standart();
    void SetFirstValues_common();
    void Calc_SecondValues_common();
    void Init_zoom();
    void Init_port_graphic();
    void Construct_track();

    bool OnMouseDown_zoom(TPoint const& point);
    void OnMouseUp_zoom(TPoint const& point);
    void CheckPressing(int entry, float heldTime);
    void Process__puzzle(float dt);
    void Process_port(float dt);
    void ChangeBarManager();
    void TrackManager();
    void TrackManager_visible();
    void LongProg();
    void LongCut();
    void Error();
    void Track_stop();
    void ForceRedButtonUp();
    void ShowRedButton(bool pressed);

    TVec2 mFrameOffset;
    // The remark's board text, laid out when the puzzle opens and kept while it is open.
    std::shared_ptr<TTextGraphic> mPreparedRemark;
    TVec2 mZoomPosition;
    TVec2 mZoomSize;

    int mSymbolCount = 0;
    int mMessage[kSymbols + 1] = {};
    int mEntryCount = 0;
    int mCodes[kEntries + 1] = {};
    bool mIsSymbol[kEntries + 1] = {};
    int mStates[kEntries + 1] = {};
    float mEntryX[kEntries + 1] = {};
    float mUnit = 1.0f;
    float mStripHeight = 50.0f;

    boost::shared_ptr<TSprite> mZoomRoot;
    uint32_t mPressTime = 0;
    boost::shared_ptr<TSprite> mZoomBackground;
    boost::shared_ptr<TSprite> mRedButton;
    boost::shared_ptr<TSprite> mRedButtonPressed;
    bool mWaitingForStart = true;
    boost::shared_ptr<TSprite> mSky;
    boost::shared_ptr<TSprite> mLightning;
    boost::shared_ptr<TSprite> mBlink;
    boost::shared_ptr<TSprite> mShine;
    float mBlinkPeriod = 0.4f;
    float mBlinkTimer = 0.0f;
    chapter* mChapter = nullptr;
    str mBeepName;
    boost::shared_ptr<TSprite> mPort;

    float mElapsed = 0.0f;
    float mTotalTime = 0.0f;
    float mPlayTime = 0.0f;
    float mProgress = 0.0f;
    float mRightEdge = 262.0f;
    float mDashWidth = kDashWidth;
    float mDotWidth = kDotWidth;
    float mGapWidth = kGapWidth;
    bool mDashHeld = false;
    bool mFillLimitReached = false;
    float mHeldBeforeLimit = 0.0f;
    float mHeldAfterLimit = 0.0f;
    float mFillTime = 2.0f;
    float mFillLength = 0.0f;
    int mPressedEntry = -1;
    float mTotalWidth = 0.0f;
    float mStartPosition = kReadingPoint;
    float mStripX = kReadingPoint;
    int mCurrentEntry = 1;
    int mPreviousEntry = 1;
    bool mPressHit = false;
    bool mRunning = false;

    boost::shared_ptr<TTexture> mDotTexture;
    boost::shared_ptr<TTexture> mDashTexture;
    boost::shared_ptr<TSprite> mPortFrame;
    boost::shared_ptr<TSprite> mStripRoot;
    boost::shared_ptr<TSprite> mFills[kEntries + 1];
    boost::shared_ptr<TSprite> mHighlights[kEntries + 1];
    boost::shared_ptr<TSprite> mSymbols[kEntries + 1];
};
