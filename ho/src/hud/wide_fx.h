// The HUD's message panel: story mode. Two black bands slide in from the top and the bottom of
// the screen and a black strip from the left while the rest of the HUD darkens; scripts show
// lines of text in the bottom band one after the other, each fading in, and the player's click
// on a fully shown line resumes the script that set it. Switching off fades the line out first,
// then slides the bands out while the HUD brightens again.
//
// Panel states: "OFF_wait", "Init", "Going_ON", "ON_wait", "Going_OFF", "DeInit".
// Text states: "NotSeen", "AlphaUP", "Seen", "AlphaDOWN"; texts move only while "ON_wait".
#pragma once

#include <boost/shared_ptr.hpp>
#include <functional>

#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/vec2.h"
#include "ui/guipart.h"

class TGui;
class TSprite;
class TTextGraphic;

class TWide_FX : public TGuiPart {
public:
    // How a click resumes the waiting script; the commander's Resume unless a test swaps it.
    using TResumeScript = std::function<void(unsigned)>;

    TWide_FX();
    ~TWide_FX() override;

    // On: slides in from off, or back in from where a slide-out has got to. Off: the shown
    // line fades out, then the bands slide out.
    void SetActive(bool on);
    // The line to show next and the id of the script its click resumes.
    void SetText(str text, unsigned scriptId);
    // True when the click resumed the waiting script (its line fully shown).
    bool OnMouseDown();
    bool OnMouseDown(TPoint const&) override { return OnMouseDown(); }
    void Update(float seconds) override;
    void Draw() override;

    // The HUD it tints (not owned).
    TGui* mGui = nullptr;
    TResumeScript mResume;

    str const& GetPanelState() const { return mPanelState; }
    str const& GetTextState() const { return mTextState; }
    str GetShownText() const;
    float GetTextAlpha() const { return mTextAlpha; }
    bool IsClickable() const { return mClickable; }
    bool IsStarted() const { return mStarted; }
    TColor const& GetHudTint() const { return mHudTint; }
    TVec2 GetTextPosition() const { return mTextPosition; }
    boost::shared_ptr<TSprite> GetTopBand() const { return mTopBand; }
    boost::shared_ptr<TSprite> GetBottomBand() const { return mBottomBand; }
    boost::shared_ptr<TSprite> GetLeftStrip() const { return mLeftStrip; }

private:
    void Init();
    void DeInit();
    void TextControl(float seconds);
    void PannelControl();
    // Empties the line: no text, alpha 0, "NotSeen", nothing pending, no click awaited.
    void ResetText();
    // Every band at its off place plus the fraction of its slide, the HUD tinted to match.
    void PlaceBands(float fraction);
    void TintHud(float k);

    TTextGraphic* mText = nullptr;  // owned
    unsigned mTextWidth = 0;
    unsigned mTextHeight = 0;
    TVec2 mTextPosition;
    float mTextAlpha = 0.0f;
    str mPendingText;
    str mTextState = "NotSeen";
    bool mTextWaiting = false;
    bool mClickable = false;
    unsigned mScriptId = 0;
    str mRequestedState;
    TColor mHudTint = TColor(1.0f, 1.0f, 1.0f, 1.0f);
    float mSlideDuration = 1.0f;
    float mSlideTime = 0.0f;
    boost::shared_ptr<TSprite> mBottomBand;
    boost::shared_ptr<TSprite> mTopBand;
    boost::shared_ptr<TSprite> mLeftStrip;
    TVec2 mTopOn, mTopOff, mBottomOn, mBottomOff, mLeftOn, mLeftOff;
    float mTopDistance = 0.0f;
    float mBottomDistance = 0.0f;
    float mLeftDistance = 0.0f;
    str mPanelState = "OFF_wait";
    bool mStarted = false;
};
