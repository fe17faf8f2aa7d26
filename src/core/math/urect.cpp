/*
 * Stores the four edges as given, unordered ones included.
 */
#include "core/math/urect.h"

TURect::TURect(uint32_t l, uint32_t t, uint32_t r, uint32_t b) : left(l), top(t), right(r), bottom(b) {
    Check();
}
