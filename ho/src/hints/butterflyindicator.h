// The hint button's recharge bar: fills from empty in 40 seconds (growing opaque as it goes),
// then makes the button active; drains in a third of a second when a hint is given, then
// fills again. Its caption, the string table's "HINT_text", gives a hint when clicked and is
// drawn again whenever the platform rebuilds its textures.
#pragma once

#include <boost/shared_ptr.hpp>

#include "base/texturerefreshlistenerinterface.h"
#include "core/math/point.h"

class THintSystem;
class TButterflyButton;
class TSprite;
class TTextureRefreshTask;

class TButterflyIndicator : public TTextureRefreshListenerInterface {
public:
    static constexpr float kChargeSeconds = 40.0f;

    TButterflyIndicator(THintSystem* hints, TButterflyButton* button);
    ~TButterflyIndicator() override;
    TButterflyIndicator(TButterflyIndicator const&) = delete;
    TButterflyIndicator& operator=(TButterflyIndicator const&) = delete;

    void Update(float dt);
    // Whether a click on the caption gave a hint.
    bool OnMouseDown(TPoint const& point);
    // A hint was given: the bar empties, then fills again.
    void StartDraining();
    // Draws the caption from the string table's "HINT_text".
    void RefreshTexture();
    void RefreshTextures() override { RefreshTexture(); }

    boost::shared_ptr<TSprite> mRoot;
    THintSystem* mHintSystem;
    boost::shared_ptr<TSprite> mBar;
    boost::shared_ptr<TSprite> mCaption;
    float mCharge = 0.0f;  // in pixels of the bar's width
    float mChargeSpeed = 0.0f;
    float mDrainSpeed = 0.0f;
    float mFull = 0.0f;
    float mHeight = 0.0f;
    float mBarAlpha = 0.0f;
    bool mCharging = true;
    bool mDraining = false;
    bool mCharged = false;
    bool mDirty = true;
    TButterflyButton* mButton;
    TTextureRefreshTask* mRefreshTask;
};
