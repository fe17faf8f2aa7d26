/*
 * Builds a small sprite tree at a target point and runs it as a timed task whose window part
 * listens for clicks. The constructor lays the sprites out from the direction's placement. Animate
 * then moves three flags from fading in to showing to fading out, and reports the end by returning
 * false. A click only switches those flags, so the fading itself stays with Animate, and Draw puts
 * the resulting alpha on the root.
 */
#include "hints/hintobjectuse.h"

#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/math/mat3.h"
#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"

namespace {

// Gives an empty pointer when there is no resource manager, so the sprites can still be created
// without a picture.
boost::shared_ptr<TTexture> HintObjectUseTexture(str const& name) {
    TResourceManager* resources = TResourceManager::PeekInstance();
    return resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
}

struct THintObjectUsePlacement {
    TVec2 cell;
    float rotation;
    TVec2 bob;  // the unit step of the bobbing
};

// The cell lies on the side the arrow points away from, with y growing downwards: kRight puts it
// at (-160, 0), turns the arrow by -pi/2 and bobs along (1, 0). The unturned image points down,
// hence rotation 0 in the default case.
THintObjectUsePlacement HintObjectUsePlacementFor(int direction) {
    float const pi = 3.14159265f;
    float const d = THintObjectUse::kCellDistance;
    switch (direction) {
        case THintObjectUse::kRight:
            return {TVec2(-d, 0.0f), -pi / 2.0f, TVec2(1.0f, 0.0f)};
        case THintObjectUse::kLeft:
            return {TVec2(d, 0.0f), pi / 2.0f, TVec2(-1.0f, 0.0f)};
        case THintObjectUse::kUp:
            return {TVec2(0.0f, d), pi, TVec2(0.0f, -1.0f)};
        default:
            return {TVec2(0.0f, -d), 0.0f, TVec2(0.0f, 1.0f)};
    }
}

}  // namespace

int THintObjectUse::DirectionFor(str const& direction) {
    if (direction == str("right")) return kRight;
    if (direction == str("left")) return kLeft;
    if (direction == str("up")) return kUp;
    return kDown;
}

THintObjectUse::THintObjectUse(str item, str direction, TVec2 point, unsigned int showTime, TWindow* parent)
    : mShowTime(showTime), mTarget(point), mDirection(DirectionFor(direction)) {
    SetWindowPos(0, 0);
    SetWindowSize(1024, 768);
    TWindowManager* windows = TWindowManager::GetInstance();
    if (!parent && windows) parent = windows->GetTopModalWindow();
    // With neither a given parent nor a modal window the object stays outside the window tree, and
    // the sprites are still built.
    if (parent) parent->AdoptChild(this, true);

    THintObjectUsePlacement const placement = HintObjectUsePlacementFor(mDirection);
    mRoot = TSprite::Create(0);
    // The root carries the target point, so the cell and the arrow are placed relative to it.
    mRoot->mDrawSpec.mMatrix[2] = TVec3(point.x, point.y, 1.0f);

    mCell = TSprite::Create(0, HintObjectUseTexture("pickupwindow.cell"));
    mCell->mDrawSpec.mMatrix[2] = TVec3(placement.cell.x, placement.cell.y, 1.0f);
    boost::shared_ptr<TTexture> const itemTexture = HintObjectUseTexture(item);
    // Without the item's picture the cell and the arrow still point the way.
    if (!itemTexture) WriteDbg("HintObjectUse: no loaded resource group holds the item \"%s\"", item.c_str());
    mItem = TSprite::Create(0, itemTexture);
    mCell->AddChild(mItem);
    mRoot->AddChild(mCell);

    mArrow = TSprite::Create(0, HintObjectUseTexture("tips_arrow"));
    // The tip is made the sprite's centre, so the rotation turns the image about its tip whatever
    // the direction.
    mArrow->mDrawSpec.mCenter = TVec2(kArrowTipX, kArrowTipY);
    mArrow->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    mArrow->mDrawSpec.mMatrix.Rotate(placement.rotation);
    mRoot->AddChild(mArrow);
}

THintObjectUse::~THintObjectUse() {
    if (TWindow* parent = GetParent()) parent->OrphanChild(this);
    NotifyPapa();
}

bool THintObjectUse::Animate() {
    TWindowManager::InvalidateCurrentScreen();
    uint32_t const now = GetTaskTime();
    // The first call only records the time, so a wait between construction and the first tick does
    // not become one large step.
    if (!mStarted) {
        mStartTime = now;
        mPreviousTime = now;
        mStarted = true;
        return true;
    }
    uint32_t const delta = now - mPreviousTime;
    float const dt = static_cast<float>(delta) / 1000.0f;
    mPreviousTime = now;
    ArrowAnimation(dt);
    if (mFadingIn) {
        // Three units a second make the fade last a third of a second: steps of 100 ms give 0.3,
        // 0.6, 0.9, then 1.2, which is clamped to 1.
        mAlpha += 3.0f * dt;
        if (mAlpha >= 1.0f) {
            mAlpha = 1.0f;
            mFadingIn = false;
            mShowing = true;
        }
    } else if (mShowing) {
        // Only time after the fade-in counts, in milliseconds. The comparison is strict: a show
        // time of 1000 with steps of 100 ends on the eleventh.
        mShown += delta;
        if (mShown > mShowTime) {
            mShowing = false;
            mFadingOut = true;
        }
    } else if (mFadingOut) {
        mAlpha -= 3.0f * dt;
        if (mAlpha <= 0.0f) {
            mAlpha = 0.0f;
            return false;
        }
    }
    return true;
}

void THintObjectUse::ArrowAnimation(float dt) {
    mBobPhase += 3.0f * dt;
    if (mBobPhase >= 1.0f) {
        mBobPhase = 0.0f;
        mBobOutward = !mBobOutward;
    }
    // At phase 0.4 the offset is 10 on the way out and 15 on the way back. Both formulas give the
    // full amplitude at the outer turn, so the change of direction makes no jump.
    float const offset = mBobOutward ? kBobAmplitude * mBobPhase : kBobAmplitude * (1.0f - mBobPhase);
    TVec2 const bob = HintObjectUsePlacementFor(mDirection).bob;
    // Only the translation is replaced; the rotation set in the constructor must stay in the
    // matrix.
    mArrow->mDrawSpec.mMatrix[2] = TVec3(bob.x * offset, bob.y * offset, 1.0f);
}

void THintObjectUse::Draw() {
    TBegin2d block;
    mRoot->mDrawSpec.mAlpha = mAlpha;
    mRoot->Draw(TDrawSpec(), -1);
}

bool THintObjectUse::OnMouseDown(TPoint const&) {
    // Clicks during either fade change nothing.
    if (mShowing) {
        mShowing = false;
        mFadingOut = true;
    }
    return false;
}
