#include "effects/texttexture.h"

#include <algorithm>

#include "core/base/debug.h"
#include "core/math/urect.h"
#include "core/render/begin2d.h"
#include "core/render/renderer.h"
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
    int const width = rect.right - rect.left;
    int const height = rect.bottom - rect.top;
    boost::shared_ptr<TTexture> texture = NewTextTextureTarget(width, height, text);
    if (!texture) return texture;
    TTextGraphic* graphic =
        TTextGraphic::Create(text, texture->GetWidth(), texture->GetHeight(), flags, font.c_str(),
                             static_cast<unsigned>(std::max(size, 0)), colour);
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
    TTextGraphic::Destroy(graphic);
    return texture;
}
