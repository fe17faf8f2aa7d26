/*
 * Puts a still or animated sprite under one name; the constructor chosen sets the animated flag,
 * and a null sprite turns showing and hiding into no-ops.
 */
#include "scene/pic.h"

#include "core/anim/animatedsprite.h"
#include "core/sprite/sprite.h"

TPic::TPic(str name, boost::shared_ptr<TSprite> sprite, bool visible)
    : mAnimated(false), mName(name), mSprite(sprite) {
    if (mSprite) mSprite->SetVisible(visible);
}

TPic::TPic(str name, boost::shared_ptr<TAnimatedSprite> sprite, bool visible)
    : mAnimated(true), mName(name), mSprite(sprite) {
    if (mSprite) mSprite->SetVisible(visible);
}

void TPic::Show() {
    if (mSprite) mSprite->SetVisible(true);
}

void TPic::Hide() {
    if (mSprite) mSprite->SetVisible(false);
}
