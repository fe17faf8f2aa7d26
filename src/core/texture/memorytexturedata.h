// A texture surface in main memory: the surface of textures while no back end has installed
// its own (tools, headless tests, a null renderer). Pixels are kept as they are written, so
// locks, fills, copies between such surfaces and pixel hit tests work; nothing reaches a
// screen, so a copy onto the frame buffer does nothing.
#pragma once

#include <vector>

#include "core/texture/texturedata.h"

class TMemoryTextureData : public TTextureData {
public:
    TMemoryTextureData() = default;

    void Release() override {}
    void Restore() override {}
    bool FillSurface(unsigned int rowLength, unsigned int rows, TColor32* pixels) override;
    bool CreateSurface(unsigned int width, unsigned int height, bool clear) override;
    void CopyPixels(int x, int y, TRect const* source, boost::shared_ptr<TTexture> destination) override;
    void Clear() override;
    bool Lock(TColor32** pixels, unsigned int* pitch) override;
    void Unlock() override;
    void FillRect(int left, int top, int right, int bottom, TColor const& color, bool avoid16) override;
    bool PeekAlpha(unsigned int x, unsigned int y, unsigned char* alpha) const override;

private:
    std::vector<TColor32> mPixels;  // mSurfaceWidth x mSurfaceHeight
};
