// Fixture of the texture tests: a 1024 x 768 headless display, an asset registry, the
// configuration values textures read reset, and a scratch folder for image files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/asset/assetmanager.h"
#include "core/image/imagefixtures.h"
#include "core/platform/platform.h"
#include "core/texture/texture.h"
#include "gl/gltexturedata.h"
#include "gl/support/glcontext.h"

class TextureTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    void SetUp() override {
        ASSERT_TRUE(mGL.Open(kWidth, kHeight)) << "no OpenGL context: " << SDL_GetError();
        TTexture::InstallTextureLink();
        mRegistry.reset(new TAssetManager());
        TPlatform::SetConfig(TPlatform::kAutoMergeMask, "");
        TPlatform::SetConfig(TPlatform::kSoftwareTextureCulling, "");
    }
    void TearDown() override {
        TPlatform::SetConfig(TPlatform::kAutoMergeMask, "");
        TPlatform::SetConfig(TPlatform::kSoftwareTextureCulling, "");
    }

    TRenderer* R() const { return mGL.Renderer(); }
    TGLDisplayHandler* H() const { return mGL.Handler(); }
    uint32_t Pixel(int x, int y) const { return mGL.PixelRGBA(x, y); }

    std::string Path(std::string const& file) const { return mDir.Path(file); }
    str Name(std::string const& file) const { return str(mDir.Name(file).c_str()); }

    static TTextureData& Data(boost::shared_ptr<TTexture> const& t) { return *t->GetTextureData(); }

    // The texel at (x, y) as 0xAARRGGBB, read back through Lock.
    static uint32_t Texel(boost::shared_ptr<TTexture> const& t, unsigned int x, unsigned int y) {
        TColor32* pixels = nullptr;
        unsigned int pitch = 0;
        if (!t->Lock(&pixels, &pitch)) return 0xDEADBEEF;
        uint32_t const v = pixels[static_cast<size_t>(y) * pitch + x].argb;
        return v;
    }

    // Writes 0xAARRGGBB pixels into a texture's image area.
    static void Fill(boost::shared_ptr<TTexture> const& t, std::vector<uint32_t> const& pixels) {
        TColor32* texels = nullptr;
        unsigned int pitch = 0;
        ASSERT_TRUE(t->Lock(&texels, &pitch));
        for (unsigned int y = 0; y < t->GetHeight(); ++y)
            for (unsigned int x = 0; x < t->GetWidth(); ++x)
                texels[y * pitch + x] = TColor32(pixels[y * t->GetWidth() + x]);
        t->Unlock();
    }

    TTestGLContext mGL;
    std::unique_ptr<TAssetManager> mRegistry;
    imagefixtures::TScratchFolder mDir;
};

// 0xAARRGGBB to the readback's 0xRRGGBBAA.
constexpr uint32_t ToRGBA(uint32_t argb) {
    return (argb << 8) | (argb >> 24);
}
