// "PauseMenu": the body of the in-game pause dialog (scripts/pause.lua). It slides down from
// 142 pixels below its place while its parent picture fades in, then fades in the pause bar
// (the picture "poloska pausi" beside it); it offers the effects and music volumes on two
// sliders and the full-screen and mute switches, can be dragged by its title area, and on
// Escape (which keeps the volumes set, as "Resume" does), "CloseMe" or "Close_<name>" fades the
// bar out, slides back and, once gone, resumes the game's sounds and ambience and closes.
// Pausing them is the script's "PauseAllSound".
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "core/window/window.h"
#include "frontend/dialogglobals.h"

class TImage;
class TSlider;
class TSprite;

TWindow* TPauseMenuDynamicCreate();

class TPauseMenu : public TWindow {
    VELMORA_IDENTITY_WITH_FACTORY(TPauseMenu, TWindow)

public:
    static char const* const kPauseBarName;  // "poloska pausi"
    static constexpr int kSlideHeight = 142;
    static constexpr float kSpeed = 4.0f;  // slide and bar fade, per second

    TPauseMenu();
    ~TPauseMenu() override;

    void Init(TWindowStyle& style) override;
    void PostChildrenInit(TWindowStyle& style) override;
    void Draw() override;
    bool OnMessage(TMessage* message) override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseLeave() override;
    bool OnKeyDown(char key, unsigned modifiers) override;

    // The Lua functions "ChangeOptionsAlpha", "CloseMe" (and "Close_<name>"), "SaveVolumes",
    // and "ToggleFullScreen" for the dialog's full-screen switch (the settings' switch: 0 done,
    // 1 full screen failed, 2 window failed).
    void ChangeAlpha(float alpha);
    void CloseMe();
    void SaveVolumes();
    int ToggleFullScreen();

    // The pause bar's alpha, on the bar and every text and picture below it.
    void SetPauseAlpha(float alpha);

    boost::shared_ptr<TSprite> mBackground;
    float mTargetAlpha = 1.0f;
    float mAlpha = 0.0f;
    bool mFading = true;
    bool mCloseWhenFaded = false;
    bool mCloseSent = false;  // the sounds resumed and "CloseWindow()" went out, once
    uint32_t mLastTime = 0;
    bool mCaptured = false;
    TPoint mPressPoint;
    TImage* mParentImage = nullptr;
    TImage* mPauseBar = nullptr;
    bool mBarFadingIn = false;
    bool mBarFadingOut = false;
    float mBarAlpha = 0.0f;
    float mMusicTarget = 0.0f;
    float mMusicVolume = 0.0f;
    bool mMusicGliding = false;

private:
    void SlideStep(float dt);
    void BarStep(float dt);
    void MusicStep(float dt);
    void Finish();
    TDialogGlobals mGlobals;
};
