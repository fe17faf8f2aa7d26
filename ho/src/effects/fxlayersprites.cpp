/*
 * Builds positioned sprites, looks up their textures by name and measures texts for the effect
 * layers. A failed lookup is passed on as an empty texture, so callers still get a sprite they can
 * place and name.
 */
#include "effects/fxlayersprites.h"

#include <algorithm>

#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "core/widgets/text.h"

boost::shared_ptr<TSprite> TFxLayerSprites::MakeSprite(boost::shared_ptr<TTexture> texture, float x, float y,
                                                       float alpha, int layer, bool topLeft) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(layer, texture);
    // Row 2 of the matrix is the translation, so this puts the sprite's reference point at (x, y).
    sprite->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
    sprite->mDrawSpec.mAlpha = alpha;
    if (topLeft) {
        sprite->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
        // The centre set above counts only with this flag; without it the sprite is placed by its
        // middle.
        sprite->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    }
    return sprite;
}

boost::shared_ptr<TTexture> TFxLayerSprites::FindTexture(str name) {
    // There may be no resource manager, in which case the name is treated as not found and logged
    // the same way.
    TResourceManager* resources = TResourceManager::PeekInstance();
    boost::shared_ptr<TTexture> texture =
        resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
    if (!texture) WriteDbg("Effect layer: no texture \"%s\"; the sprite draws nothing", name.c_str());
    return texture;
}

TRect TFxLayerSprites::MeasureText(str text, str font, int size, TColor colour, unsigned width,
                                   unsigned height) {
    // A negative size becomes 0 here, before the cast could turn it into a huge unsigned line
    // height.
    unsigned const lineHeight = static_cast<unsigned>(std::max(size, 0));
    TText window(false);
    window.Create(text, width, height, 0, font.c_str(), lineHeight, colour);
    TRect bounds(0, 0, 0, 0);
    window.GetTextBounds(&bounds);
    int right = std::max(bounds.right, 0);
    int const bottom = std::max(bounds.bottom, 0);
    // The text is laid out again in a box of the measured size, where a line stays whole only
    // with the layout's margins beside it, which the bounds leave out: the box widens until its
    // lines break where the measuring box's did.
    if (TTextGraphic const* measured = window.GetTextGraphic()) {
        TTextGraphic* fitted =
            TTextGraphic::Create(text, static_cast<unsigned>(right), static_cast<unsigned>(bottom), 0,
                                 font.c_str(), lineHeight, colour);
        // Line counts are compared, and only the width grows. If a text takes one line in the 1024
        // box and measures 200 wide, but breaks into two lines at 200, the box is tried at 201,
        // 202 and so on until it is one line again. It stops at the measuring width at the latest,
        // and if no fitted layout was made the measured width stands.
        while (fitted && fitted->GetLineCount() > measured->GetLineCount() &&
               right < static_cast<int>(width)) {
            ++right;
            fitted->SetTextRect(static_cast<unsigned>(right), static_cast<unsigned>(bottom));
        }
        TTextGraphic::Destroy(fitted);
    }
    return TRect(0, 0, right, bottom);
}
