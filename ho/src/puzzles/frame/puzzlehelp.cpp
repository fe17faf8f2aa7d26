/*
 * Fades a puzzle's help picture in and out. Presses and the hint button only change the state;
 * Update then moves the sprite's alpha, which is the only record of how far the fade has come. A
 * fade turned round halfway therefore goes on from the alpha it had reached.
 */
#include "puzzles/frame/puzzlehelp.h"

#include "core/math/vec3.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "hints/puzzlehintlink.h"
#include "puzzles/frame/puzzleart.h"

namespace {

boost::shared_ptr<TTexture> PuzzleHelpPicture(str const& name) {
    return TPuzzleArt::Picture("Puzzle help", name);
}

}  // namespace

TPuzzleHelp::TPuzzleHelp(str picture, TVec2 place, int layer)
    : mSprite(TSprite::Create(layer, PuzzleHelpPicture(picture))), mState("DownWait") {
    mSprite->mDrawSpec.mMatrix[2] = TVec3(place.x, place.y, 1.0f);
    mSprite->mDrawSpec.mCenter = TVec2(0, 0);
    mSprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    mSprite->mDrawSpec.mBlendMode = 0;
    // Must agree with the starting state "DownWait", in which Update leaves the alpha alone.
    mSprite->mDrawSpec.mAlpha = 0.0f;
    if (TPuzzleHintLink* hints = TPuzzleHintLink::Find()) mHintSystem = hints->SetPuzzleListener(this);
}

TPuzzleHelp::~TPuzzleHelp() {
    // Null when no link was found, or when the hint system went first and called
    // RemoveHintListener.
    if (mHintSystem) mHintSystem->ForgetPuzzleListener(this);
}

float TPuzzleHelp::GetAlpha() const {
    return mSprite->mDrawSpec.mAlpha;
}

bool TPuzzleHelp::Update(float seconds) {
    float alpha = mSprite->mDrawSpec.mAlpha;
    bool hidden = false;
    // The step comes before the clamp: one tick may overshoot, the next clamps and moves on.
    if (mState == "DownWait") {
        hidden = true;
    } else if (mState == "Down") {
        if (alpha > 0.0f) {
            alpha -= seconds;
        } else {
            alpha = 0.0f;
            mState = "DownWait";
            hidden = true;
        }
    } else if (mState == "Up") {
        // Ticks of 0.4 s give 0.4, 0.8 and 1.2; the fourth sets 1.0 and enters "UpWait".
        if (alpha >= 1.0f) {
            alpha = 1.0f;
            mState = "UpWait";
        } else {
            alpha += seconds;
        }
    }
    mSprite->mDrawSpec.mAlpha = alpha;
    return hidden;
}

void TPuzzleHelp::Pressed() {
    mState = (mState == "Down" || mState == "DownWait") ? "Up" : "Down";
}

void TPuzzleHelp::Off() {
    // After HelpActive the first Off only uses up the mark and the picture stays; the next one
    // fades it.
    if (mOpenedByHintButton) {
        mOpenedByHintButton = false;
        return;
    }
    if (mState == "Up" || mState == "UpWait") mState = "Down";
}

void TPuzzleHelp::HelpActive() {
    mOpenedByHintButton = true;
    if (mState == "Down" || mState == "DownWait") mState = "Up";
}

void TPuzzleHelp::NewPicture(str picture) {
    mSprite->SetTexture(PuzzleHelpPicture(picture));
}
