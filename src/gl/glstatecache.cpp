/*
 * Compares a requested setting with the last value sent to OpenGL and skips the call when they are
 * known to be equal. Switches and client arrays are held as on, off or unknown; texture parameters
 * are filed under the texture name, since OpenGL keeps them per texture object. TexParameter
 * therefore depends on the name that BindTexture recorded last.
 */
#include "gl/glstatecache.h"

void TGLStateCache::Invalidate() {
    mBlend = kUnknown;
    mTexture2d = kUnknown;
    mLighting = kUnknown;
    mBlendFuncKnown = false;
    mBoundKnown = false;
    for (ETri& a : mArrays) a = kUnknown;
    mParams.clear();
}

void TGLStateCache::ForgetTexture(GLuint name) {
    mParams.erase(name);
    // OpenGL falls back to texture 0 when the bound texture is deleted, so a name kept here would
    // make BindTexture skip a needed bind once the name is reused.
    if (mBoundKnown && mBound == name) mBoundKnown = false;
}

TGLStateCache::ETri* TGLStateCache::CapSlot(GLenum cap) {
    if (cap == GL_BLEND) return &mBlend;
    if (cap == GL_TEXTURE_2D) return &mTexture2d;
    if (cap == GL_LIGHTING) return &mLighting;
    return nullptr;
}

TGLStateCache::ETri* TGLStateCache::ArraySlot(GLenum array) {
    switch (array) {
        case GL_VERTEX_ARRAY:
            return &mArrays[0];
        case GL_TEXTURE_COORD_ARRAY:
            return &mArrays[1];
        case GL_COLOR_ARRAY:
            return &mArrays[2];
        case GL_NORMAL_ARRAY:
            return &mArrays[3];
        default:
            return nullptr;
    }
}

void TGLStateCache::SetEnabled(GLenum cap, bool on) {
    ETri* slot = CapSlot(cap);
    ETri const want = on ? kOn : kOff;
    // Unknown equals neither on nor off, so the first call after Invalidate gets through. A
    // capability without a slot is passed on every time.
    if (slot && *slot == want) return;
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
    if (slot) *slot = want;
}

void TGLStateCache::BlendFunc(GLenum source, GLenum destination) {
    if (mBlendFuncKnown && mBlendSource == source && mBlendDestination == destination) return;
    glBlendFunc(source, destination);
    mBlendSource = source;
    mBlendDestination = destination;
    mBlendFuncKnown = true;
}

void TGLStateCache::BindTexture(GLuint name) {
    if (mBoundKnown && mBound == name) return;
    glBindTexture(GL_TEXTURE_2D, name);
    mBound = name;
    mBoundKnown = true;
}

void TGLStateCache::TexParameter(GLenum name, GLint value) {
    // With no known name there is no record to file the value under, so it is sent unrecorded.
    if (!mBoundKnown) {
        glTexParameteri(GL_TEXTURE_2D, name, value);
        return;
    }
    // A name without a record gets one filled with -1, which matches no filter or wrap value, so
    // its first settings are sent.
    TTexParams& p = mParams[mBound];
    GLint* slot = nullptr;
    switch (name) {
        case GL_TEXTURE_MIN_FILTER:
            slot = &p.minFilter;
            break;
        case GL_TEXTURE_MAG_FILTER:
            slot = &p.magFilter;
            break;
        case GL_TEXTURE_WRAP_S:
            slot = &p.wrapS;
            break;
        case GL_TEXTURE_WRAP_T:
            slot = &p.wrapT;
            break;
        default:
            break;
    }
    if (slot && *slot == value) return;
    glTexParameteri(GL_TEXTURE_2D, name, value);
    if (slot) *slot = value;
}

void TGLStateCache::ClientState(GLenum array, bool on) {
    ETri* slot = ArraySlot(array);
    ETri const want = on ? kOn : kOff;
    if (slot && *slot == want) return;
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
    if (slot) *slot = want;
}
