// One number drum of the chest's lock: ten faces under one sprite at the drum's place, one
// shown at a time. A click on the shown face turns the drum to the next digit (9 wraps to 0).
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/math/point.h"
#include "core/math/vec2.h"

class TSprite;
struct TSector;

class TBaraban {
public:
    static constexpr int kFaces = 10;

    // The drum number (1 to 3) names its faces; the place is the faces' top-left corner.
    TBaraban(int drum, TVec2 position);
    ~TBaraban();
    TBaraban(TBaraban const&) = delete;
    TBaraban& operator=(TBaraban const&) = delete;

    // Shows the face of the number; a number above 9 is kept without touching the faces.
    void SetNum(int number);
    int GetNum() const { return mNumber; }
    // True when the field point hits the shown face.
    bool OnMouseDown(TPoint const& point);
    // The turn's sound, then the next digit.
    void Turn();

    boost::shared_ptr<TSprite> const& GetSprite() const { return mSprite; }
    TSector* GetFace(int digit) const { return mFaces[digit]; }
    TVec2 GetPosition() const { return mPosition; }

private:
    int mNumber = 0;
    TVec2 mPosition;
    boost::shared_ptr<TSprite> mSprite;
    TSector* mFaces[kFaces] = {};
};
