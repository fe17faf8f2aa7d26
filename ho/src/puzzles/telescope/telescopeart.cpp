/*
 * Builds the telescope puzzles' sprites and turns knob degrees into the part of a picture that is
 * shown. Fractions maps the degrees to 0..1, and AimView and AimFinder scale the same fractions by
 * their own spans, which keeps both windows in step.
 */
#include "puzzles/telescope/telescopeart.h"

#include <cmath>

#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/math/vec3.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"

boost::shared_ptr<TTexture> TTelescopeArt::Picture(str const& puzzle, char const* name) {
    TResourceManager* resources = TResourceManager::GetInstance();
    // A missing resource manager and a missing picture end alike: a log line and a null texture
    // for the caller.
    boost::shared_ptr<TTexture> picture =
        resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
    if (!picture) WriteDbg("%s: no picture \"%s\" in the loaded resource groups", puzzle.c_str(), name);
    return picture;
}

boost::shared_ptr<TSprite> TTelescopeArt::Corner(int layer, boost::shared_ptr<TTexture> picture,
                                                 TVec2 place) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(layer, std::move(picture));
    sprite->mDrawSpec.mMatrix[2] = TVec3(place.x, place.y, 1.0f);
    sprite->mDrawSpec.mCenter = TVec2(0, 0);
    sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    return sprite;
}

boost::shared_ptr<TSprite> TTelescopeArt::Window(int layer, boost::shared_ptr<TTexture> picture,
                                                 TVec2 place) {
    boost::shared_ptr<TSprite> sprite = Corner(layer, std::move(picture), place);
    // Replaces Corner's flags; the source rectangle itself is not set here, so the sprite must be
    // aimed before it is drawn.
    sprite->mDrawSpec.mFlags = TDrawSpec::kUseSourceRect | TDrawSpec::kUseCenter;
    return sprite;
}

// x rises with its knob and y falls: (90, 270) gives (0, 0), the top-left corner, (180, 180) gives
// (0.5, 0.5) and (270, 90) gives (1, 1).
TVec2 TTelescopeArt::Fractions(TVec2 c) {
    return TVec2(std::fabs(c.x - 90.0f) / 180.0f, std::fabs(1.0f - std::fabs(c.y - 90.0f) / 180.0f));
}

namespace {

// Fractions outside 0..1 cannot come from the knobs; they are kept in so that the window never
// reaches outside the picture.
uint32_t TelescopeArtOffset(float fraction, float span) {
    // A NaN fails both comparisons and becomes 0, so the cast never sees it.
    float const f = fraction >= 0.0f && fraction <= 1.0f ? fraction : (fraction > 1.0f ? 1.0f : 0.0f);
    return static_cast<uint32_t>(span * f);
}

}  // namespace

void TTelescopeArt::AimView(TSprite& view, TVec2 fractions) {
    // The middle (0.5, 0.5) gives offset (45, 45); at most the window ends at 730 x 570.
    uint32_t const x = TelescopeArtOffset(fractions.x, 90.0f);
    uint32_t const y = TelescopeArtOffset(fractions.y, 90.0f);
    view.mDrawSpec.mSourceRect = TURect(x, y, x + 640, y + 480);
}

void TTelescopeArt::AimFinder(TSprite& finder, TVec2 fractions) {
    // The spans are 640 - 90 and 480 - 90, so the finder's window ends at 640 x 480 at most.
    uint32_t const x = TelescopeArtOffset(fractions.x, 550.0f);
    uint32_t const y = TelescopeArtOffset(fractions.y, 390.0f);
    finder.mDrawSpec.mSourceRect = TURect(x, y, x + 90, y + 90);
}

void TTelescopeArt::PlaceScaled(TSprite& sprite, float s, TVec2 place) {
    sprite.mDrawSpec.mMatrix = TMat3();
    sprite.mDrawSpec.mMatrix.Scale(s);
    sprite.mDrawSpec.mMatrix[2] = TVec3(place.x, place.y, 1.0f);
}
