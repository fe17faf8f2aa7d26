// The glass case and the prize bin: one static body of boxes. The two guides share the
// machine's collision group, so the machine's parts pass through them and nothing else does.
#pragma once

#include "core/math/vec2.h"
#include "physics/physbody.h"

class b2Body;
class b2Fixture;

class TWalls : public TPhysBody {
public:
    static constexpr int kGroup = 999;
    // The boxes in order: chute's left wall, bin's left wall, bin's floor, right wall, left
    // guide, right guide.
    static constexpr int kShapeCount = 6;

    void Create() override;
    void Destroy() override {}
    void UpdateSprite() override {}
    void Update(float) override {}

    void SetPosition(TVec2 const& position) { mPosition = position; }
    b2Body* GetBody() const { return mBody; }
    b2Fixture* GetShape(int index) const { return mShapes[index]; }

private:
    TVec2 mPosition;
    b2Body* mBody = nullptr;
    b2Fixture* mShapes[kShapeCount] = {};
};
