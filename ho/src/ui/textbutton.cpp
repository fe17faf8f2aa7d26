/*
 * Renders the text once in Init and from then on draws the finished sprite, so Init has to run
 * before anything shows. The mouse handlers only set a flag; the animation task turns that flag
 * and the time since its last step into the hover scale.
 */
#include "ui/textbutton.h"

#include "base/gametime.h"
#include "base/texttexture.h"
#include "core/math/vec3.h"
#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"

VELMORA_WINDOW_FACTORY(TTextButton)

TTextButton::~TTextButton() = default;

uint32_t TTextButton::AnimationTime() {
    return WindowTime(this);
}

void TTextButton::Init(TWindowStyle& style) {
    TWindow::Init(style);
    // Started before mLastTime is read below, so that the first step is measured on the
    // animation's clock and not on the timer that stands in before it exists.
    StartWindowAnimation(kGameTickMs, true, true, false);
    mHover = false;
    // Starts below the range: the first step without hover lifts it to 1.0 at once.
    mHoverScale = 0.0f;
    mLastTime = AnimationTime();

    str const text = style.GetString("text", "no text");
    int const size = style.GetInt("size", 12);
    TColor const colour = style.GetColor("color", TColor(0, 0, 0, 1));
    str const font = style.GetString("font", str());
    // Laid out centred both ways, as large as the text.
    mTextSprite = TSprite::Create(0, GetTextTexture(text, size, colour, 5, font));

    int const w = style.GetInt("w", 0);
    int const h = style.GetInt("h", 0);
    SetWindowPos(style.GetInt("x", 0), style.GetInt("y", 0));
    // A negative size becomes 0, because the cast alone would turn -1 into 4294967295.
    SetWindowSize(static_cast<unsigned>(w < 0 ? 0 : w), static_cast<unsigned>(h < 0 ? 0 : h));
    SetName(style.GetString("name", "ttextbutton"));
    // The sprite's middle lands on the window's.
    mTextSprite->mDrawSpec.mMatrix[2] =
        TVec3(static_cast<float>(w) / 2.0f, static_cast<float>(h) / 2.0f, 1.0f);
}

void TTextButton::PostChildrenInit(TWindowStyle& style) {
    TWindow::PostChildrenInit(style);
}

void TTextButton::Draw() {
    if (!mTextSprite) return;
    TBegin2d scope;
    mTextSprite->Draw(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
    scope.Done();
}

bool TTextButton::OnTaskAnimate() {
    TWindowManager::InvalidateCurrentScreen();
    uint32_t const now = AnimationTime();
    uint32_t const dt = now - mLastTime;  // unsigned: a wrapped clock still gives the step
    mLastTime = now;
    // A step of 13 ms gives 0.0195, so the way from 1.0 to 1.5 takes about a third of a second.
    float const step = static_cast<float>(dt) / 1000.0f * 1.5f;
    if (mHover) {
        mHoverScale += step;
        if (mHoverScale > 1.5f) mHoverScale = 1.5f;
    } else {
        mHoverScale -= step;
        if (mHoverScale < 1.0f) mHoverScale = 1.0f;
    }
    return true;
}

bool TTextButton::OnMouseMove(TPoint const&) {
    mHover = true;
    return true;
}

bool TTextButton::OnMouseLeave() {
    mHover = false;
    return true;
}
