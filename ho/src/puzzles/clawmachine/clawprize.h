// A prize of the claw machine: one dynamic body of convex polygons, asleep until something
// touches it, and its picture following it. The puzzle sets the start position and angle
// before adding it to the world.
#pragma once

#include <boost/shared_ptr.hpp>
#include <initializer_list>

#include "core/base/str.h"
#include "core/math/vec2.h"
#include "physics/physbody.h"

class b2Body;
class TSprite;

class TClawPrize : public TPhysBody {
public:
    void Create() override;
    void Destroy() override {}
    void UpdateSprite() override;
    void Update(float) override {}

    void SetStart(TVec2 const& position, float angle) {
        mStartPosition = position;
        mStartAngle = angle;
    }
    b2Body* GetBody() const { return mBody; }
    boost::shared_ptr<TSprite> const& GetPicture() const { return mPicture; }
    // The polygons in physics units about the body's origin; the picture's centre is that origin.
    int GetShapeCount() const { return mShapeCount; }
    TVec2 const* GetShapePoints(int index, int* count) const {
        *count = mShapes[index].count;
        return mShapes[index].points;
    }
    TVec2 const& GetPictureCentre() const { return mCentre; }

protected:
    struct TShape {
        TVec2 points[8];
        int count;
    };
    // The picture, its centre (pixels) and the density; the polygons come with SetShapes.
    TClawPrize(str picture, TVec2 const& centre, float density);
    void SetShapes(TShape const* shapes, int count);
    // Polygon points given as pixels of the picture, in physics units.
    static TShape FromPixels(std::initializer_list<TVec2> pixels, TVec2 const& centre);

    TVec2 mStartPosition;
    float mStartAngle = 0.0f;
    b2Body* mBody = nullptr;
    boost::shared_ptr<TSprite> mPicture;

private:
    str mPictureName;
    TVec2 mCentre;
    float mDensity;
    TShape mShapes[8];
    int mShapeCount = 0;
};
