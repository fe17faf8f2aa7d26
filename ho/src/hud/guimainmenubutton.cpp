/*
 * Wraps a push button, adding the slide up and down and the pictures with the localised caption.
 * Mouse events go to the inner button, and the answer to a move sets the hover, rising and sinking
 * flags. The update reads those flags, moves a fractional position between the rest and raised
 * places and passes it on as whole pixels. The pictures are built once in the constructor and
 * again whenever the platform's refresh task asks.
 */
#include "hud/guimainmenubutton.h"

#include "base/resourcemanager.h"
#include "base/texturerefreshtask.h"
#include "core/base/debug.h"
#include "core/math/rect.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/renderer.h"
#include "core/text/stringtable.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "hud/guimmbutton.h"

TGuiMainMenuButton::TGuiMainMenuButton(TVec2 position)
    : mButton(new TGUIMMButton),
      mPosition(position),
      mRestPosition(position),
      mRaisedPosition(position.x, position.y - 10.0f),
      mRefreshTask(new TTextureRefreshTask(this)) {
    mButton->SetPos(static_cast<int>(position.x), static_cast<int>(position.y));
    mButton->mUseRect = false;
    RefreshTextures();
    TPlatform::GetInstance()->AdoptTextureRefreshListener(mRefreshTask);
}

TGuiMainMenuButton::~TGuiMainMenuButton() {
    // The platform must drop the task before it is deleted, as the task points back at this
    // object.
    if (TPlatform* platform = TPlatform::GetInstance()) platform->OrphanTextureRefreshListener(mRefreshTask);
    delete mRefreshTask;
    mButton.reset();
}

void TGuiMainMenuButton::Draw() {
    mButton->Draw();
}

bool TGuiMainMenuButton::OnMouseDown(TPoint const& point) {
    return mButton->OnMouseDown(point) != 0;
}

bool TGuiMainMenuButton::OnMouseUp(TPoint const& point) {
    return mButton->OnMouseUp(point) != 0;
}

// The flags are set afresh on each move, so a pointer that leaves halfway up turns the button
// round from where it is. A move elsewhere with the button at rest also sets mSinking; the next
// update clamps it and clears the flag.
bool TGuiMainMenuButton::OnMouseMove(TPoint const& point) {
    if (mButton->OnMouseMove(point) != 0) {
        mHover = true;
        mRising = true;
        mSinking = false;
    } else {
        mHover = false;
        mRising = false;
        mSinking = true;
    }
    return mHover;
}

// Smaller y is higher on the screen. At 100 pixels per second a 13 ms tick moves 1.3 pixels: from
// a rest y of 500 the position goes to 498.7, drawn at 498, and the eighth tick reaches the clamp
// at 490. The fraction is kept in mPosition, so rounding does not add up.
void TGuiMainMenuButton::Update(float dt) {
    if (mHover && mRising) {
        mPosition.y -= dt * mSpeed;
        if (mPosition.y < mRaisedPosition.y) {
            mPosition.y = mRaisedPosition.y;
            mRising = false;
        }
    } else if (mSinking) {
        mPosition.y += dt * mSpeed;
        if (mPosition.y > mRestPosition.y) {
            mPosition.y = mRestPosition.y;
            mSinking = false;
        }
    } else {
        return;
    }
    mButton->SetPos(static_cast<int>(mPosition.x), static_cast<int>(mPosition.y));
}

void TGuiMainMenuButton::RefreshTextures() {
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    str const text =
        strings ? strings->GetString("Menu_text", str(), str(), str(), str(), str()) : str("Menu_text");
    TColor const colour(3.0f / 255.0f, 2.0f / 255.0f, 3.0f / 255.0f, 1.0f);
    TVec2 const offset(6.0f, 15.0f);
    struct Picture {
        char const* name;
        int index;
    };
    Picture const pictures[3] = {{"MMButton_0", TMyButton::kNormalPicture},
                                 {"MMButton_2", TMyButton::kPressedPicture},
                                 {"MMButton_1", TMyButton::kHoverPicture}};
    TResourceManager* resources = TResourceManager::GetInstance();
    for (Picture const& picture : pictures) {
        boost::shared_ptr<TTexture> base =
            resources ? resources->GetTexture(picture.name) : boost::shared_ptr<TTexture>();
        if (!base) {
            // A missing picture is skipped, which leaves the button whatever image it had for that
            // state.
            WriteDbg("Menu button: no picture \"%s\" in the loaded resource groups", picture.name);
            continue;
        }
        mButton->SetImg(DrawTextA(text, offset, base, colour), picture.index);
    }
}

// A null base comes straight back. The base itself is not drawn on, so a later refresh starts from
// artwork without a caption.
boost::shared_ptr<TTexture> TGuiMainMenuButton::DrawTextA(str text, TVec2 position,
                                                          boost::shared_ptr<TTexture> base, TColor colour) {
    if (!base) return base;
    unsigned int const w = base->GetWidth();
    unsigned int const h = base->GetHeight();
    TTextGraphic* graphic = TTextGraphic::Create(text, w, h, 0, "fonts/georgia.mvec", 24, colour);
    boost::shared_ptr<TTexture> result = TTexture::Create(w, h, true);
    if (!result) {
        TTextGraphic::Destroy(graphic);
        return result;
    }
    float const cx = static_cast<float>(w) / 2.0f;
    float const cy = static_cast<float>(h) / 2.0f;
    TRenderer* renderer = TRenderer::GetInstance();
    // Colour: the base with the text over it. Alpha: the base's own, so the text shows only
    // where the base does and the hit test follows the artwork.
    if (renderer->BeginRenderTarget(result, TRenderer::kTargetOverOpaque)) {
        TBegin2d scope;
        base->DrawSprite(cx, cy, 1.0f, 1.0f, 0.0f, 0);
        if (graphic) {
            int const x = static_cast<int>(position.x);
            int const y = static_cast<int>(position.y);
            // The rectangle keeps the full texture size but starts at the offset, so its right and
            // bottom parts reach past the texture.
            graphic->Draw(TRect(x, y, x + static_cast<int>(w), y + static_cast<int>(h)), 1.0f, 0, 1.0f);
        }
        scope.Done();
        renderer->EndRenderTarget();
    }
    if (renderer->BeginRenderTarget(result, TRenderer::kTargetAlphaOnly)) {
        TBegin2d scope;
        base->DrawSprite(cx, cy, 1.0f, 1.0f, 0.0f, 0);
        scope.Done();
        renderer->EndRenderTarget();
    }
    TTextGraphic::Destroy(graphic);
    return result;
}
