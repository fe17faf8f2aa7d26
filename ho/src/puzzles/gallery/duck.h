// A duck of the shooting gallery: blue, green or red by kind, worth a point, drawn mirrored
// while it swims left; a hit one tumbles down at 30 radians per second.
#pragma once

#include "puzzles/gallery/poletarget.h"

class TDuck : public TPoleTarget {
public:
    TDuck();
};
