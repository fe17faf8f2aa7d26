/*
 * Reports hover changes to the window script as Lua calls and eases the scale of the button's
 * texts over time. The mouse handlers set the hover flag, and the animation step reads it to
 * choose the direction of the scaling. Init must run first, since it reads the locus number and
 * starts both the animation and the frame clock.
 */
#include "ui/locus_button.h"

#include "base/gametime.h"
#include "core/base/debug.h"
#include "core/script/luatext.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "core/window/windowstyle.h"
#include "ui/mainmenu_button.h"
#include "ui/textscaler.h"

VELMORA_WINDOW_FACTORY(TLocus_Button)

TLocus_Button::~TLocus_Button() = default;

uint32_t TLocus_Button::AnimationTime() {
    return WindowTime(this);
}

void TLocus_Button::Init(TWindowStyle& style) {
    TButton::Init(style);
    StartWindowAnimation(kGameTickMs, true, true, false);
    mLocus = static_cast<uint32_t>(style.GetInt("locus", 0));
    mHovered = false;
    mTextScale = 0.0f;
    // Starts the frame clock here so that the first step measures only the time since Init.
    mLastFrameTime = AnimationTime();
}

void TLocus_Button::PostChildrenInit(TWindowStyle& style) {
    TButton::PostChildrenInit(style);
    TMainMenu_Button::LowerImage1(this);  // the children exist only from here on
}

// Builds the call as text: locus 7 with the mouse over it gives "LaunchLocus(true,7)". Without a
// window manager or script nothing is sent.
void TLocus_Button::LaunchLocus(bool on) {
    TWindowManager* windows = TWindowManager::GetInstance();
    TWindowScript* script = windows ? windows->GetScript() : nullptr;
    if (!script) return;
    str const text = str("LaunchLocus(") + (on ? "true," : "false,") + LuaNumber(mLocus, 0) + ")";
    script->DoLuaString(text, -1, 0);
}

bool TLocus_Button::OnMouseMove(TPoint const& point) {
    LaunchLocus(true);
    mHovered = true;
    return TButton::OnMouseMove(point);
}

bool TLocus_Button::OnMouseLeave() {
    LaunchLocus(false);
    mHovered = false;
    return TButton::OnMouseLeave();
}

bool TLocus_Button::OnTaskAnimate() {
    TWindowManager::InvalidateCurrentScreen();
    uint32_t const now = AnimationTime();
    float const dt = static_cast<float>(now - mLastFrameTime) / 1000.0f;  // unsigned: wraps right
    mLastFrameTime = now;
    // A 100 ms frame gives a step of 0.15, so a hovered text goes from 1.0 to 1.15, and the fourth
    // such step is clamped to 1.5.
    float const step = 1.5f * dt;
    if (mHovered) {
        if (mTextScale < 1.5f) mTextScale += step;
        if (mTextScale > 1.5f) mTextScale = 1.5f;
    } else {
        if (mTextScale > 1.0f) mTextScale -= step;
        // Also lifts the initial scale of 0 straight to 1 on the first step without hover.
        if (mTextScale < 1.0f) mTextScale = 1.0f;
    }
    TTextScaler scaler;
    scaler.mScale = mTextScale;
    ForEachChild(&scaler, false);
    return true;
}
