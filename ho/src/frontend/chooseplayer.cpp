/*
 * Connects the profile list in the settings with a Lua dialog and fades the dialog in and out.
 * Once the children exist, the names are handed to the script, which can ask back through the
 * functions bound to this object. Each animation tick moves mAlpha according to the opening,
 * closing and closed flags, and Draw spreads that one value over the parent image, the background
 * and the children. A close request only starts the fade; the dialog is told to close after it.
 */
#include "frontend/chooseplayer.h"

#include <algorithm>

#include "base/gametime.h"
#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/script/luaapi.h"
#include "core/script/luabudget.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "core/window/screen.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"
#include "frontend/dialogmotion.h"
#include "frontend/settings.h"
#include "ui/mainmenu_button.h"
#include "ui/textlabelspider.h"

VELMORA_WINDOW_FACTORY(TChoosePlayer)

TChoosePlayer::TChoosePlayer() : mBackground(TSprite::Create(0)), mGlobals("the profile chooser") {
    TResourceManager* resources = TResourceManager::PeekInstance();
    boost::shared_ptr<TTexture> background = resources ? resources->GetTexture("menu_1") : nullptr;
    if (!background) WriteDbg("Profile chooser: no picture \"menu_1\" in the loaded resource groups");
    mBackground->SetTexture(background);
    mBackground->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    mBackground->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mGlobals.Bind("SetPlayerChoices", this, &TChoosePlayer::SetPlayerChoices);
    mGlobals.Bind("GetCurrentSelectedUser", this, &TChoosePlayer::GetCurrentSelectedUser);
    mGlobals.Bind("GetSelectedPlayerName", this, &TChoosePlayer::GetSelectedPlayerName);
    mGlobals.Bind("SetLabel2", this, &TChoosePlayer::SetLabel2);
}

TChoosePlayer::~TChoosePlayer() {
    // The bound functions point at this object, so they are released before anything else goes.
    mGlobals.Release();
    dialogmotion::ReleaseTitle(this, mCaptured);
}

void TChoosePlayer::Init(TWindowStyle& style) {
    SetName(style.GetString("name", str()));
    StartWindowAnimation(kGameTickMs, true, true, false);
    mParentImage = TWindow::GetCast<TImage>(GetParent());
    if (mParentImage) mParentImage->SetAlpha(0.0f);
    // The window's name is part of the function's name, so SetName has to come first: a window
    // named "a" is closed by Close_a.
    mGlobals.Bind(str("Close_") + GetName(), this, &TChoosePlayer::StartCloseAnim);
}

void TChoosePlayer::PostChildrenInit(TWindowStyle& style) {
    TWindow::PostChildrenInit(style);
    SetPlayerChoices();
    // Taken last, so the time spent on building the children does not count in the first fade
    // step.
    mLastTime = dialogmotion::AnimationTime(this);
}

void TChoosePlayer::SetPlayerChoices() {
    lua_State* L = TDialogGlobals::State();
    if (!L || !gSettings) return;
    int const count = gSettings->GetNumUsers();
    int const current = gSettings->GetCurrentUser();
    // Restoring this height on the way out drops whatever is left, be it a non-function or an
    // error message.
    int const top = lua_gettop(L);
    lua_getglobal(L, "UpdatePlayerChoices");
    if (!lua_isfunction(L, -1)) {
        WriteDbg("Profile chooser: the dialog defines no UpdatePlayerChoices");
        lua_settop(L, top);
        return;
    }
    lua_pushnumber(L, current);
    lua_pushnumber(L, count);
    lua_newtable(L);
    // The script gets the full count but at most six names: with 8 profiles it sees 8 and the
    // first six.
    for (int i = 0; i < std::min(count, kMaxListed); ++i) {
        str const name = gSettings->GetUserName(i);
        lua_pushlstring(L, name.c_str(), name.length());
        // Lua lists start at 1, so profile 0 is entry 1, while the current profile is passed just
        // as the settings number it.
        lua_rawseti(L, -2, i + 1);
    }
    if (TLuaBudget::PCall(L, 3, 0, 0) != 0) {
        char const* error = lua_tostring(L, -1);
        WriteDbg("Profile chooser: UpdatePlayerChoices failed: %s", error ? error : "(no message)");
    }
    lua_settop(L, top);
}

// The button number doubles as the profile index, so "button3" switched on means profile 3.
int TChoosePlayer::GetCurrentSelectedUser() {
    for (int i = 0; i < kMaxListed; ++i) {
        str const name = str::getFormatted("button%d", i);
        auto* button = TWindow::GetCast<TMainMenu_Button>(GetChildWindow(name, -1));
        if (button && button->IsOn()) return i;
    }
    return 0;
}

str TChoosePlayer::GetSelectedPlayerName() {
    return gSettings ? gSettings->GetUserName(GetCurrentSelectedUser()) : str();
}

void TChoosePlayer::SetLabel2(str windowName, str label) {
    TWindowManager* windows = TWindowManager::GetInstance();
    TWindow* screen = windows ? windows->GetScreen() : nullptr;
    TWindow* window = screen ? screen->GetChildWindow(windowName, -1) : nullptr;
    if (!window) return;
    TTextLabelSpider spider;
    spider.mLabel = label;
    window->ForEachChild(&spider, false);
}

// The tick tests mOpening first, so it must be cleared or the fade-in would go on. The fade-out
// starts from the alpha reached: from 0.5 it takes 0.2 s.
void TChoosePlayer::StartCloseAnim() {
    mClosing = true;
    mOpening = false;
    mClosed = false;
}

void TChoosePlayer::Close() {
    TDialogGlobals::Run("CloseWindow()");
}

bool TChoosePlayer::OnTaskAnimate() {
    float const dt = dialogmotion::TickSeconds(this, mLastTime);
    TWindowManager::InvalidateCurrentScreen();
    if (mOpening) {
        mAlpha += dt * mFadeSpeed;
        if (mAlpha >= 1.0f) {
            mAlpha = 1.0f;
            mOpening = false;
        }
    } else if (mClosing) {
        mAlpha -= dt * mFadeSpeed;
        if (mAlpha <= 0.0f) {
            mAlpha = 0.0f;
            mClosing = false;
            // The close itself waits for the next tick, which finds neither fade running.
            mClosed = true;
        }
    } else if (mClosed) {
        // The animation ends here, so the dialog is asked to close once.
        Close();
        return false;
    }
    return true;
}

void TChoosePlayer::Draw() {
    TBegin2d block;
    if (mParentImage) mParentImage->SetAlpha(mAlpha);
    mBackground->mDrawSpec.mAlpha = mAlpha;
    mAlphaSpider.mAlpha = mAlpha;
    ForEachChild(&mAlphaSpider, false);
    mBackground->Draw(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f), -1);
}

bool TChoosePlayer::OnMouseDown(TPoint const& point) {
    return dialogmotion::CaptureTitle(this, point, mCaptured);
}

bool TChoosePlayer::OnMouseUp(TPoint const&) {
    // Only a captured title is released, but the event is reported as handled either way.
    if (mCaptured) OnMouseLeave();
    return true;
}

bool TChoosePlayer::OnMouseMove(TPoint const&) {
    return false;
}

bool TChoosePlayer::OnMouseLeave() {
    return dialogmotion::ReleaseTitle(this, mCaptured);
}
