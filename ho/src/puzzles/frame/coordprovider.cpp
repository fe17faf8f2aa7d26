/*
 * Turns pointer drags into two knob angles and redraws each knob from its angle. A press that hits
 * a knob stores the gap between knob angle and pointer angle; each move adds that gap to the
 * pointer's new angle, limits the sum and stores it, until the release clears both drag flags.
 * GetCoord and SetCoord convert the same two angles to and from degrees, and OnSoundControl
 * compares them with their values at the last click.
 */
#include "puzzles/frame/coordprovider.h"

#include <algorithm>
#include <cmath>

#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/math/vec3.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "soundsystem/soundsystem.h"

namespace {

boost::shared_ptr<TTexture> KnobPicture(char const* name) {
    TResourceManager* resources = TResourceManager::GetInstance();
    boost::shared_ptr<TTexture> picture =
        resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
    if (!picture) WriteDbg("Telescope knobs: no picture \"%s\" in the loaded resource groups", name);
    return picture;
}

// A sprite drawn centred on its place.
boost::shared_ptr<TSprite> KnobSprite(int layer, boost::shared_ptr<TTexture> picture, TVec2 const& place) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(layer, std::move(picture));
    sprite->mDrawSpec.mMatrix[2] = TVec3(place.x, place.y, 1.0f);
    return sprite;
}

}  // namespace

TCoordProvider::TCoordProvider(TVec2) {
    mPlaySound = [](str const& id) {
        if (TSoundSystem* sounds = TSoundSystem::GetInstance()) sounds->PlaySoundA(id, false);
    };
    boost::shared_ptr<TTexture> const left = KnobPicture("telescope.reg1.png");
    boost::shared_ptr<TTexture> const right = KnobPicture("telescope.reg2.png");
    boost::shared_ptr<TTexture> const cover = KnobPicture("telescope.reg_cover.png");
    // Both knobs are placed by the size of the right one's picture.
    float const w = right ? static_cast<float>(right->GetWidth()) : 0.0f;
    float const h = right ? static_cast<float>(right->GetHeight()) : 0.0f;
    // With a 100 x 80 picture the left centre is (228, 316); without a picture both sizes are 0
    // and it falls on the corner (178, 276).
    mLeftCentre = TVec2(178.0f + w / 2.0f, 276.0f + h / 2.0f);
    mRightCentre = TVec2(316.0f + w / 2.0f, 276.0f + h / 2.0f);

    mRoot = TSprite::Create(0);
    mLeftKnob = KnobSprite(0, left, mLeftCentre);
    mRightKnob = KnobSprite(0, right, mRightCentre);
    mLeftCover = KnobSprite(1, cover, mLeftCentre);
    mRightCover = KnobSprite(1, cover, mRightCentre);
    for (auto const& sprite : {mLeftKnob, mRightKnob, mLeftCover, mRightCover}) mRoot->AddChild(sprite);
    // SetAngle keeps the place already in the draw spec, so KnobSprite must have written it first.
    SetAngle(mLeftKnob->mDrawSpec, mLeftAngle);
    SetAngle(mRightKnob->mDrawSpec, mRightAngle);
}

TCoordProvider::~TCoordProvider() {
    // A caller may still hold the root through GetRoot(), so the knobs and covers are detached
    // from it here.
    if (mRoot) mRoot->RemoveChildren();
}

TVec2 TCoordProvider::GetCoord() {
    mCoord = TVec2(mRightAngle * 180.0f / kPi, mLeftAngle * 180.0f / kPi);
    return mCoord;
}

void TCoordProvider::SetCoord(TVec2 coordinate) {
    // The sound angles are left alone, so a jump of more than 0.1 radian clicks at the next
    // OnSoundControl.
    mLeftAngle = coordinate.y * kPi / 180.0f;
    mRightAngle = coordinate.x * kPi / 180.0f;
    SetAngle(mLeftKnob->mDrawSpec, mLeftAngle);
    SetAngle(mRightKnob->mDrawSpec, mRightAngle);
}

float TCoordProvider::PointerAngle(TVec2 const& point, TVec2 const& centre, float fallback) {
    TVec2 const d = point - centre;
    float const length = std::sqrt(d.x * d.x + d.y * d.y);
    if (!(length > 0.0f)) return fallback;
    // The clamp keeps a rounding error from taking the quotient past 1, where acos gives no
    // number. As acos covers just half a circle, the sign of d.y picks the half: a pointer
    // straight above the centre gives 1.57 and becomes 6.28 - 1.57 = 4.71.
    float const a = std::acos(std::clamp(d.x / length, -1.0f, 1.0f));
    return d.y >= 0.0f ? a : kTwoPi - a;
}

