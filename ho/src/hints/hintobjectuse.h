// Shows the player where to use an inventory item: the item's picture in a cell, and beside it
// an arrow whose tip bobs toward the target point. It fades in, stays for its time (or until a
// click while it shows), fades out and ends. Its window part covers the screen as the newest
// child of the level it was made on; it sees clicks first and never takes one.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "core/base/str.h"
#include "core/math/vec2.h"
#include "core/window/window.h"
#include "tasks/idtask.h"

class TSprite;

class THintObjectUse : public TIDTask, public TWindow {
public:
    // The way the arrow points.
    enum EDirection { kRight = 0, kDown = 1, kLeft = 2, kUp = 3 };
    // The image point of the arrow's tip.
    static constexpr float kArrowTipX = 52.0f;
    static constexpr float kArrowTipY = 108.0f;
    // How far the cell sits from the target, and how far the arrow bobs.
    static constexpr float kCellDistance = 160.0f;
    static constexpr float kBobAmplitude = 25.0f;

    // "right", "left", "up"; any other text points down.
    static int DirectionFor(str const& direction);

    // The window part goes to parent, or to the top modal window when there is none.
    THintObjectUse(str item, str direction, TVec2 point, unsigned int showTime, TWindow* parent = nullptr);
    // Leaves the window tree before the manager hears of the end.
    ~THintObjectUse() override;

    bool Animate() override;
    void Draw() override;
    // A click while it shows starts the fade-out; none is taken.
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const&) override { return false; }
    bool OnMouseMove(TPoint const&) override { return false; }
    bool OnExtendedMouseEvent(TPoint const&, TPlatform::ExtendedMouseEvents) override { return false; }
    // The bobbing step of the arrow.
    void ArrowAnimation(float dt);

    int GetDirection() const { return mDirection; }
    float GetAlpha() const { return mAlpha; }
    bool IsFadingIn() const { return mFadingIn; }
    bool IsShowing() const { return mShowing; }
    bool IsFadingOut() const { return mFadingOut; }
    boost::shared_ptr<TSprite> const& GetRoot() const { return mRoot; }
    boost::shared_ptr<TSprite> const& GetArrow() const { return mArrow; }
    boost::shared_ptr<TSprite> const& GetCell() const { return mCell; }
    boost::shared_ptr<TSprite> const& GetItem() const { return mItem; }

private:
    boost::shared_ptr<TSprite> mRoot;
    boost::shared_ptr<TSprite> mArrow;
    boost::shared_ptr<TSprite> mItem;
    boost::shared_ptr<TSprite> mCell;
    uint32_t mStartTime = 0;
    uint32_t mPreviousTime = 0;
    bool mStarted = false;
    uint32_t mShown = 0;
    float mAlpha = 0.0f;
    uint32_t mShowTime;
    TVec2 mTarget;
    bool mFadingIn = true;
    bool mShowing = false;
    bool mFadingOut = false;
    int mDirection = kDown;
    float mBobPhase = 0.0f;
    bool mBobOutward = true;
};
