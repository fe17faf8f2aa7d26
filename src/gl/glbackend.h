// The OpenGL back end's start-up: texture surfaces become OpenGL textures (TGLTextureData)
// and renderers made from here on draw through TGLDisplayHandler.
// The platform layer that opens an OpenGL context installs it once, before the first texture
// is made; programs that make their own context (tests, benchmarks) do the same.
#pragma once

class TGLBackEnd {
public:
    static void Install();
};