float TCoordProvider::RecalculateDelta(TPoint point, TPoint centre, float angle) {
    TVec2 const p(static_cast<float>(point.x), static_cast<float>(point.y));
    TVec2 const c(static_cast<float>(centre.x), static_cast<float>(centre.y));
    // On the centre the pointer keeps the knob where it is.
    return angle - PointerAngle(p, c, angle);
}

void TCoordProvider::SetAngle(TDrawSpec& spec, float angle) {
    // The place is saved because resetting the spec wipes it. The reset also drops the previous
    // turn, so the angle is absolute and repeated calls do not add up.
    TVec3 const place = spec.mMatrix[2];
    spec = TDrawSpec();
    spec.mMatrix.Rotate(angle + kPi);
    spec.mMatrix[2] = place;
}

bool TCoordProvider::OnMouseDown(TPoint const& point) {
    struct TKnob {
        boost::shared_ptr<TSprite> const& sprite;
        TVec2 centre;
        float angle;
        bool left;
    };
    for (TKnob const& knob : {TKnob{mLeftKnob, mLeftCentre, mLeftAngle, true},
                              TKnob{mRightKnob, mRightCentre, mRightAngle, false}}) {
        if (!knob.sprite->mTexture || !knob.sprite->HitTest(point, TDrawSpec(), 10, -1)) continue;
        mDragLeft = knob.left;
        mDragRight = !knob.left;
        TPoint const centre(static_cast<int>(knob.centre.x), static_cast<int>(knob.centre.y));
        mGrabOffset = RecalculateDelta(point, centre, knob.angle);
        return true;
    }
    return false;
}

void TCoordProvider::Turn(TPoint const& point, float& angle, TVec2 const& centre,
                          boost::shared_ptr<TSprite> const& knob) {
    TVec2 const p(static_cast<float>(point.x), static_cast<float>(point.y));
    // The pointer on the centre gives no direction: the knob stays.
    TVec2 const d = p - centre;
    if (d.x == 0.0f && d.y == 0.0f) return;
    float turned = PointerAngle(p, centre, angle) + mGrabOffset;
    // The pointer's angle jumps between 0 and 6.28 on the +x side. With an offset of 2.64, a
    // pointer going from 0.5 to 6.0 gives 8.64, which wraps to 2.36, a small turn back from 3.14.
    if (turned < 0.0f) turned += kTwoPi;
    if (turned > kTwoPi) turned -= kTwoPi;
    TPoint const c(static_cast<int>(centre.x), static_cast<int>(centre.y));
    if (turned > kHighest) {
        turned = kHighest;
        // Taking a new offset at the stop discards the overshoot. With offset 3.5 and the pointer
        // at 1.5 the sum 5.0 is cut to 4.71 and the offset becomes 3.21; back at 1.4 the knob
        // reads 4.61, where the old offset would still hold it at the stop.
        mGrabOffset = RecalculateDelta(point, c, turned);
    } else if (turned < kLowest) {
        turned = kLowest;
        mGrabOffset = RecalculateDelta(point, c, turned);
    }
    angle = turned;
    SetAngle(knob->mDrawSpec, angle);
}

bool TCoordProvider::OnMouseMove(TPoint const& point) {
    if (mDragLeft)
        Turn(point, mLeftAngle, mLeftCentre, mLeftKnob);
    else if (mDragRight)
        Turn(point, mRightAngle, mRightCentre, mRightKnob);
    return false;
}

bool TCoordProvider::OnMouseUp(TPoint const&) {
    mDragLeft = false;
    mDragRight = false;
    return false;
}

bool TCoordProvider::OnSoundControl(float) {
    // The distance is measured from the last click, not the last tick, so slow turning clicks too.
    // Both references move together, so one click serves both knobs.
    if (std::fabs(mLeftAngle - mLeftSoundAngle) > kSoundStep ||
        std::fabs(mRightAngle - mRightSoundAngle) > kSoundStep) {
        mLeftSoundAngle = mLeftAngle;
        mRightSoundAngle = mRightAngle;
        if (mPlaySound) mPlaySound("telescopeV");
    }
    return true;
}
