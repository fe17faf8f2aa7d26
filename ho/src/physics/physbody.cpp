/*
 * Gives each body its root sprite and turns a physics body's place and angle into a sprite's
 * matrix.
 */
#include "physics/physbody.h"

#include "core/math/mat3.h"
#include "core/sprite/sprite.h"
#include "physics/physparts.h"

TPhysBody::TPhysBody() : mSprite(TSprite::Create(0)) {}

TPhysBody::~TPhysBody() = default;

void TPhysBody::AddSprite(boost::shared_ptr<TSprite> sprite) {
    mSprite->AddChild(sprite);
}

void TPhysBody::PlaceSprite(TSprite& sprite, b2Body const* body) {
    TDrawSpec spec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0);
    spec.mCenter = sprite.mDrawSpec.mCenter;
    spec.mFlags = sprite.mDrawSpec.mFlags;
    spec.mMatrix = TMat3::GetRotation(-TPhysParts::GetAngle(body));
    TVec2 const position = TPhysParts::GetPosition(body);
    // Set after the rotation, whose assignment replaces the whole matrix. The world point (2, 3)
    // becomes (20, -30).
    spec.mMatrix[2] = TVec3(10.0f * position.x, -10.0f * position.y, 1.0f);
    sprite.mDrawSpec = spec;
}
