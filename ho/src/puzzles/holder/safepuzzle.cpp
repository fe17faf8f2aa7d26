/*
 * Lets a turning, growing and shrinking sprite bounce around inside a window over a fixed
 * background. Each animation tick passes the window's time to Step, which asks for a redraw and
 * updates position, angle and scale. Draw then rebuilds the sprite's matrix from these three, so
 * they are the state to change, not the matrix.
 */
#include "puzzles/holder/safepuzzle.h"

#include "base/gametime.h"
#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/math/vec3.h"
#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/windowmanager.h"

VELMORA_WINDOW_FACTORY(TSafePuzzle)

namespace {

// Returns null and logs the name when there is no resource manager or no such picture.
boost::shared_ptr<TTexture> SafePuzzlePicture(str const& name) {
    TResourceManager* resources = TResourceManager::GetInstance();
    boost::shared_ptr<TTexture> picture =
        resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
    if (!picture) WriteDbg("Sample window: no picture \"%s\" in the loaded resource groups", name.c_str());
    return picture;
}

}  // namespace

TSafePuzzle::TSafePuzzle() {
    SetWindowPos(123, 170);
    SetWindowSize(600, 400);
    mBackground = TSprite::Create(0, SafePuzzlePicture("safe_puzzle_back"));
    mBackground->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mBackground->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    mSprite = TSprite::Create(0, SafePuzzlePicture("flyingsausage"));
}

TSafePuzzle::~TSafePuzzle() = default;

bool TSafePuzzle::OnTaskAnimate() {
    Step(WindowTime(this));
    return true;
}

void TSafePuzzle::Step(uint32_t now) {
    TWindowManager::InvalidateCurrentScreen();
    // The first tick only takes the time: the animation clock does not start at 0, and the
    // time since 0 would throw the sprite far out of the window.
    float const seconds = mTicked ? static_cast<float>(now - mLastTick) / 1000.0f : 0.0f;
    mLastTick = now;
    mTicked = true;

    float const s = mScale;
    // The margin grows with the scale, so a larger sprite turns back earlier. A velocity is
    // reversed only when it points outwards; otherwise a sprite still past the edge on the next
    // tick would be sent out again.
    bool const beyondX = mPosition.x > kWidth - kReach * s || mPosition.x < kReach * s;
    if (mPosition.x > kWidth - kReach * s && mVelocity.x > 0.0f) mVelocity.x = -mVelocity.x;
    if (mPosition.x < kReach * s && mVelocity.x < 0.0f) mVelocity.x = -mVelocity.x;
    if (beyondX) mTurningSpeed = -mTurningSpeed;

    bool const beyondY = mPosition.y > kHeight - kReach * s || mPosition.y < kReach * s;
    if (mPosition.y > kHeight - kReach * s && mVelocity.y > 0.0f) mVelocity.y = -mVelocity.y;
    if (mPosition.y < kReach * s && mVelocity.y < 0.0f) mVelocity.y = -mVelocity.y;
    if (beyondY) mTurningSpeed = -mTurningSpeed;

    // Takes off about one full turn to keep the angle small: 6.30 becomes 0.02, which looks almost
    // the same.
    if (mAngle > 6.28f) mAngle -= 6.28f;
    if (mAngle < -6.28f) mAngle += 6.28f;
    if (s < 0.0f || s > 0.5f) mScaleSpeed = -mScaleSpeed;

    // Movement comes last, so the edge tests above see the previous tick's position and scale.
    mPosition += mVelocity * seconds;
    mAngle += mTurningSpeed * seconds;
    mScale += mScaleSpeed * seconds;
}

void TSafePuzzle::Draw() {
    TBegin2d scope;
    mBackground->Draw(TDrawSpec(TVec2(), 1.0f, 1.0f, 0), -1);
    // Turned by the angle and scaled on the rotation part only, then placed.
    TMat3 spec = TMat3::GetRotation(mAngle);
    spec.Scale(mScale);
    spec[2] = TVec3(mPosition.x, mPosition.y, 1.0f);
    mSprite->mDrawSpec.mMatrix = spec;
    mSprite->Draw(TDrawSpec(TVec2(), 1.0f, 1.0f, 0), -1);
}
