// A tutorial board over the game: a text, the title "tip_dialog_label" and an OK button. The
// first kind (0) comes with an arrow that points at a place on the screen and bobs towards it,
// the board beside the arrow on the side the place leaves room for; the second kind (1) is the
// board alone with its top-left corner at the place. It fades in, waits until the player
// presses OK or outside the board, fades out and ends.
//
// Its window part covers the screen as the newest child of the level it was made on: a
// press on the board is taken, one outside it closes the board and goes on to the game, and
// presses while it fades are not looked at.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

#include "base/texturerefreshlistenerinterface.h"
#include "core/base/str.h"
#include "core/math/vec2.h"
#include "core/window/window.h"
#include "tasks/idtask.h"

class TOkButton2;
class TSprite;
class TTextGraphic;
class TTextureRefreshTask;

class TPopUpTutorial : public TIDTask, public TWindow, public TTextureRefreshListenerInterface {
public:
    enum EType { kWithArrow = 0, kNoArrow = 1 };
    enum EState { kFadingIn, kShowing, kFadingOut };
    // Where the board goes relative to the arrow.
    enum EDirection { kAboveLeftAligned = 1, kAboveRightAligned = 2, kBelowTurned = 3 };

    static constexpr float kFadeSpeed = 3.0f;     // alpha per second
    static constexpr float kBobDistance = 20.0f;  // units the arrow moves away

    // The direction that leaves room for the board beside a target (the coordinates are
    // truncated to integers).
    static int DirectionFor(TVec2 const& target);

    // text is the text itself, already looked up. The window part goes to parent, or to the
    // top modal window when there is none.
    TPopUpTutorial(str text, TVec2 target, int type, TWindow* parent = nullptr);
    // Leaves the window tree before the manager hears of the end, then drops its refresh task.
    ~TPopUpTutorial() override;

    // Fades out from the next step, from the present alpha.
    void FastKill() { mFastKill = true; }

    bool Animate() override;
    void Draw() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnExtendedMouseEvent(TPoint const&, TPlatform::ExtendedMouseEvents) override { return false; }
    // Makes the OK button's pictures again.
    void RefreshTextures() override;

    int GetType() const { return mType; }
    int GetDirection() const { return mDirection; }
    EState GetState() const { return mState; }
    float GetAlpha() const { return mAlpha; }
    TVec2 const& GetBoardPosition() const { return mBoardPosition; }
    TVec2 const& GetArrowPosition() const { return mArrowPosition; }
    boost::shared_ptr<TSprite> const& GetBoard() const { return mBoard; }
    boost::shared_ptr<TSprite> const& GetArrow() const { return mArrow; }
    TOkButton2 const* GetOkButton() const { return mOkButton.get(); }

private:
    bool OnBoard(TPoint const& point);
    void StartFadeOut() { mState = kFadingOut; }

    boost::shared_ptr<TSprite> mBoard;
    boost::shared_ptr<TSprite> mArrow;
    int mType;
    TVec2 mTarget;
    uint32_t mLastTime = 0;
    bool mStarted = false;
    float mAlpha = 0.0f;
    TVec2 mArrowPosition;
    TVec2 mBoardPosition;
    int mDirection = kAboveLeftAligned;
    bool mBobOutward = true;
    float mBobProgress = 0.0f;
    TTextGraphic* mText = nullptr;
    TTextGraphic* mLabel = nullptr;
    EState mState = kFadingIn;
    bool mFastKill = false;
    std::unique_ptr<TOkButton2> mOkButton;
    std::unique_ptr<TTextureRefreshTask> mRefreshTask;
};
