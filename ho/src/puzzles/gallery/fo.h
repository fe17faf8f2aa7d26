// The base of the shooting gallery's targets: the gallery keeps one list of them, advances each
// by the elapsed seconds, hit-tests them in list order and asks the one hit for its score.
// Coordinates are those of the 640 x 480 play field (y downwards); times are seconds.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/math/point.h"
#include "core/math/vec2.h"

class TSprite;

class TFo {
public:
    virtual ~TFo() = default;

    virtual void Update(float seconds) = 0;
    virtual bool HitTest(TPoint const&) { return false; }
    virtual bool IsAlive() { return false; }
    // No target kind reports itself active: the gallery's "all gone up" test always passes.
    virtual bool IsActive() { return false; }
    virtual void Init() {}
    virtual boost::shared_ptr<TSprite> GetSprite() { return boost::shared_ptr<TSprite>(); }
    virtual void SetPos(TVec2) {}
    virtual TVec2 GetPos() { return TVec2(); }
    virtual int GetScore() { return 0; }
    virtual void SetScore(int) {}
    virtual void GoUp() {}

    // The point of a straight path at a time: clamped to its ends. A path of no duration sits
    // at its end point.
    static TVec2 moveLinear(TVec2 const& from, TVec2 const& to, float duration, float time);
    // The point of a wave: x runs on unclamped, y swings once over the duration around the
    // start height, with half the two ends' height difference as amplitude.
    static TVec2 moveSinus(TVec2 const& from, TVec2 const& to, float duration, float time);
};
