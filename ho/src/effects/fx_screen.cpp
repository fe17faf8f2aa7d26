#include "effects/fx_screen.h"

#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"

TFX_Screen::TFX_Screen() : mFader(TSprite::Create(0)), mRoot(TSprite::Create(0)) {
    SetName("FX_Screen");
    SetWindowSize(1024, 768);
    mFader->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mFader->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    mFader->mDrawSpec.mAlpha = 0.0f;
}

TFX_Screen::~TFX_Screen() = default;

void TFX_Screen::CInit() {
    // The fader's picture comes from the resource groups, and the layer's particle task with
    // the effects.
}
