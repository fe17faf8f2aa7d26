/*
 * Stores the inputs of one text rendering together with a shared reference to its sprite, which
 * keeps that sprite alive as long as the record.
 */
#include "effects/fx_screen_text_container.h"

#include "base/texttexture.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"

TFX_Screen_text_container::TFX_Screen_text_container(str name, str text, str font, int flags, int size,
                                                     TColor colour, TRect rect,
                                                     boost::shared_ptr<TSprite> sprite)
    : mName(name),
      mText(text),
      mFont(font),
      mFlags(static_cast<unsigned>(flags)),
      mSize(size),
      mColour(colour),
      mRect(rect),
      mSprite(sprite) {}

void TFX_Screen_text_container::Refresh() {
    // A record made with an empty sprite pointer has nothing to receive the texture, so the
    // rendering is skipped.
    if (!mSprite) return;
    mSprite->SetTexture(GetTextTexture(mText, mRect, mSize, mColour, mFlags, mFont));
}
