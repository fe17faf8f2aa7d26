// Rich text standing in a sprite tree: a sprite that owns a text graphic and draws it where
// the sprite is placed, so that the text moves, scales, turns and fades with its parent.
// The text is laid out when it, its flags or its turn change; moving or scaling the sprite
// only draws the laid-out lines somewhere else.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/vec2.h"
#include "core/sprite/sprite.h"

class TTextGraphic;

class TTextSprite : public TSprite {
public:
    static int ClassId() {
        static int const id = NewClassId();
        return id;
    }
    char const* GetTypeName() const override { return "TTextSprite"; }
    bool IsKindOf(int id) const override { return id == ClassId() || TSprite::IsKindOf(id); }

    // A text sprite of the box in a shared pointer: the colour and line height set on its
    // text, the flags through SetFlags when not 0, the font when named.
    static boost::shared_ptr<TTextSprite> Create(unsigned width, unsigned height, unsigned flags,
                                                 char const* font, unsigned lineHeight, TColor const& color,
                                                 int layer);

    // Empty text in the box, the default font at size 10, opaque black.
    TTextSprite(unsigned width, unsigned height, int layer);
    ~TTextSprite() override;

    // Lays the text out again when it changed.
    void SetText(str text);
    // The alignment flags of the text (TTextGraphic::kCenter, kRight, kVCenter, kBottom);
    // the point of the box they align to becomes the sprite's origin and the text's centre
    // of rotation.
    void SetFlags(unsigned flags);

    void Draw(TDrawSpec const& parentSpec, int depth) override;
    // Whether the point lies in GetRect: the text itself is neither measured nor tested,
    // and neither visibility nor the threshold counts.
    bool HitTest(TPoint const& point, TDrawSpec const& parentSpec, int threshold, int depth) override;

    unsigned int mWidth;
    unsigned int mHeight;
    unsigned int mFlags = 0;
    TVec2 mAnchor;
    TTextGraphic* mTextGraphic;

private:
    // The turn last given to the text graphic: the same turn is not laid out again.
    float mTextAngle = 0.0f;
    unsigned int mTextOriginX = 0;
    unsigned int mTextOriginY = 0;
};
