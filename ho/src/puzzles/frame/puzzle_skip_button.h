// The puzzle frame's skip button. It is usable once the puzzle allows skipping and it has
// charged for its time: while charging, an indicator picture fills up from the bottom and a
// grey label shows; once charged, a glow pulses over it and the label turns yellow. Its
// pictures and labels are made again whenever the platform asks for textures to be restored.
// The frame draws it through a holder sprite (AddToSpriteHolder), which carries the indicator,
// the glow and the labels too.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>

#include "base/texturerefreshlistenerinterface.h"
#include "core/base/str.h"
#include "core/math/point.h"
#include "ui/mybutton.h"

class TSprite;
class TTextureRefreshTask;

class TPuzzle_Skip_Button : public TMyButton, public TTextureRefreshListenerInterface {
public:
    // The glow's pulse: it stays at its starting alpha while the button charges ("Gather"),
    // then swings up to the highest alpha and on between the lowest and the highest ("Alpha").
    struct sFX_Handler {
        float mLowAlpha = 0.6f;
        float mHighAlpha = 0.9f;
        float mStartAlpha = 0.2f;
        bool mRising = true;
        float mSpeed = 0.5f;  // alpha per second
        str mState = "Gather";
    };

    TPuzzle_Skip_Button(TPoint position, bool skipAllowed, float chargeSeconds);
    ~TPuzzle_Skip_Button() override;

    // Pictures 0 and 1 "b_skip_0", picture 2 "b_skip_1", and both labels from "Skip_text".
    void RefreshTextures() override;

    // -1 when the press misses, 2 when it hits but skipping is not allowed or not charged yet;
    // otherwise the charge is spent and the answer is 1.
    int OnMouseDown(TPoint const& point);
    // Charges and pulses the glow by the seconds passed, then shows the right label.
    void UpdateTimer(float seconds);
    // Shows the lower fraction (0..1) of the indicator, which keeps its place on screen.
    void Crop(float fraction);
    // The charged label while charged, else the waiting label.
    void Text_Vis_Control();

    // The button's pictures, then the indicator, glow and labels, as children of the holder.
    void AddToSpriteHolder(boost::shared_ptr<TSprite>* holder);
    void RemoveFromSpriteHolder(boost::shared_ptr<TSprite>* holder);

    boost::shared_ptr<TSprite> mIndicator;
    boost::shared_ptr<TSprite> mGlow;
    boost::shared_ptr<TSprite> mChargedLabel;
    boost::shared_ptr<TSprite> mWaitingLabel;
    bool mCharged;
    bool mSkipAllowed;
    float mElapsed = 0.0f;
    float mChargeTime;
    sFX_Handler mGlowHandler;
    float mIndicatorBaseY = 0.0f;

private:
    void mInit_Graphic();

    std::unique_ptr<TTextureRefreshTask> mRefreshTask;
};
