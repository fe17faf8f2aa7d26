// Lets the particle renderer show frames of animated textures: installs the answers it asks
// of a texture (is it animated, where is a frame, where is a frame's registration point).
#pragma once

class TAnimatedParticleFrames {
public:
    // Installs the animated textures' answers unless a link is already in place. Animated
    // textures call this as they are made, so particles can use any animation loaded.
    static void Install();
};
