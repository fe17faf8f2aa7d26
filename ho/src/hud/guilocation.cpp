/*
 * Draws two sprites under one root, a fixed title and a changeable text, both from textures made
 * ahead of time, so drawing renders no text. Setting the text makes a new texture and renders into
 * it; a refresh rebuilds the title and then sends the stored text through the same path. The
 * constructor runs the first refresh itself and then hands the platform a task for later ones,
 * which the destructor takes back.
 */
#include "hud/guilocation.h"

#include "base/texttexture.h"
#include "base/texturerefreshtask.h"
#include "core/base/debug.h"
#include "core/math/rect.h"
#include "core/math/vec3.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "core/text/stringtable.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"

namespace {

TColor const kLocationTextColour(57.0f / 255.0f, 57.0f / 255.0f, 59.0f / 255.0f, 1.0f);
char const* const kLocationFont = "fonts/georgia.mvec";

// A centre of (0, 0) anchors the sprite at its top-left corner, so x and y say where that corner
// lands.
void PlaceLocationSprite(TSprite& sprite, float x, float y) {
    sprite.mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    sprite.mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    sprite.mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
}

}  // namespace

TGuiLocation::TGuiLocation(TVec2 position)
    : mPosition(position),
      mRoot(TSprite::Create(0)),
      mTextSprite(TSprite::Create(0)),
      mTitleSprite(TSprite::Create(0)),
      mRefreshTask(new TTextureRefreshTask(this)) {
    PlaceLocationSprite(*mTextSprite, 5.0f, 543.0f);
    PlaceLocationSprite(*mTitleSprite, 101.0f, 464.0f);
    mRoot->AddChild(mTitleSprite);
    mRoot->AddChild(mTextSprite);
    mText = "Somewhere";
    RefreshTextures();
    TPlatform::GetInstance()->AdoptTextureRefreshListener(mRefreshTask);
}

TGuiLocation::~TGuiLocation() {
    // The task leaves the platform's list before it is deleted; otherwise the list would keep a
    // dangling pointer.
    if (TPlatform* platform = TPlatform::GetInstance()) platform->OrphanTextureRefreshListener(mRefreshTask);
    delete mRefreshTask;
}

void TGuiLocation::SetText(str text) {
    mText = text;
    // This texture is only asked for its size; the one drawn into is created with the width and
    // height it reports.
    boost::shared_ptr<TTexture> size = TTexture::Create(176, 28, true);
    if (!size) {
        // The new text is already stored, so the old picture stays up and the next refresh tries
        // the new text again.
        WriteDbg("Location label: no texture for the text \"%s\"", text.c_str());
        return;
    }
    unsigned int const w = size->GetWidth();
    unsigned int const h = size->GetHeight();
    boost::shared_ptr<TTexture> texture = TTexture::Create(w, h, true);
    if (!texture) return;
    TTextGraphic* graphic = TTextGraphic::Create(text, w, h, 5, kLocationFont, 20, kLocationTextColour);
    TRenderer* renderer = TRenderer::GetInstance();
    // Colour over the new transparent texture, then the drawn coverage as alpha.
    for (TRenderer::ERenderTargetMode mode : {TRenderer::kTargetOverOpaque, TRenderer::kTargetAlphaOnly}) {
        if (!graphic || !renderer->BeginRenderTarget(texture, mode)) continue;
        TBegin2d scope;
        graphic->Draw(TVec2(0.0f, 0.0f), h, 1.0f, 0, 1.0f);
        scope.Done();
        renderer->EndRenderTarget();
    }
    TTextGraphic::Destroy(graphic);
    mTextSprite->SetTexture(texture);
}

void TGuiLocation::RefreshTextures() {
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    str const title = strings ? strings->GetString("LOCATION_text", str(), str(), str(), str(), str())
                              : str("LOCATION_text");
    mTitleSprite->SetTexture(
        GetTextTexture(title, TRect(0, 0, 80, 14), 12, kLocationTextColour, 5, kLocationFont));
    SetText(mText);
}

void TGuiLocation::Draw() {
    mRoot->Draw(TDrawSpec(), -1);
}

void TGuiLocation::SetTint(TColor const& colour) {
    mRoot->mDrawSpec.mColor = colour;
}
