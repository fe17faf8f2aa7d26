// A stand-in texture for the renderer's tests: its size, alpha and simple flags, its
// texels in memory and, when an OpenGL context is current, a real OpenGL texture. The
// renderer reaches it through the texture link, as it reaches real textures.
#pragma once

#include <boost/shared_ptr.hpp>
#include <vector>

#include "core/render/drawspec.h"
#include "core/render/texturelink.h"
#include "gl/gldisplayhandler.h"
#include "gl/glheaders.h"

struct TFakeTexture {
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int internalWidth = 0;
    unsigned int internalHeight = 0;
    bool alpha = true;
    bool simple = false;
    bool mipmapped = false;
    GLuint name = 0;
    std::vector<TColor32> texels;  // internalWidth x internalHeight
    std::vector<TDrawSpec> sprites;

    TColor32 Texel(unsigned int x, unsigned int y) const { return texels[y * internalWidth + x]; }
};

inline TFakeTexture& Fake(TTexture const& texture) {
    return *reinterpret_cast<TFakeTexture*>(const_cast<TTexture*>(&texture));
}

// Uploads the texels into the OpenGL texture.
inline void UploadFake(TFakeTexture& fake) {
    if (!fake.name) return;
    TGLDisplayHandler::GetInstance()->BindTexture(fake.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(fake.internalWidth),
                    static_cast<GLsizei>(fake.internalHeight), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    fake.texels.data());
}

// Reads the OpenGL texture back into the texels.
inline void DownloadFake(TFakeTexture& fake) {
    if (!fake.name) return;
    TGLDisplayHandler::GetInstance()->BindTexture(fake.name);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, fake.texels.data());
}

// A texture of the given size filled with one colour; with withGL, an OpenGL texture too
// (the context must be current and the back end's display set up).
inline boost::shared_ptr<TTexture> MakeFakeTexture(unsigned int width, unsigned int height, TColor32 fill,
                                                   bool withGL, unsigned int internalWidth = 0,
                                                   unsigned int internalHeight = 0) {
    boost::shared_ptr<TFakeTexture> fake(new TFakeTexture());
    fake->width = width;
    fake->height = height;
    fake->internalWidth = internalWidth ? internalWidth : width;
    fake->internalHeight = internalHeight ? internalHeight : height;
    fake->texels.assign(static_cast<size_t>(fake->internalWidth) * fake->internalHeight, fill);
    if (withGL) {
        glGenTextures(1, &fake->name);
        TGLDisplayHandler::GetInstance()->BindTexture(fake->name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(fake->internalWidth),
                     static_cast<GLsizei>(fake->internalHeight), 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     fake->texels.data());
    }
    return boost::shared_ptr<TTexture>(fake, reinterpret_cast<TTexture*>(fake.get()));
}

// Registers the fake textures with the renderer. With recordSprites, sprite draws are
// recorded instead of drawn (the back end otherwise draws the cursor itself).
inline void InstallFakeTextureLink(bool recordSprites = false) {
    TTextureLink link;
    link.isSimple = [](TTexture const& t) { return Fake(t).simple; };
    link.setSimple = [](TTexture& t, bool simple) { Fake(t).simple = simple; };
    link.getWidth = [](TTexture const& t) { return Fake(t).width; };
    link.getHeight = [](TTexture const& t) { return Fake(t).height; };
    link.getInternalSize = [](TTexture const& t, unsigned int* w, unsigned int* h) {
        *w = Fake(t).internalWidth;
        *h = Fake(t).internalHeight;
    };
    link.hasAlpha = [](TTexture const& t) { return Fake(t).alpha; };
    link.lock = [](TTexture& t, unsigned int* pitch) -> TColor32* {
        TFakeTexture& fake = Fake(t);
        DownloadFake(fake);
        *pitch = fake.internalWidth;
        return fake.texels.data();
    };
    link.unlock = [](TTexture& t) { UploadFake(Fake(t)); };
    link.glName = [](TTexture const& t) -> unsigned int { return Fake(t).name; };
    link.isMipmapped = [](TTexture const& t) { return Fake(t).mipmapped; };
    if (recordSprites)
        link.drawSprite = [](TTexture& t, TDrawSpec const& spec) { Fake(t).sprites.push_back(spec); };
    SetTextureLink(link);
}

inline void RemoveFakeTextureLink() {
    SetTextureLink(TTextureLink());
}
