/*
 * Keeps a button's state in a few flags and derives from them which of four sprites is shown.
 * Mouse points go through the hit test first; a hit then changes the state and may run Execute at
 * once or on release, depending on the type. Drawing reads that state and either draws one sprite
 * or switches visibility inside a holder.
 */
#include "ui/mybutton.h"

#include "core/anim/animatedsprite.h"
#include "core/base/debug.h"
#include "core/math/vec3.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"

// Creates all four sprites up front, so the other methods use them without a null check even
// before a picture is set.
TMyButton::TMyButton() : mType("push") {
    for (auto& sprite : mSprites) {
        sprite = TAnimatedSprite::Create(0);
        TDrawSpec spec;
        spec.mCenter = TVec2(0, 0);
        spec.mFlags = TDrawSpec::kUseCenter;
        spec.mAlpha = 1.0f;
        spec.mBlendMode = 0;
        sprite->mDrawSpec = spec;
    }
}

TMyButton::~TMyButton() = default;

void TMyButton::SetType(int type) {
    switch (type) {
        case 0:
            mType = "push";
            break;
        case 1:
            mType = "toggle";
            break;
        case 2:
            mType = "radio";
            break;
        default:
            break;
    }
}

void TMyButton::SetPos(int x, int y) {
    mX = x;
    mY = y;
    // Row 2 of the matrix holds the translation, so writing it moves the sprite and leaves any
    // scale or rotation in the other rows alone.
    for (auto& sprite : mSprites)
        sprite->mDrawSpec.mMatrix[2] = TVec3(static_cast<float>(x), static_cast<float>(y), 1.0f);
}

// Stores sizes instead of the right and bottom edges: a rectangle from (10, 5) to (40, 25) becomes
// 10, 5, 30, 20. A later SetImg with a texture overwrites it.
void TMyButton::SetRect(TRect r) {
    mRect[0] = r.left;
    mRect[1] = r.top;
    mRect[2] = r.right - r.left;
    mRect[3] = r.bottom - r.top;
}

// The last texture set decides the hit rectangle, whichever index it went to, so a custom SetRect
// has to come after the pictures.
void TMyButton::SetImg(boost::shared_ptr<TTexture> texture, int index) {
    if (index < 0 || index >= kPictureCount) {
        WriteDbg("TMyButton '%s': no picture %d (0 to 3)", mName.c_str(), index);
        return;
    }
    mSprites[index]->SetTexture(texture);
    if (!texture) return;
    mRect[0] = 0;
    mRect[1] = 0;
    mRect[2] = static_cast<int>(texture->GetWidth());
    mRect[3] = static_cast<int>(texture->GetHeight());
}

void TMyButton::SetAlpha(float alpha, bool normal, bool pressed, bool hover) {
    mAlpha = alpha;
    if (normal) mSprites[kNormalPicture]->mDrawSpec.mAlpha = alpha;
    if (pressed) mSprites[kPressedPicture]->mDrawSpec.mAlpha = alpha;
    if (hover) mSprites[kHoverPicture]->mDrawSpec.mAlpha = alpha;
}

// Each type reads its own field: push uses mState, toggle uses mToggleState, radio uses mPushed
// and then mHover. A chosen radio button therefore shows no hover picture.
int TMyButton::GetType() const {
    if (mType == "push") {
        if (mState == 'p') return kPressedPicture;
        if (mState == 'o') return kHoverPicture;
        return kNormalPicture;
    }
    if (mType == "toggle") return mToggleState == '2' ? kPressedPicture : kNormalPicture;
    if (mType == "radio") {
        if (mPushed) return kPressedPicture;
        return mHover ? kHoverPicture : kNormalPicture;
    }
    return kNormalPicture;
}

bool TMyButton::HitTest(TPoint const& point) {
    if (mUseRect) {
        int const left = mX + mRect[0];
        int const top = mY + mRect[1];
        // The right and bottom edges are excluded: at x 100 with offset 10 and width 30, x from
        // 110 to 139 hits and 140 misses.
        return left <= point.x && point.x < left + mRect[2] && top <= point.y && point.y < top + mRect[3];
    }
    return mSprites[GetType()]->HitTest(point, TDrawSpec(), 10, -1);
}

// A push button only arms itself here; its Execute waits for OnMouseUp.
void TMyButton::Press() {
    if (mType == "push") {
        mState = 'p';
        mPushed = true;
    } else if (mType == "toggle") {
        if (mToggleState == '1')
            mToggleState = '2';
        else if (mToggleState == '2')
            mToggleState = '1';
        Execute();
    } else if (mType == "radio") {
        // Pressing the chosen radio button again neither clears it nor repeats Execute.
        if (mPushed) return;
        mPushed = true;
        // The rest of the group is cleared before Execute, so an override already sees a single
        // choice among the members listed.
        for (TMyButton* other : mRadioGroup)
            if (other && other != this) other->mPushed = false;
        Execute();
    }
}

int TMyButton::OnMouseDown(TPoint const& point) {
    if (!mEnabled || !HitTest(point)) return 0;
    Press();
    return 1;
}

int TMyButton::OnMouseUp(TPoint const& point) {
    bool const push = mType == "push";
    if (!HitTest(point)) {
        // A release outside disarms the push button, so a later release over it does not run
        // Execute.
        if (push) mPushed = false;
        return 0;
    }
    if (push) {
        mState = 'n';
        if (mPushed) Execute();
        mPushed = false;
    }
    return 1;
}

int TMyButton::OnMouseMove(TPoint const& point) {
    if (!mEnabled) return 0;
    bool const push = mType == "push";
    if (HitTest(point)) {
        // mPushed survives leaving the button with the mouse held, so coming back shows the
        // pressed picture again and a release there still counts.
        if (push)
            mState = mPushed ? 'p' : 'o';
        else
            mHover = true;
        return 1;
    }
    if (push)
        mState = 'n';
    else
        mHover = false;
    return 0;
}

void TMyButton::Draw() {
    int const shown = ShownPicture();
    // The holder draws its children itself, so drawing here as well would paint the picture twice.
    if (mInHolder) {
        for (int i = 0; i < kPictureCount; ++i) mSprites[i]->SetVisible(i == shown);
        return;
    }
    mSprites[shown]->Draw(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

void TMyButton::AddToSpriteHolder(boost::shared_ptr<TSprite>* holder) {
    if (!holder || !*holder) return;
    // All four sprites become children, and the holder shows the right one only after the next
    // Draw has set their visibility.
    for (auto& sprite : mSprites) (*holder)->AddChild(sprite);
    mInHolder = true;
}

void TMyButton::RemoveFromSpriteHolder(boost::shared_ptr<TSprite>* holder) {
    if (!holder || !*holder) return;
    for (auto& sprite : mSprites) {
        (*holder)->RemoveChild(sprite);
        // Drawn alone again, the button shows its picture whichever the holder last chose.
        sprite->SetVisible(true);
    }
    mInHolder = false;
}
