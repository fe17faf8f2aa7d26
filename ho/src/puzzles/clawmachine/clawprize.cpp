/*
 * Holds a prize's polygons until the world calls Create, which builds the body, lets it sleep and
 * hangs the picture on it. Shapes and start pose must be set before then, as Create reads them
 * once.
 */
#include "puzzles/clawmachine/clawprize.h"

#include "core/sprite/sprite.h"
#include "physics/physparts.h"
#include "physics/physworld.h"
#include "puzzles/clawmachine/clawmachineart.h"

TClawPrize::TClawPrize(str picture, TVec2 const& centre, float density)
    : mPictureName(picture), mCentre(centre), mDensity(density) {}

void TClawPrize::SetShapes(TShape const* shapes, int count) {
    mShapeCount = count < 8 ? count : 8;
    for (int i = 0; i < mShapeCount; ++i) mShapes[i] = shapes[i];
}

TClawPrize::TShape TClawPrize::FromPixels(std::initializer_list<TVec2> pixels, TVec2 const& centre) {
    TShape shape{};
    shape.count = 0;
    for (TVec2 const& p : pixels) {
        if (shape.count == 8) break;
        // Pixels run downwards and physics upwards, so y is subtracted the other way round. With
        // the centre at (50, 40), pixel (70, 10) becomes (2, 3).
        shape.points[shape.count++] = TVec2((p.x - centre.x) / 10.0f, (centre.y - p.y) / 10.0f);
    }
    return shape;
}

void TClawPrize::Create() {
    TPhysBodyDef def = TPhysBodyDef::Dynamic(mStartPosition, mStartAngle);
    mBody = mWorld->CreateBody(def);
    for (int i = 0; i < mShapeCount; ++i) {
        mWorld->CreateShape(
            mBody,
            TPhysShapeDef::Polygon(mShapes[i].points, mShapes[i].count).Friction(5.5f).Density(mDensity));
    }
    // The mass is taken only after the loop, so that it covers all the polygons.
    TPhysParts::SetMassFromShapes(mBody);
    TPhysParts::PutToSleep(mBody);
    mPicture = TSprite::Create(0, TClawMachineArt::Texture(mPictureName));
    mPicture->mDrawSpec.mCenter = mCentre;
    mPicture->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    AddSprite(mPicture);
    UpdateSprite();
}

void TClawPrize::UpdateSprite() {
    if (mBody && mPicture) PlaceSprite(*mPicture, mBody);
}
