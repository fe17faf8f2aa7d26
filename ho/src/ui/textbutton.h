// "TextButton": a window that shows one text, rendered once into a sprite and drawn centred
// in the window, and tracks the mouse hovering over it. Dialog scripts make it by name with
// the keys "text" (default "no text"), "size" (12), "color" (opaque black), "font", "x", "y",
// "w", "h" and "name" (default "ttextbutton"). Presses and releases are the window's own.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "core/window/window.h"

class TSprite;

TWindow* TTextButtonDynamicCreate();

class TTextButton : public TWindow {
    VELMORA_IDENTITY_WITH_FACTORY(TTextButton, TWindow)

public:
    TTextButton() = default;
    ~TTextButton() override;

    void Init(TWindowStyle& style) override;
    void PostChildrenInit(TWindowStyle& style) override;
    void Draw() override;
    // Every 13 ms: the hover scale follows the hover flag at 1.5 per second between 1.0 and
    // 1.5. The text is drawn at its own size whatever the scale.
    bool OnTaskAnimate() override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseLeave() override;

    boost::shared_ptr<TSprite> mTextSprite;
    bool mHover = false;
    float mHoverScale = 0.0f;
    uint32_t mLastTime = 0;

private:
    // The window animation's clock; the platform timer before the animation exists.
    uint32_t AnimationTime();
};
