// "Credits": the scrolling credits screen. The string-table text "CREDITS_TEXT" moves up over
// a background picture, the studio's logo riding above it, between a top and a bottom frame
// picture, under a black cover that fades. A press or "CloseMe" fades to black and then asks
// the dialog script to close the window. The cut-scene's credits task makes it directly
// (TCredits(true)), adopts it, calls CInit and is told when the window goes.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <functional>

#include "core/window/window.h"
#include "frontend/dialogglobals.h"

class TSprite;
class TTextGraphic;

TWindow* TCreditsDynamicCreate();

class TCredits : public TWindow {
    VELMORA_IDENTITY_WITH_FACTORY(TCredits, TWindow)

public:
    static constexpr float kScrollSpeed = 0.015f;  // of the whole travel per second
    static constexpr float kFadeSpeed = 2.5f;      // cover alpha per second

    explicit TCredits(bool fromTask = false);
    ~TCredits() override;

    void Init(TWindowStyle& style) override;
    // For the window made by the credits task: full-screen size, then as Init.
    void CInit();
    void Draw() override;
    void PostDraw() override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;

    // The Lua functions "ChangeCreditsAlpha" and "CloseMe".
    void ChangeAlpha(float alpha);
    void CloseMe();
    void SetAlpha(float alpha);

    // What the credits task is told when the window goes (its NotifyFinish).
    void SetFinishNotice(std::function<void()> notice) { mFinishNotice = std::move(notice); }

    boost::shared_ptr<TSprite> mBackground;
    boost::shared_ptr<TSprite> mFrame;
    boost::shared_ptr<TSprite> mCover;
    boost::shared_ptr<TSprite> mLogo;
    TTextGraphic* mText = nullptr;
    int32_t mTextWidth = 1024;
    int32_t mTextHeight = 1500;
    float mTextX = 0.0f;
    float mTextY = 768.0f;
    float mProgress = 0.0f;
    float mTravel = 2300.0f;
    float mTargetAlpha = 0.0f;
    float mCoverAlpha = 1.0f;
    bool mFading = true;
    bool mCloseWhenFaded = false;
    uint32_t mLastTime = 0;
    bool mFromTask = false;

private:
    // Black at last: the window made by name asks its dialog to close; the cut-scene's goes.
    void FinishClosing();
    std::function<void()> mFinishNotice;
    TDialogGlobals mGlobals;
};
