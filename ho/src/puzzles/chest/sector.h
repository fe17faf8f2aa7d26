// One digit face of a chest drum: the picture "puzzle.<drum>_<digit>.jpg" placed by its top-left
// corner at the drum's place.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/math/vec2.h"

class TSprite;

struct TSector {
    TSector(int drum, int digit);

    boost::shared_ptr<TSprite> mSprite;
    TVec2 mPosition;
};
