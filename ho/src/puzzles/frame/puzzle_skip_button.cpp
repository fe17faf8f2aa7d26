/*
 * Runs a button that must charge before a press on it counts as a skip. UpdateTimer adds up the
 * elapsed time, has Crop uncover the indicator to match, and starts the glow's pulse when the
 * charge is full; OnMouseDown reads and spends the mCharged flag that this sets. The sprites are
 * created once, while the button pictures and the label textures are set by RefreshTextures, which
 * also runs when the platform restores textures. The constructor therefore has to create the
 * sprites before its first refresh.
 */
#include "puzzles/frame/puzzle_skip_button.h"

#include "base/resourcemanager.h"
#include "base/texttexture.h"
#include "base/texturerefreshtask.h"
#include "core/base/debug.h"
#include "core/math/vec3.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/text/stringtable.h"
#include "core/texture/texture.h"

namespace {

// A missing picture is logged and returned as null; the callers then count its width and height as
// 0.
boost::shared_ptr<TTexture> SkipButtonPicture(char const* name) {
    boost::shared_ptr<TTexture> picture = TResourceManager::GetInstance()->GetTexture(name);
    if (!picture) WriteDbg("TPuzzle_Skip_Button: no picture \"%s\" in the loaded resource groups", name);
    return picture;
}

// A sprite of the button placed by its top-left corner.
boost::shared_ptr<TSprite> SkipButtonSprite(boost::shared_ptr<TTexture> picture, float x, float y,
                                            uint32_t flags) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(0, picture);
    sprite->mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
    sprite->mDrawSpec.mCenter = TVec2(0, 0);
    sprite->mDrawSpec.mFlags = flags;
    sprite->mDrawSpec.mBlendMode = 0;
    return sprite;
}

}  // namespace

TPuzzle_Skip_Button::TPuzzle_Skip_Button(TPoint position, bool skipAllowed, float chargeSeconds)
    : mCharged(chargeSeconds == 0.0f), mSkipAllowed(skipAllowed), mChargeTime(chargeSeconds) {
    // The position is set first because mInit_Graphic places the sprites from mX and mY, and
    // RefreshTextures then writes into the label sprites made there.
    SetPos(position.x, position.y);
    SetType(0);
    SetName("Skip");
    mInit_Graphic();
    RefreshTextures();
    mRefreshTask = std::make_unique<TTextureRefreshTask>(this);
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->AdoptTextureRefreshListener(mRefreshTask.get());
}

TPuzzle_Skip_Button::~TPuzzle_Skip_Button() {
    // The listener is withdrawn in the destructor body, before the members go, so the platform
    // does not keep a pointer to a deleted task.
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->OrphanTextureRefreshListener(mRefreshTask.get());
}

void TPuzzle_Skip_Button::mInit_Graphic() {
    float const x = static_cast<float>(mX);
    float const y = static_cast<float>(mY);
    boost::shared_ptr<TTexture> indicator = SkipButtonPicture("b_skip_ind");
    mIndicator =
        SkipButtonSprite(indicator, x + 9.0f, y + 8.0f, TDrawSpec::kUseSourceRect | TDrawSpec::kUseCenter);
    unsigned int const w = indicator ? indicator->GetWidth() : 0;
    unsigned int const h = indicator ? indicator->GetHeight() : 0;
    // Empty at first: the rectangle starts below the picture's last row.
    mIndicator->mDrawSpec.mSourceRect = TURect(0, h, h, h + w);
    mGlow = SkipButtonSprite(SkipButtonPicture("b_skip_glow"), x, y, TDrawSpec::kUseCenter);
    mGlow->mDrawSpec.mAlpha = mGlowHandler.mStartAlpha;
    // Both labels start without a texture; RefreshTextures supplies the text.
    mChargedLabel = SkipButtonSprite(boost::shared_ptr<TTexture>(), x, y, TDrawSpec::kUseCenter);
    mWaitingLabel = SkipButtonSprite(boost::shared_ptr<TTexture>(), x, y, TDrawSpec::kUseCenter);
    // Kept so that Crop works out each position from the uncropped place and its shifts do not add
    // up.
    mIndicatorBaseY = y + 8.0f;
}

