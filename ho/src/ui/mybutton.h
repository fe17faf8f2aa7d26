// The game's lightweight sprite button: not a window but an object its owner (a game window,
// a puzzle, a pop-up) keeps, places, draws and feeds with mouse points in its own drawing
// coordinates. It shows one of four pictures (0 normal, 1 pressed or chosen, 2 hover,
// 3 disabled), each on an animated sprite of its own, and works as a push, toggle or radio
// button. Owners act on the mouse results (1 when the point is over the button) or override
// Execute.
//
// Drawn either by itself from its owner's Draw, or as four children of a holder sprite that
// the owner draws; then Draw only chooses which of the four is visible.
#pragma once

#include <boost/shared_ptr.hpp>
#include <list>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/rect.h"

class TAnimatedSprite;
class TSprite;
class TTexture;

class TMyButton {
public:
    enum EPicture { kNormalPicture = 0, kPressedPicture = 1, kHoverPicture = 2, kDisabledPicture = 3 };
    static int const kPictureCount = 4;

    TMyButton();
    // Owners delete their buttons through base pointers (the puzzle frame does).
    virtual ~TMyButton();
    TMyButton(TMyButton const&) = delete;
    TMyButton& operator=(TMyButton const&) = delete;

    // 0 push, 1 toggle, 2 radio; any other value changes nothing.
    void SetType(int type);
    void SetName(str name) { mName = name; }
    void SetPush(bool pushed) { mPushed = pushed; }
    // Moves the button and its four pictures (their top-left corners) to (x, y).
    void SetPos(int x, int y);
    // An explicit hit rectangle relative to the position.
    void SetRect(TRect r);
    // Picture index 0..3; the hit rectangle becomes the picture's size at the position. An
    // empty texture empties the picture and keeps the rectangle; another index is refused.
    void SetImg(boost::shared_ptr<TTexture> texture, int index);
    // The alpha of the chosen state pictures; the disabled picture keeps its own.
    void SetAlpha(float alpha, bool normal, bool pressed, bool hover);
    // The picture the button shows (and hit-tests) while enabled.
    int GetType() const;

    // 1 when the point is over the button and the event was taken, else 0.
    int OnMouseDown(TPoint const& point);
    int OnMouseUp(TPoint const& point);
    int OnMouseMove(TPoint const& point);

    // Draws the current picture, or in a holder shows only it.
    virtual void Draw();
    // The button's action: a push button's on release over it after a press on it, a toggle
    // or radio button's on the press. Nothing here.
    virtual void Execute() {}

    void AddToSpriteHolder(boost::shared_ptr<TSprite>* holder);
    void RemoveFromSpriteHolder(boost::shared_ptr<TSprite>* holder);

    // Whether the point is over the button: in the rectangle, or on a picture pixel with an
    // alpha of 10 or more.
    bool HitTest(TPoint const& point);

    float mAlpha = 1.0f;
    str mType;
    str mName;
    int mX = 0;
    int mY = 0;
    // left offset, top offset, width, height
    int mRect[4] = {0, 0, 0, 0};
    boost::shared_ptr<TAnimatedSprite> mSprites[kPictureCount];
    char mState = 'n';
    char mToggleState = '1';
    bool mPushed = false;
    bool mEnabled = true;
    bool mHover = false;
    bool mUseRect = true;
    bool mInHolder = false;
    std::list<TMyButton*> mRadioGroup;  // the other members; not owned

private:
    void Press();
    int ShownPicture() const { return mEnabled ? GetType() : kDisabledPicture; }
};
