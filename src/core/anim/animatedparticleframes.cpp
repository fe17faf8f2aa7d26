/*
 * Gives the particle renderer its access to animated textures as three function pointers, so the
 * renderer need not know the class. The two frame functions cast without a check and rely on
 * IsAnimated having been asked first.
 */
#include "core/anim/animatedparticleframes.h"

#include "core/anim/animatedtexture.h"
#include "core/particles/particleframelink.h"

namespace {

bool IsAnimated(TTexture const& texture) {
    return texture.IsKindOf(TAnimatedTexture::ClassId());
}

// The renderer only asks about textures for which IsAnimated holds.
TRect GetFrameRect(TTexture const& texture, int frame) {
    return static_cast<TAnimatedTexture const&>(texture).GetFrameRect(frame);
}

TPoint GetRegistrationPoint(TTexture const& texture, int frame) {
    return static_cast<TAnimatedTexture const&>(texture).GetRegistrationPoint(frame);
}

}  // namespace

void TAnimatedParticleFrames::Install() {
    // A set isAnimated pointer marks the link as installed, so repeated calls cost nothing and a
    // link set by others is kept.
    if (GetParticleFrameLink().isAnimated) return;
    TParticleFrameLink link;
    link.isAnimated = &IsAnimated;
    link.getFrameRect = &GetFrameRect;
    link.getRegistrationPoint = &GetRegistrationPoint;
    SetParticleFrameLink(link);
}
