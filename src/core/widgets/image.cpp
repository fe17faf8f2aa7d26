/*
 * Turns a style's picture settings into a shared texture and draws it as a sprite, keeping the
 * window's size and its kOpaque flag in step with that texture. Init gathers the settings and
 * hands the texture to SetTexture, which stores it, derives size and opacity from the members and
 * asks for a redraw. The other setters recompute only what their value affects: alpha touches the
 * opacity, rotation the size. Draw reads the same members and changes none of them.
 */
#include "core/widgets/image.h"

#include "core/platform/platform.h"
#include "core/render/drawspec.h"
#include "core/render/renderer.h"
#include "core/texture/texture.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "core/window/windowstyle.h"

VELMORA_WINDOW_FACTORY(TImage)

namespace {

// Adding 0.5 before the truncating cast rounds to the nearest pixel: 101 at scale 0.5 is 50.5,
// plus 0.5 gives 51.
unsigned Scaled(unsigned size, float scale) {
    return static_cast<unsigned>(static_cast<float>(size) * scale + 0.5f);
}

// The display size: the platform's, else the screen root's (no platform under test).
void DisplaySize(unsigned* width, unsigned* height) {
    *width = 1024;
    *height = 768;
    if (TPlatform* platform = TPlatform::GetInstance()) {
        bool fullscreen = false;
        platform->GetDisplay(width, height, &fullscreen);
        return;
    }
    TWindowManager* manager = TWindowManager::GetInstance();
    if (TScreen* screen = manager ? manager->GetScreen() : nullptr) {
        // Both sides must be positive, so a screen without a size yet leaves the 1024 by 768 pair
        // whole.
        if (screen->GetWindowWidth() > 0 && screen->GetWindowHeight() > 0) {
            *width = static_cast<unsigned>(screen->GetWindowWidth());
            *height = static_cast<unsigned>(screen->GetWindowHeight());
        }
    }
}

}  // namespace

TImage::TImage(bool renderTargetPass) {
    if (renderTargetPass) mFlags |= kRenderPass;
    // Not opaque until a texture without alpha is set: a missing or transparent picture
    // must not hide what lies below it.
}

TImage::~TImage() {
    mTexture.reset();
}

void TImage::Init(TWindowStyle& style) {
    str image = style.GetString("image", str());
    str mask = style.GetString("mask", str());
    float scale = static_cast<float>(style.GetNumber("scale", 1));
    bool alpha = style.GetBool("alpha", false);
    bool mipmap = style.GetBool("mipmap", false);
    if (style.GetBool("hflip", false)) mDrawFlags |= TDrawSpec::kFlipHorizontal;
    if (style.GetBool("vflip", false)) mDrawFlags |= TDrawSpec::kFlipVertical;
    // Stored directly, without SetRotate: the SetTexture call below does the sizing and already
    // needs this value.
    mRotated = style.GetBool("rotate", false);

    unsigned flags = 0;
    if (alpha) flags = TTexture::kTextureAlpha;
    if (mipmap) flags |= TTexture::kTextureMipmap;

    boost::shared_ptr<TTexture> texture;
    // A mask counts only together with an image. Without an image the texture stays null, which
    // SetTexture accepts.
    if (!image.empty() && !mask.empty()) {
        texture = TTexture::GetMerged(image, mask, flags);
    } else if (!image.empty()) {
        texture = TTexture::Get(image, flags);
    }
    // Autoscale applies only at scale 1, so a style that asks for another scale keeps it.
    if (texture && scale == 1.0f && style.GetBool("autoscale", false)) {
        unsigned displayWidth = 0, displayHeight = 0;
        DisplaySize(&displayWidth, &displayHeight);
        float widthRatio = texture->GetWidth() == 0
                               ? 1.0f
                               : static_cast<float>(displayWidth) / static_cast<float>(texture->GetWidth());
        float heightRatio = texture->GetHeight() == 0 ? 0.0f
                                                      : static_cast<float>(displayHeight) /
                                                            static_cast<float>(texture->GetHeight());
        // An 800 by 600 picture on a 1024 by 768 display has a height ratio of 1.28, which is
        // used. A 2048 by 1024 picture has 0.75, so the width ratio 0.5 is used instead. A picture
        // of height 0 gets ratio 0 and thus also falls to the width.
        scale = heightRatio > 1.0f ? heightRatio : widthRatio;
    }
    SetTexture(texture, scale);
    TWindow::Init(style);
}

// The members are stored first because both helpers read them. A null texture keeps the old size
// but clears kOpaque.
void TImage::SetTexture(boost::shared_ptr<TTexture> texture, float scale) {
    mTexture = texture;
    mScale = scale;
    SizeToTexture();
    UpdateOpacity();
    TWindowManager::InvalidateCurrentScreen();
}

void TImage::SetAlpha(float alpha) {
    mAlpha = alpha;
    UpdateOpacity();
    TWindowManager::InvalidateCurrentScreen();
}

void TImage::SetRotate(bool rotate) {
    if (rotate == mRotated) return;
    mRotated = rotate;
    SizeToTexture();
    TWindowManager::InvalidateCurrentScreen();
}

void TImage::SetDrawFlags(unsigned int flags) {
    mDrawFlags = flags;
    TWindowManager::InvalidateCurrentScreen();
}

// A quarter turn swaps the sides: a 200 by 100 picture at scale 0.5 gives a window of 100 by 50,
// or 50 by 100 when rotated.
void TImage::SizeToTexture() {
    if (!mTexture) return;
    unsigned w = Scaled(mTexture->GetWidth(), mScale);
    unsigned h = Scaled(mTexture->GetHeight(), mScale);
    if (mRotated) {
        SetWindowSize(h, w);
    } else {
        SetWindowSize(w, h);
    }
}

void TImage::UpdateOpacity() {
    bool opaque = mAlpha == 1.0f && mTexture && !mTexture->HasAlpha();
    uint32_t flags = GetFlags();
    // Only the kOpaque bit changes; the window's other flags are carried over.
    SetFlags(opaque ? (flags | kOpaque) : (flags & ~static_cast<uint32_t>(kOpaque)));
}

void TImage::Draw() {
    TRenderer* renderer = TRenderer::GetInstance();
    if (!mTexture || !renderer) return;
    // True means this call opened the 2D block, so only then does Draw close it at the end.
    bool began = renderer->Begin2d();
    TDrawSpec spec;
    if (mScale != 1.0f) spec.mMatrix.Scale(mScale);
    spec.mCenter = TVec2(0, 0);
    spec.mColor = TColor(1, 1, 1, 1);
    spec.mAlpha = mAlpha;
    spec.mFlags = mDrawFlags | TDrawSpec::kUseCenter;
    spec.mBlendMode = -1;
    if (mRotated) {
        // The picture's bottom-left corner sits at the origin and its left edge becomes the top.
        spec.mCenter = TVec2(0, static_cast<float>(mTexture->GetHeight()));
        spec.mMatrix.Rotate(1.5707964f);
    }
    mTexture->DrawSprite(spec);
    if (began) renderer->End2d();
}
