/*
 * Gives a prize its picture and a collision outline pieced together from eight small polygons,
 * because a Box2D polygon has to be convex and the figure is not.
 */
#include "puzzles/clawmachine/kroleg.h"

namespace {

// The picture and the outlines are both given this centre, in picture pixels; changing it for one
// alone would shift them apart.
TVec2 const kKrolegCentre(36.0f, 55.0f);

}  // namespace

TKroleg::TKroleg() : TClawPrize("mishki.kroleg.png", kKrolegCentre, 0.5f) {
    TShape const shapes[] = {
        FromPixels({{1, 19}, {2, 25}, {11, 30}, {20, 29}, {19, 22}, {8, 15}}, kKrolegCentre),
        FromPixels({{34, 4}, {32, 14}, {37, 23}, {44, 13}, {45, 4}, {41, 0}}, kKrolegCentre),
        FromPixels({{17, 33}, {18, 40}, {33, 42}, {44, 33}, {41, 26}, {28, 26}}, kKrolegCentre),
        FromPixels({{18, 46}, {18, 51}, {34, 54}, {49, 46}, {47, 40}, {32, 42}}, kKrolegCentre),
        FromPixels({{13, 64}, {13, 71}, {24, 88}, {31, 88}, {38, 82}, {34, 58}, {19, 57}}, kKrolegCentre),
        FromPixels({{36, 59}, {39, 82}, {45, 87}, {52, 87}, {61, 70}, {61, 58}, {49, 52}}, kKrolegCentre),
        FromPixels({{1, 78}, {1, 89}, {7, 91}, {16, 89}, {18, 80}, {10, 74}}, kKrolegCentre),
        FromPixels({{63, 71}, {58, 86}, {66, 91}, {76, 88}, {76, 73}, {70, 68}}, kKrolegCentre),
    };
    // The count must match the array above.
    SetShapes(shapes, 8);
}
