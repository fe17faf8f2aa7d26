// One wire piece of the light-zone grid: its kind (which of its four sides carry a wire end,
// its ports), its rotation in quarter turns and the quarter turn running at 10 radians per
// second. While it turns it has no ports, so it drops out of its circuit until the turn ends.
// Ports by direction: 0 right, 1 down, 2 left, 3 up; rotation r moves base port d to
// (d + r) mod 4, a clockwise turn on the screen. Rotation 4 is a full turn and acts as 0.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>

#include "core/math/point.h"

class TCellLight;
class TPole;
class TSprite;

class TCell {
public:
    static constexpr int kTypes = 6;  // 0 empty, 1 corner, 2 T, 3 straight, 4 cross, 5 end piece
    static constexpr float kTurnSpeed = 10.0f;

    // The cell of a grid (null for a cell on its own): its pictures come from the grid.
    explicit TCell(TPole* grid = nullptr);
    ~TCell();
    TCell(TCell const&) = delete;
    TCell& operator=(TCell const&) = delete;

    // The kind's picture and ports (a type outside 1-5 has neither), the rotation's ports and
    // angle. An empty cell hides its light.
    void SetType(unsigned type, unsigned rotation);
    // Starts a quarter turn with the zap; backward turns start from rotation 1 or 3 only.
    void Rotate(bool forward);
    // -1 while turning, else the rotation.
    int GetRotation() const;
    // False while turning or without a picture; else whether the point (in the grid's space)
    // lies on the picture's rectangle, turning the piece forward when rotate is set.
    bool OnMouseDown(TPoint const& point, bool rotate);
    // Moves a running turn on (ending it once the angle passes its target), then the light.
    void Update(float seconds);
    // The picture turned to the angle, its place kept.
    void ApplyChanges();
    // Lit or not: the light shown or hidden.
    void TurnOn(bool on);

    // The angle of a rotation: 0, 1.57, 3.14, 4.71 and 0 for the full turn.
    static float AngleOf(unsigned rotation);
    // Base port d of a kind.
    static bool BasePort(unsigned type, int d);

    unsigned GetType() const { return mType; }
    unsigned GetStoredRotation() const { return mRotation; }
    bool HasPort(int d) const { return mPorts[d]; }
    bool IsTurning() const { return mTurning; }
    bool IsLit() const { return mLit; }
    float GetAngle() const { return mAngle; }
    TCellLight& GetLight() const { return *mLight; }
    boost::shared_ptr<TSprite> const& GetSprite() const { return mSprite; }

private:
    void DerivePorts();

    boost::shared_ptr<TSprite> mSprite;
    unsigned mRotation = 0;
    unsigned mType = 0;
    bool mBasePorts[4] = {false, false, false, false};
    bool mPorts[4] = {false, false, false, false};
    float mAngle = 0.0f;
    float mTurnSpeed = kTurnSpeed;
    float mTargetAngle = 0.0f;
    unsigned mTargetRotation = 0;
    bool mTurning = false;
    bool mForward = true;
    bool mChanged = true;
    bool mLit = false;
    TPole* mGrid;
    std::unique_ptr<TCellLight> mLight;
};
