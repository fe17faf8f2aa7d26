#include "base/texttexture.h"

#include <algorithm>

#include "core/base/debug.h"
#include "core/math/urect.h"
#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "core/widgets/text.h"

namespace {

// A texture of at least one pixel each way, so callers always get one to put on a sprite.
boost::shared_ptr<TTexture> NewTextTextureTarget(int width, int height, str const& text) {
    if (width <= 0 || height <= 0) {
        if (!text.empty())
            WriteDbg("GetTextTexture: no room for the text \"%s\" (%d x %d); the texture is empty",
                     text.c_str(), width, height);
        width = std::max(width, 1);
        height = std::max(height, 1);
    }
    return TTexture::Create(static_cast<unsigned>(width), static_cast<unsigned>(height), true);
}

// The text graphic drawn at the rectangle in the two passes of the rectangle forms: over the
// texture's own pixels, then for the alpha.
void DrawTextTextureRectPasses(boost::shared_ptr<TTexture> const& texture, TTextGraphic* graphic,
                               TRect const& rect) {
    TRenderer* renderer = TRenderer::GetInstance();
    TRenderer::ERenderTargetMode const passes[2] = {TRenderer::kTargetOverWithAlpha,
                                                    TRenderer::kTargetAlphaOnly};
    for (TRenderer::ERenderTargetMode mode : passes) {
        if (!graphic || !renderer->BeginRenderTarget(texture, mode)) continue;
        TBegin2d scope;
        graphic->Draw(rect, 1.0f, 0, 1.0f);
        scope.Done();
        renderer->EndRenderTarget();
    }
}

// The rectangle forms: the text laid out in a box of the texture's size and drawn at the rectangle.
boost::shared_ptr<TTexture> MakeRectTextTexture(str const& text, TRect const& rect, int width, int height,
                                                int size, TColor colour, unsigned int flags,
                                                str const& font) {
    boost::shared_ptr<TTexture> texture = NewTextTextureTarget(width, height, text);
    if (!texture) return texture;
    TTextGraphic* graphic =
        TTextGraphic::Create(text, texture->GetWidth(), texture->GetHeight(), flags, font.c_str(),
                             static_cast<unsigned>(std::max(size, 0)), colour);
    DrawTextTextureRectPasses(texture, graphic, rect);
    TTextGraphic::Destroy(graphic);
    return texture;
}

}  // namespace

boost::shared_ptr<TTexture> GetTextTexture(str text, int size, TColor colour, unsigned int flags, str font) {
    TText window(false);
    window.Create(text, 1024, 768, flags, font.c_str(), static_cast<unsigned>(std::max(size, 0)), colour);
    TRect bounds;
    window.GetTextBounds(&bounds);
    // The texture holds the text's bounds, wherever the layout flags put them in the box (a
    // centred text sits in the middle of it), and the text is drawn moved to its corner.
    boost::shared_ptr<TTexture> texture =
        NewTextTextureTarget(bounds.right - bounds.left, bounds.bottom - bounds.top, text);
    TTextGraphic* graphic = window.GetTextGraphic();
    if (!texture || !graphic) return texture;
    TVec2 const corner(static_cast<float>(-bounds.left), static_cast<float>(-bounds.top));
    TRenderer* renderer = TRenderer::GetInstance();
    if (renderer->BeginRenderTarget(texture, TRenderer::kTargetWithAlpha)) {
        // The pass starts from the frame buffer as it is: cleared first, the colour around the
        // glyphs' edges is the text's own.
        renderer->FillRect(TURect(0, 0, texture->GetWidth(), texture->GetHeight()), TColor(0, 0, 0, 0),
                           boost::shared_ptr<TTexture>());
        TBegin2d scope;
        graphic->Draw(corner, 768, 1.0f, 0, 1.0f);
        scope.Done();
        renderer->EndRenderTarget();
    }
    if (renderer->BeginRenderTarget(texture, TRenderer::kTargetAlphaOnly)) {
        TBegin2d scope;
        graphic->Draw(corner, 768, 1.0f, 0, 1.0f);
        scope.Done();
        renderer->EndRenderTarget();
    }
    return texture;
}

boost::shared_ptr<TTexture> GetTextTexture(str text, TRect rect, int size, TColor colour, unsigned int flags,
                                           str font) {
    return MakeRectTextTexture(text, rect, rect.right - rect.left, rect.bottom - rect.top, size, colour,
                               flags, font);
}

