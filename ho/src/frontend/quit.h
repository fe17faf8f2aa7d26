// "Quit": the body of the quit-confirmation dialog. It fades in, fades to whatever alpha the
// script asks for, fades out and closes on "CloseMe", and ends the program at once on
// "CloseEverything" by posting the engine's quit message; the normal shutdown follows.
// Escape answers "no": the dialog fades out and closes, as on "CloseMe". The dialog's buttons
// and their actions are the script's (scripts/quit.lua).
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "core/window/window.h"
#include "frontend/dialogglobals.h"

class TImage;
class TSprite;

TWindow* TQuitDynamicCreate();

class TQuit : public TWindow {
    VELMORA_IDENTITY_WITH_FACTORY(TQuit, TWindow)

public:
    // The background picture, a file of the assets.
    static char const* const kBackground;      // "images/gui/menu/menu_2"
    static constexpr float kFadeSpeed = 2.5f;  // alpha per second

    TQuit();
    ~TQuit() override;

    void Init(TWindowStyle& style) override;
    void PostChildrenInit(TWindowStyle& style) override;
    void Draw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseLeave() override;
    bool OnKeyDown(char key, unsigned modifiers) override;

    // The Lua functions "ChangeQuitAlpha", "CloseMe" and "CloseEverything".
    void ChangeAlpha(float alpha);
    void CloseMe();
    void CloseEverything();

    // The alpha of the body, its background, its texts and pictures and its parent picture.
    void SetAlpha(float alpha);

    boost::shared_ptr<TSprite> mBackground;
    float mTargetAlpha = 1.0f;
    float mAlpha = 0.0f;
    bool mFading = true;
    bool mCloseWhenFaded = false;
    bool mCloseSent = false;  // "CloseWindow()" went out; a second "CloseMe" changes nothing
    uint32_t mLastTime = 0;
    bool mCaptured = false;
    TPoint mPressPoint;
    TImage* mParentImage = nullptr;

private:
    TDialogGlobals mGlobals;
};
