/*
 * Holds no running code; the build stops if TPoint changes size.
 */
#include "core/math/point.h"

static_assert(sizeof(TPoint) == 8, "a point is two 32-bit words");
