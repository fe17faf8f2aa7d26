// A plane of the shooting gallery: three pictures by kind, costing two points, drawn mirrored
// while it flies left; a hit one falls more slowly than a duck and spins at 10 radians per
// second.
#pragma once

#include "puzzles/gallery/poletarget.h"

class TPlane : public TPoleTarget {
public:
    TPlane();
};
