/*
 * Follows the mouse over a button and shows the picture that fits its state. SetSprites must run
 * before a mouse event can hit, as Init makes just the empty root; SetText may come before or
 * after it. SwitchState changes state and picture together, while OnMouseDown sets the state
 * alone.
 */
#include "comics/spritebutton.h"

#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "core/text/textsprite.h"
#include "core/texture/texture.h"

TSpriteButton::TSpriteButton(TVec2 position) : mPosition(position) {
    Init();
}

TSpriteButton::~TSpriteButton() = default;

void TSpriteButton::Init() {
    mEnabled = true;
    // Starting away from kNormal lets the first SetSprites get past SwitchState's same-state test,
    // so that the two other pictures are hidden.
    mState = kPressed;
    mRoot = TSprite::Create(0);
    mRoot->mDrawSpec.mMatrix[2] = TVec3(mPosition.x, mPosition.y, 1.0f);
}

void TSpriteButton::SetSprites(str normal, str pressed, str hover) {
    TResourceManager* resources = TResourceManager::PeekInstance();
    auto image = [resources](str const& name) {
        boost::shared_ptr<TTexture> texture =
            resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
        if (!texture) WriteDbg("Skip button: no picture \"%s\"", name.c_str());
        return TSprite::Create(0, texture);
    };
    mNormal = image(normal);
    mPressed = image(pressed);
    mHover = image(hover);
    mRoot->RemoveChildren();
    mRoot->AddChild(mNormal);
    mRoot->AddChild(mPressed);
    mRoot->AddChild(mHover);

    unsigned width = 0;
    unsigned height = 0;
    // All three labels take the normal picture's size; without that picture it stays 0 by 0.
    if (mNormal->mTexture) {
        width = mNormal->mTexture->GetWidth();
        height = mNormal->mTexture->GetHeight();
    }
    TColor const colour(165.0f / 255.0f, 220.0f / 255.0f, 241.0f / 255.0f, 1.0f);
    auto label = [&](boost::shared_ptr<TSprite> const& holder) {
        boost::shared_ptr<TTextSprite> text =
            TTextSprite::Create(width, height, 0, "fonts/times.mvec", 24, colour, 0);
        text->SetFlags(TTextGraphic::kCenter | TTextGraphic::kVCenter);
        holder->AddChild(text);
        return text;
    };
    mNormalText = label(mNormal);
    mPressedText = label(mPressed);
    mHoverText = label(mHover);
    // The labels are new, so a text set earlier has to be put on them again.
    if (!mText.empty()) SetText(mText);
    SwitchState(kNormal);
}

void TSpriteButton::SetText(str text) {
    // The plain text is kept, so GetText shows no markup and setting it again does not nest the
    // outline tags.
    mText = text;
    str const marked = str("<outline color=\"322107\" size=1>") + text + str("</outline>");
    for (auto const& sprite : {mNormalText, mPressedText, mHoverText})
        if (sprite) sprite->SetText(marked);
}

// A value outside the three states shows the normal picture.
void TSpriteButton::SwitchState(int state) {
    if (state == mState) return;
    mState = state;
    for (auto const& sprite : {mNormal, mPressed, mHover})
        if (sprite) sprite->SetVisible(false);
    boost::shared_ptr<TSprite> const shown = state == kPressed ? mPressed
                                             : state == kHover ? mHover
                                                               : mNormal;
    if (shown) shown->SetVisible(true);
}

// The root's drawing spec carries the button's position into the test; a picture not yet set
// counts as a miss.
bool TSpriteButton::HitImage(boost::shared_ptr<TSprite> const& image, TPoint const& point) const {
    return image && image->HitTest(point, mRoot->mDrawSpec, 10, -1);
}

bool TSpriteButton::OnMouseDown(TPoint const& point) {
    if (!mEnabled) return false;
    if (!HitImage(mState == kHover ? mHover : mNormal, point)) return false;
    // The picture stays as it is: normal and pressed share one image.
    mState = kPressed;
    return true;
}

bool TSpriteButton::OnMouseUp(TPoint const&) {
    if (!mEnabled || (mState != kPressed && mState != kHover)) return false;
    // Also hides a hover picture left showing by the press; the next move over the button brings
    // it back.
    SwitchState(kNormal);
    return true;
}

bool TSpriteButton::OnMouseMove(TPoint const& point) {
    if (!mEnabled) return false;
    if (mState == kNormal) {
        if (HitImage(mNormal, point)) SwitchState(kHover);
        return true;
    }
    if (mState == kHover) {
        if (HitImage(mHover, point)) return true;
        SwitchState(kNormal);
        return false;
    }
    // While pressed, moving changes nothing, so the press lasts until the release even off the
    // picture.
    return false;
}
