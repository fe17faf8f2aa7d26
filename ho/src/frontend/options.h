// "Options": the body of the options dialog (scripts/options.lua). It shows the current
// profile's effects, music and ambience levels on three sliders that change the live volumes at
// once (the music glides there), reflects the full-screen and mute switches, shows the version,
// fades in and out, and stores the levels only when the script calls "SaveVolumes";
// "RestoreVolumes" (Cancel) puts back the levels it opened with.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "core/base/str.h"
#include "core/window/window.h"
#include "frontend/dialogglobals.h"

class TImage;
class TSlider;
class TSound;
class TSprite;

TWindow* TOptionsDynamicCreate();

class TOptions : public TWindow {
    VELMORA_IDENTITY_WITH_FACTORY(TOptions, TWindow)

public:
    static constexpr float kFadeSpeed = 2.5f;  // alpha per second
    static constexpr int kLevels = 3;          // effects, music, ambience

    TOptions();
    ~TOptions() override;

    void Init(TWindowStyle& style) override;
    void PostChildrenInit(TWindowStyle& style) override;
    void Draw() override;
    bool OnMessage(TMessage* message) override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseLeave() override;

    // The Lua functions "ChangeOptionsAlpha", "CloseMe" (and "Close_<name>"),
    // "ToggleFullScreen", "SaveVolumes", "RestoreVolumes".
    void ChangeAlpha(float alpha);
    void CloseMe();
    int ToggleFullScreen();
    void SaveVolumes();
    // Cancel: the sliders and the live volumes as they were when the dialog opened.
    void RestoreVolumes();
    // The program's version, as "velmora --version" prints it (the build's project version).
    static str Version();

    // The alpha of the body, its background, its texts and pictures and its parent picture.
    void SetAlpha(float alpha);

    boost::shared_ptr<TSound> mCheckSound;
    boost::shared_ptr<TSprite> mBackground;
    float mTargetAlpha = 1.0f;
    float mAlpha = 0.0f;
    bool mFading = true;
    bool mCloseWhenFaded = false;
    bool mCloseSent = false;  // "CloseWindow()" went out; a second "CloseMe" changes nothing
    uint32_t mLastTime = 0;
    bool mCaptured = false;
    TImage* mParentImage = nullptr;
    float mMusicTarget = 0.0f;
    float mMusicVolume = 0.0f;
    bool mMusicGliding = false;
    // Effects, music and ambience as the profile held them when the dialog opened.
    float mOpeningLevels[kLevels] = {0.75f, 0.75f, 0.75f};

private:
    void RemoveChildNamed(char const* name);
    void SliderReleased(TSlider* slider);
    TDialogGlobals mGlobals;
};
