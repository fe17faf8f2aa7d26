/*
 * Composes each button picture from a background texture and a localized text, rendered into a new
 * texture. The constructor does this once and then registers a refresh task with the platform,
 * through which the same composition can be repeated. The results go to the base button, which
 * handles the mouse and the drawing.
 */
#include "ui/puzzle_button.h"

#include "base/resourcemanager.h"
#include "base/texturerefreshtask.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/renderer.h"
#include "core/text/stringtable.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"

char const* const TPuzzle_Button::kNoText = "empty_text";

// The pictures are made before the refresh task is registered, so a refresh finds names and text
// key already set.
TPuzzle_Button::TPuzzle_Button(TPoint position, str upPicture, str downPicture, str textKey)
    : mUpPicture(upPicture), mDownPicture(downPicture), mTextKey(textKey) {
    SetPos(position.x, position.y);
    RefreshTextures();
    SetType(0);
    mRefreshTask = std::make_unique<TTextureRefreshTask>(this);
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->AdoptTextureRefreshListener(mRefreshTask.get());
}

// The body runs before the members are destroyed, so the platform drops its pointer while the
// refresh task still exists.
TPuzzle_Button::~TPuzzle_Button() {
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->OrphanTextureRefreshListener(mRefreshTask.get());
}

namespace {

// Logs a missing picture by name and returns the empty pointer, which DrawTextA passes on as an
// empty result.
boost::shared_ptr<TTexture> PuzzleButtonPicture(str const& name) {
    boost::shared_ptr<TTexture> picture = TResourceManager::GetInstance()->GetTexture(name);
    if (!picture) WriteDbg("TPuzzle_Button: no picture \"%s\" in the loaded resource groups", name.c_str());
    return picture;
}

}  // namespace

// Looks the text up again on each call instead of keeping it. The key kNoText leaves the text
// empty, and without a string table the key itself is shown.
void TPuzzle_Button::RefreshTextures() {
    str text;
    if (mTextKey != kNoText) {
        TPlatform* platform = TPlatform::GetInstance();
        TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
        text = strings ? strings->GetString(mTextKey, str(), str(), str(), str(), str()) : mTextKey;
    }
    TColor const colour(3.0f / 255.0f, 2.0f / 255.0f, 3.0f / 255.0f, 1.0f);
    TVec2 const offset(25.0f, 0.0f);
    boost::shared_ptr<TTexture> up = PuzzleButtonPicture(mUpPicture);
    boost::shared_ptr<TTexture> down = PuzzleButtonPicture(mDownPicture);
    SetImg(DrawTextA(text, offset, up, colour), kNormalPicture);
    SetImg(DrawTextA(text, offset, down, colour), kPressedPicture);
    // Hover is composed from the up picture, so it looks like the normal state. Being set last, it
    // also gives the button its hit rectangle when the texture exists.
    SetImg(DrawTextA(text, offset, up, colour), kHoverPicture);
}

// Returns a new texture of the picture's size and leaves the source picture unchanged, so it can
// serve for several states.
boost::shared_ptr<TTexture> TPuzzle_Button::DrawTextA(str text, TVec2 offset,
                                                      boost::shared_ptr<TTexture> picture, TColor colour) {
    if (!picture) return boost::shared_ptr<TTexture>();
    unsigned int const w = picture->GetWidth();
    unsigned int const h = picture->GetHeight();
    boost::shared_ptr<TTexture> result = TTexture::Create(w, h, true);
    if (!result) return result;
    TTextGraphic* graphic =
        text.empty() ? nullptr : TTextGraphic::Create(text, w, h, 0, "fonts/georgia.mvec", 24, colour);
    // DrawSprite is given the middle of the target, so the picture fills it exactly: a 200 by 60
    // picture is drawn at (100, 30).
    float const cx = static_cast<float>(w) / 2.0f;
    float const cy = static_cast<float>(h) / 2.0f;
    TRenderer* renderer = TRenderer::GetInstance();
    // Colour: the picture with the text over it. Alpha: the picture's own, so the text shows only
    // where the picture does.
    if (renderer->BeginRenderTarget(result, TRenderer::kTargetOverOpaque)) {
        TBegin2d scope;
        picture->DrawSprite(cx, cy, 1.0f, 1.0f, 0.0f, 0);
        if (graphic) {
            int const x = static_cast<int>(offset.x);
            int const y = static_cast<int>(offset.y);
            // The offset moves the whole text box without shrinking it: with x offset 25 and width
            // 200 it spans 25 to 225.
            graphic->Draw(TRect(x, y, x + static_cast<int>(w), y + static_cast<int>(h)), 1.0f, 0, 1.0f);
        }
        // The 2D scope is closed before the render target ends, in both passes; keep that order.
        scope.Done();
        renderer->EndRenderTarget();
    }
    // The second pass draws the picture without the text, because the alpha must come from the
    // picture alone.
    if (renderer->BeginRenderTarget(result, TRenderer::kTargetAlphaOnly)) {
        TBegin2d scope;
        picture->DrawSprite(cx, cy, 1.0f, 1.0f, 0.0f, 0);
        scope.Done();
        renderer->EndRenderTarget();
    }
    // The graphic was made for this call only, and both passes are over, so it is released here.
    TTextGraphic::Destroy(graphic);
    return result;
}
