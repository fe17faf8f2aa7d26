/*
 * Configures the shared pole target as a plane, with its picture on layer 0.
 */
#include "puzzles/gallery/plane.h"

namespace {

TPoleTarget::TLook const kPlaneLook = {
    {"puzzle_tir.plane1.png", "puzzle_tir.plane2.png", "puzzle_tir.plane3.png"}, 0, true, 100.0f, 10.0f};

}  // namespace

TPlane::TPlane() : TPoleTarget(kPlaneLook) {}
