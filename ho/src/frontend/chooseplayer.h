// "ChoosePlayerWindow": the body of the profile chooser (scripts/profiles.lua). It hands the
// profiles to the script's UpdatePlayerChoices, reports which profile button is on, relabels
// windows, fades in over 0.4 s and, on "Close_<name>", fades out and closes.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "core/window/window.h"
#include "frontend/dialogglobals.h"
#include "ui/setalphaspider.h"

class TImage;
class TSprite;

TWindow* TChoosePlayerDynamicCreate();

class TChoosePlayer : public TWindow {
    VELMORA_IDENTITY_WITH_FACTORY(TChoosePlayer, TWindow)

public:
    static constexpr int kMaxListed = 6;       // profile buttons "button0".."button5"
    static constexpr float kFadeSpeed = 2.5f;  // alpha per second

    TChoosePlayer();
    ~TChoosePlayer() override;

    void Init(TWindowStyle& style) override;
    void PostChildrenInit(TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseLeave() override;

    // The Lua functions. SetPlayerChoices calls the script's
    // UpdatePlayerChoices(current profile, number of profiles, { up to six names }); the names
    // go as Lua strings, never as Lua text.
    void SetPlayerChoices();
    // The first of "button0".."button5" that is a main-menu button switched on; 0 when none.
    int GetCurrentSelectedUser();
    str GetSelectedPlayerName();
    // Every text among the direct children of the window of that name (anywhere below the
    // screen root) gets the label.
    void SetLabel2(str windowName, str label);

    // "Close_<name>": fades out, then closes.
    void StartCloseAnim();
    // Asks the dialog framework to close the dialog.
    void Close();

    bool mCaptured = false;
    boost::shared_ptr<TSprite> mBackground;
    uint32_t mLastTime = 0;
    TImage* mParentImage = nullptr;
    bool mOpening = true;
    bool mClosing = false;
    bool mClosed = false;
    float mAlpha = 0.0f;
    float mFadeSpeed = kFadeSpeed;
    SetAlphaSpider mAlphaSpider;

private:
    TDialogGlobals mGlobals;
};
