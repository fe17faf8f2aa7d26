// What the particle renderer asks of an animated texture (a texture made of frames), so that
// particles can show one frame each. The animated texture class registers the answers when it starts;
// until it does, every texture is drawn whole.
#pragma once

#include "core/math/point.h"
#include "core/math/rect.h"

class TTexture;

struct TParticleFrameLink {
    // True when the texture is an animated texture.
    bool (*isAnimated)(TTexture const& texture) = nullptr;
    // The rectangle of a frame in the texture's surface, in pixels; empty for a frame outside it.
    TRect (*getFrameRect)(TTexture const& texture, int frame) = nullptr;
    // The registration point of a frame, in pixels.
    TPoint (*getRegistrationPoint)(TTexture const& texture, int frame) = nullptr;
};

void SetParticleFrameLink(TParticleFrameLink const& link);
TParticleFrameLink const& GetParticleFrameLink();
// True when a link is registered and it calls the texture animated.
bool IsAnimatedParticleTexture(TTexture const& texture);
