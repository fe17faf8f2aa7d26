// The window that shows a block of markup text: dialog labels, button captions (a text
// child named "label"), the base of the text-entry window. It owns one laid-out text graphic
// sized to the window, draws it with a scale and an alpha, scrolls it, and turns a click on
// a link into the command of the button named after the link.
#pragma once

#include "core/math/color.h"
#include "core/window/window.h"

class TTextGraphic;

TWindow* TTextDynamicCreate();

class TText : public TWindow {
    VELMORA_IDENTITY_WITH_FACTORY(TText, TWindow)

public:
    explicit TText(bool renderTargetPass = false);
    ~TText() override;

    void Init(TWindowStyle& style) override;
    void Draw() override;
    void SetScroll(float fraction, float unused) override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseLeave() override;

    virtual void SetText(str text);
    virtual str GetText();

    // Makes the text graphic once; false (and nothing else) for a zero width or height.
    bool Create(str text, unsigned int width, unsigned int height, unsigned int flags, char const* font,
                unsigned int lineHeight, TColor const& colour);
    void GetTextBounds(TRect* bounds);
    void SetColor(TColor const& colour);
    void SetAlpha(float alpha) { mAlpha = alpha; }
    float GetAlpha() const { return mAlpha; }
    void SetScale(float scale) { mScale = scale; }
    float GetScale() const { return mScale; }
    int GetPadding() const { return mPadding; }
    TTextGraphic* GetTextGraphic() const { return mGraphic; }
    str const& GetPressedLink() const { return mPressedLink; }

private:
    TTextGraphic* mGraphic = nullptr;
    float mScale = 1.0f;
    float mAlpha = 1.0f;
    int mPadding = 0;
    float mScrollMargin = 0.5f;
    str mPressedLink;
};
