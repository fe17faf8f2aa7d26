/*
 * Keeps the registered callbacks in one shared copy; unless both isAnimated and getFrameRect are
 * set, no texture counts as animated.
 */
#include "core/particles/particleframelink.h"

namespace {
TParticleFrameLink gLink;
}  // namespace

void SetParticleFrameLink(TParticleFrameLink const& link) {
    gLink = link;
}

TParticleFrameLink const& GetParticleFrameLink() {
    return gLink;
}

bool IsAnimatedParticleTexture(TTexture const& texture) {
    return gLink.isAnimated && gLink.getFrameRect && gLink.isAnimated(texture);
}
