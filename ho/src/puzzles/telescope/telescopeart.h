// Pictures and sprites the two telescope puzzles build alike: missing pictures are logged and
// give empty sprites, so a puzzle without some of its art still opens and closes.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/vec2.h"

class TSprite;
class TTexture;

class TTelescopeArt {
public:
    static constexpr float kViewWidth = 640.0f;
    static constexpr float kViewHeight = 480.0f;

    static boost::shared_ptr<TTexture> Picture(str const& puzzle, char const* name);
    // A sprite placed by its top-left corner.
    static boost::shared_ptr<TSprite> Corner(int layer, boost::shared_ptr<TTexture> picture, TVec2 place);
    // A sprite showing part of its picture (flags source rectangle and centre), corner at place.
    static boost::shared_ptr<TSprite> Window(int layer, boost::shared_ptr<TTexture> picture, TVec2 place);
    // The view's fractions from a knob coordinate (degrees): 0 to 1 within the knobs' limits.
    static TVec2 Fractions(TVec2 coordinate);
    // The panorama's 640 x 480 window and the finder's 90 x 90 window for the fractions.
    static void AimView(TSprite& view, TVec2 fractions);
    static void AimFinder(TSprite& finder, TVec2 fractions);
    // Scale s about the origin, then moved to place.
    static void PlaceScaled(TSprite& sprite, float s, TVec2 place);
};
