// The OpenGL state the back end sets on every draw (blending, texturing, lighting, the bound texture
// and its filtering and wrap parameters, the client arrays), remembered so that a call that
// would change nothing is not made. Code that changes this state behind the cache's back
// must call Invalidate (or ForgetTexture for a deleted texture name).
#pragma once

#include <unordered_map>

#include "gl/glheaders.h"

class TGLStateCache {
public:
    void Invalidate();
    // A texture name was deleted: its parameters no longer apply to a later texture that
    // reuses the name.
    void ForgetTexture(GLuint name);

    void SetEnabled(GLenum cap, bool on);  // GL_BLEND, GL_TEXTURE_2D or GL_LIGHTING
    void BlendFunc(GLenum source, GLenum destination);
    void BindTexture(GLuint name);
    GLuint BoundTexture() const { return mBoundKnown ? mBound : 0; }
    // Parameter of the bound texture.
    void TexParameter(GLenum name, GLint value);
    void ClientState(GLenum array, bool on);

private:
    enum ETri : signed char { kUnknown = -1, kOff = 0, kOn = 1 };
    struct TTexParams {
        GLint minFilter = -1;
        GLint magFilter = -1;
        GLint wrapS = -1;
        GLint wrapT = -1;
    };
    ETri* CapSlot(GLenum cap);
    ETri* ArraySlot(GLenum array);

    ETri mBlend = kUnknown;
    ETri mTexture2d = kUnknown;
    ETri mLighting = kUnknown;
    GLenum mBlendSource = 0;
    GLenum mBlendDestination = 0;
    bool mBlendFuncKnown = false;
    GLuint mBound = 0;
    bool mBoundKnown = false;
    ETri mArrays[4] = {kUnknown, kUnknown, kUnknown, kUnknown};
    std::unordered_map<GLuint, TTexParams> mParams;
};
