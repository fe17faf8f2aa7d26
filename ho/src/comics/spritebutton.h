// The comics player's "Skip" button: three pictures (normal, pressed, hover) under one root
// sprite, each carrying the label, shown one at a time. It is no window: the player hands it
// the mouse events and draws its root.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/vec2.h"

class TSprite;
class TTextSprite;

class TSpriteButton {
public:
    enum kStates { kNormal = 0, kPressed = 1, kHover = 2 };

    explicit TSpriteButton(TVec2 position);
    virtual ~TSpriteButton();
    TSpriteButton(TSpriteButton const&) = delete;
    TSpriteButton& operator=(TSpriteButton const&) = delete;

    virtual void Init();
    virtual bool Update(float) { return false; }
    // True on a hit of the picture shown (the state becomes pressed, the picture stays).
    virtual bool OnMouseDown(TPoint const& point);
    // True (a click) when pressed or hovered, wherever the release is.
    virtual bool OnMouseUp(TPoint const& point);
    virtual bool OnMouseMove(TPoint const& point);

    // The three pictures by resource name; a missing one is logged and leaves an empty picture.
    void SetSprites(str normal, str pressed, str hover);
    void SetText(str text);
    void SwitchState(int state);

    boost::shared_ptr<TSprite> GetRoot() const { return mRoot; }
    int GetState() const { return mState; }
    str const& GetText() const { return mText; }
    bool mEnabled = true;

private:
    bool HitImage(boost::shared_ptr<TSprite> const& image, TPoint const& point) const;

    boost::shared_ptr<TSprite> mRoot;
    boost::shared_ptr<TSprite> mNormal;
    boost::shared_ptr<TSprite> mPressed;
    boost::shared_ptr<TSprite> mHover;
    boost::shared_ptr<TTextSprite> mNormalText;
    boost::shared_ptr<TTextSprite> mHoverText;
    boost::shared_ptr<TTextSprite> mPressedText;
    int mState = kPressed;
    TVec2 mPosition;
    str mText;
};