void TPuzzle_Skip_Button::RefreshTextures() {
    boost::shared_ptr<TTexture> normal = SkipButtonPicture("b_skip_0");
    SetImg(normal, kNormalPicture);
    // The pressed look shares the normal picture; only hovering changes it.
    SetImg(normal, kPressedPicture);
    SetImg(SkipButtonPicture("b_skip_1"), kHoverPicture);
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    // Without a platform or string table the key itself is shown as the text.
    str const text =
        strings ? strings->GetString("Skip_text", str(), str(), str(), str(), str()) : str("Skip_text");
    int const w = normal ? static_cast<int>(normal->GetWidth()) : 0;
    int const h = normal ? static_cast<int>(normal->GetHeight()) : 0;
    // The box has the size of the normal picture, moved by (11, 20): a 50 by 40 picture gives (11,
    // 20, 61, 60).
    TRect const box(11, 20, 11 + w, 20 + h);
    mChargedLabel->SetTexture(
        GetTextTexture(text, box, 16, TColor(0.9f, 0.9f, 0.2f, 1.0f), 0, "fonts/georgia.mvec"));
    mWaitingLabel->SetTexture(
        GetTextTexture(text, box, 16, TColor(0.7f, 0.7f, 0.7f, 1.0f), 0, "fonts/georgia.mvec"));
}

int TPuzzle_Skip_Button::OnMouseDown(TPoint const& point) {
    if (!TMyButton::OnMouseDown(point)) return -1;
    if (!mSkipAllowed || !mCharged) return 2;
    mCharged = false;
    return 1;
}

void TPuzzle_Skip_Button::UpdateTimer(float seconds) {
    // When skipping is not allowed, neither the charge nor the glow moves on, but the label is
    // still chosen below.
    if (mSkipAllowed) {
        if (!mCharged) {
            mElapsed += seconds;
            if (mElapsed >= mChargeTime) {
                // Held at the full time so that the fraction passed to Crop ends at exactly 1.
                mElapsed = mChargeTime;
                mCharged = true;
                // The pulse starts in this same tick. From alpha 0.2 at 0.5 per second it needs
                // 1.4 seconds to reach 0.9, then 0.6 seconds for each swing between 0.9 and 0.6.
                mGlowHandler.mState = "Alpha";
            }
            // A button with no charge time is full at once (and divides by nothing).
            Crop(mChargeTime > 0.0f ? mElapsed / mChargeTime : 1.0f);
        }
        if (mGlowHandler.mState == "Alpha") {
            float a = mGlow->mDrawSpec.mAlpha;
            if (mGlowHandler.mRising) {
                a += seconds * mGlowHandler.mSpeed;
                if (a >= mGlowHandler.mHighAlpha) {
                    // Clamping at the turning point keeps a long tick from carrying the alpha past
                    // the limit; the low end does the same.
                    a = mGlowHandler.mHighAlpha;
                    mGlowHandler.mRising = false;
                }
            } else {
                a -= seconds * mGlowHandler.mSpeed;
                if (a <= mGlowHandler.mLowAlpha) {
                    a = mGlowHandler.mLowAlpha;
                    mGlowHandler.mRising = true;
                }
            }
            mGlow->mDrawSpec.mAlpha = a;
        }
    }
    Text_Vis_Control();
}

void TPuzzle_Skip_Button::Crop(float fraction) {
    boost::shared_ptr<TTexture> const& picture = mIndicator->mTexture;
    float const h = picture ? static_cast<float>(picture->GetHeight()) : 0.0f;
    // Written as a negated test so that a NaN also becomes 0. The clamps keep the row computed
    // below between 0 and the picture's height.
    if (!(fraction > 0.0f)) fraction = 0.0f;
    if (fraction > 1.0f) fraction = 1.0f;
    // For a picture 40 rows high and a fraction of 0.25, top is 30: the last 10 rows are shown,
    // and the sprite moves down by 30 so that they stay where they lie in the full picture.
    unsigned int const top = static_cast<unsigned int>(h * (1.0f - fraction));
    mIndicator->mDrawSpec.mSourceRect.top = top;
    mIndicator->mDrawSpec.mMatrix[2].y = static_cast<float>(top) + mIndicatorBaseY;
}

void TPuzzle_Skip_Button::Text_Vis_Control() {
    mChargedLabel->SetVisible(mCharged);
    mWaitingLabel->SetVisible(!mCharged);
}

void TPuzzle_Skip_Button::AddToSpriteHolder(boost::shared_ptr<TSprite>* holder) {
    // The base class adds the button's own pictures first, so the indicator, glow and labels
    // follow them among the holder's children.
    TMyButton::AddToSpriteHolder(holder);
    if (!holder || !*holder) return;
    for (auto const& sprite : {mIndicator, mGlow, mChargedLabel, mWaitingLabel}) (*holder)->AddChild(sprite);
}

void TPuzzle_Skip_Button::RemoveFromSpriteHolder(boost::shared_ptr<TSprite>* holder) {
    if (holder && *holder)
        for (auto const& sprite : {mIndicator, mGlow, mChargedLabel, mWaitingLabel})
            (*holder)->RemoveChild(sprite);
    TMyButton::RemoveFromSpriteHolder(holder);
}
