/*
 * Turns elapsed time into flashes of a sprite. Animate advances a phase from 0 to 1 per period and
 * hands over to Process, which compares it with the strike table. mNextStrike names the strike
 * still to come, so a wrap must reset it along with the phase.
 */
#include "effects/lightning_simple.h"

#include <utility>

#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "soundsystem/soundsystem.h"

// The phase wraps at 1, so 1.1 is never passed and just keeps mNextStrike inside the table.
float const TLightning_simple::kStrikePhases[kStrikeCount] = {0.0f, 0.1f, 0.3f, 0.4f, 0.6f, 0.8f, 0.9f, 1.1f};

TLightning_simple::TLightning_simple(boost::shared_ptr<TSprite> sprite, float period)
    : mSprite(std::move(sprite)),
      mAlpha(&mSprite->mDrawSpec.mAlpha),
      mPeriod(period),
      mFlashPhases(period > 0.0f ? mFlashLength / period : 0.0f) {
    mSprite->mDrawSpec.mBlendMode = TRenderer::kBlendAdditiveAlpha;
}

TLightning_simple::~TLightning_simple() {
    NotifyPapa();
}

bool TLightning_simple::Animate() {
    if (!mRepeat) return false;
    float dt;
    if (!mSteps.Step(*this, &dt)) return true;
    // A period of 0 wraps on every real step.
    mPhase = mPeriod > 0.0f ? mPhase + dt / mPeriod : 1.0f;
    if (mPhase >= 1.0f) {
        mPhase = 0.0f;
        mNextStrike = 1;
    }
    Process();
    return true;
}

void TLightning_simple::Process() {
    if (mNextStrike < kStrikeCount && mPhase > kStrikePhases[mNextStrike]) {
        PlayThunder();
        mLit = true;
        *mAlpha = 1.0f;
        ++mNextStrike;
    }
    // At a period of 4 s a flash spans 0.05, so the strike at 0.1 ends past 0.15.
    if (mLit && mPhase > kStrikePhases[mNextStrike - 1] + mFlashPhases) {
        mLit = false;
        *mAlpha = 0.0f;
    }
}

void TLightning_simple::PlayThunder() {
    // As a named effect: at its volume in "sound.xml" and the player's effects level, with the
    // music lowered under it.
    if (TSoundSystem* sounds = TSoundSystem::PeekInstance()) sounds->PlaySoundA("thunder", false);
}
