/*
 * Configures the shared pole target as a duck, with its picture on layer 1.
 */
#include "puzzles/gallery/duck.h"

namespace {

TPoleTarget::TLook const kDuckLook = {
    {"puzzle_tir.blue_duck", "puzzle_tir.green_duck", "puzzle_tir.red_duck"}, 1, true, 200.0f, 30.0f};

}  // namespace

TDuck::TDuck() : TPoleTarget(kDuckLook) {}