boost::shared_ptr<TTexture> GetTextTexture2(str text, TRect rect, int size, TColor colour, unsigned int flags,
                                            str font) {
    return MakeRectTextTexture(text, rect, rect.right, rect.bottom, size, colour, flags, font);
}

boost::shared_ptr<TTexture> GetTextTexture(str text, TVec2 position, boost::shared_ptr<TTexture> background,
                                           int size, TColor colour, unsigned int flags, str font) {
    if (!background) {
        WriteDbg("GetTextTexture: no background for the text \"%s\"; the texture is empty", text.c_str());
        return NewTextTextureTarget(0, 0, str());
    }
    int const width = static_cast<int>(background->GetWidth());
    int const height = static_cast<int>(background->GetHeight());
    boost::shared_ptr<TTexture> texture = NewTextTextureTarget(width, height, str());
    if (!texture) return texture;
    TTextGraphic* graphic =
        TTextGraphic::Create(text, static_cast<unsigned>(width), static_cast<unsigned>(height), flags,
                             font.c_str(), static_cast<unsigned>(std::max(size, 0)), colour);
    int const left = static_cast<int>(position.x);
    int const top = static_cast<int>(position.y);
    TRect const box(left, top, left + width, top + height);
    float const middleX = static_cast<float>(width) / 2.0f;
    float const middleY = static_cast<float>(height) / 2.0f;
    TRenderer* renderer = TRenderer::GetInstance();
    // The colour pass draws the background and the text over it; the alpha pass the background
    // only, so the texture is as opaque as the background, text or not.
    if (renderer->BeginRenderTarget(texture, TRenderer::kTargetOverWithAlpha)) {
        TBegin2d scope;
        background->DrawSprite(middleX, middleY, 1.0f, 1.0f, 0.0f, 0);
        if (graphic) graphic->Draw(box, 1.0f, 0, 1.0f);
        scope.Done();
        renderer->EndRenderTarget();
    }
    if (renderer->BeginRenderTarget(texture, TRenderer::kTargetAlphaOnly)) {
        TBegin2d scope;
        background->DrawSprite(middleX, middleY, 1.0f, 1.0f, 0.0f, 0);
        scope.Done();
        renderer->EndRenderTarget();
    }
    TTextGraphic::Destroy(graphic);
    return texture;
}

boost::shared_ptr<TTexture> GetSpriteSnapshot(boost::shared_ptr<TSprite> sprite, float scale) {
    if (!sprite) {
        WriteDbg("GetSpriteSnapshot: no sprite; the texture is empty");
        return NewTextTextureTarget(0, 0, str());
    }
    TDrawSpec const kept = sprite->mDrawSpec;
    sprite->mDrawSpec.mMatrix[2] = TVec3(0.0f, 0.0f, 1.0f);
    sprite->mDrawSpec.mMatrix.Scale(scale);
    TDrawSpec const origin;
    TRect const bounds = sprite->GetRect(origin, -1);
    // The tree's top-left corner at the texture's origin.
    sprite->mDrawSpec.mMatrix[2] =
        TVec3(static_cast<float>(-bounds.left), static_cast<float>(-bounds.top), 1.0f);
    boost::shared_ptr<TTexture> texture =
        NewTextTextureTarget(bounds.right - bounds.left, bounds.bottom - bounds.top, str());
    TRenderer* renderer = TRenderer::GetInstance();
    if (texture && renderer->BeginRenderTarget(texture, TRenderer::kTargetWithAlpha)) {
        // Cleared first, so the colour at the tree's soft edges is its own, not the frame's.
        renderer->FillRect(TURect(0, 0, texture->GetWidth(), texture->GetHeight()), TColor(0, 0, 0, 0),
                           boost::shared_ptr<TTexture>());
        TBegin2d scope;
        sprite->Draw(origin, -1);
        scope.Done();
        renderer->EndRenderTarget();
    }
    if (texture && renderer->BeginRenderTarget(texture, TRenderer::kTargetAlphaOnly)) {
        TBegin2d scope;
        sprite->Draw(origin, -1);
        scope.Done();
        renderer->EndRenderTarget();
    }
    sprite->mDrawSpec = kept;
    return texture;
}
