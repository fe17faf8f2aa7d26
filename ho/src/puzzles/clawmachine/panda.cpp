/*
 * Builds the prize's body from eight polygons, given in pixels of its picture and converted around
 * the same centre that goes to the base class.
 */
#include "puzzles/clawmachine/panda.h"

namespace {

TVec2 const kPandaCentre(34.0f, 39.0f);

}  // namespace

TPanda::TPanda() : TClawPrize("mishki.panda.png", kPandaCentre, 0.5f) {
    TShape const shapes[] = {
        FromPixels({{15, 7}, {15, 11}, {18, 13}, {27, 4}, {24, 0}}, kPandaCentre),
        FromPixels({{40, 4}, {48, 13}, {52, 11}, {50, 3}, {43, 0}}, kPandaCentre),
        FromPixels({{19, 14}, {19, 25}, {34, 35}, {49, 25}, {49, 13}, {39, 4}, {28, 4}}, kPandaCentre),
        FromPixels({{10, 36}, {11, 40}, {18, 39}, {18, 30}}, kPandaCentre),
        FromPixels({{50, 40}, {58, 37}, {49, 30}}, kPandaCentre),
        FromPixels({{13, 47}, {17, 66}, {50, 66}, {54, 48}, {47, 30}, {20, 30}}, kPandaCentre),
        FromPixels({{3, 64}, {10, 70}, {14, 65}, {10, 51}, {0, 54}}, kPandaCentre),
        FromPixels({{54, 61}, {54, 69}, {61, 70}, {67, 54}, {57, 50}}, kPandaCentre),
    };
    // The count is written by hand and must match the number of polygons listed above.
    SetShapes(shapes, 8);
}
