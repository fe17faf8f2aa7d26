// What drawing needs to ask of a texture. The texture classes register the answers once
// at start-up (SetTextureLink); until they do, every texture reads as an empty, plain one
// (no size, no alpha, no OpenGL name), so drawing code keeps working with textures unset.
//
// The renderer and its OpenGL back end reach textures only through the functions below;
// they never depend on the texture classes' headers.
#pragma once

#include "core/math/color.h"
#include "core/math/color32.h"

class TTexture;
class TDrawSpec;

struct TTextureLink {
    // A simple texture is kept for pixel access and copying only, never drawn as a sprite.
    bool (*isSimple)(TTexture const& texture) = nullptr;
    void (*setSimple)(TTexture& texture, bool simple) = nullptr;
    unsigned int (*getWidth)(TTexture const& texture) = nullptr;
    unsigned int (*getHeight)(TTexture const& texture) = nullptr;
    // The allocated size, which may be larger than the image (square or power-of-two).
    void (*getInternalSize)(TTexture const& texture, unsigned int* width, unsigned int* height) = nullptr;
    bool (*hasAlpha)(TTexture const& texture) = nullptr;
    // Texels of the image and the row pitch in texels; null when the lock fails.
    TColor32* (*lock)(TTexture& texture, unsigned int* pitch) = nullptr;
    void (*unlock)(TTexture& texture) = nullptr;
    void (*drawSprite)(TTexture& texture, TDrawSpec const& spec) = nullptr;
    // The OpenGL surface: texture name (0 when it has none) and whether it has mipmaps.
    unsigned int (*glName)(TTexture const& texture) = nullptr;
    bool (*isMipmapped)(TTexture const& texture) = nullptr;
    // Prepares the surface for drawing as the software cursor.
    void (*processColor)(TTexture& texture) = nullptr;
    // Fills a rectangle inside the texture's own pixels.
    void (*fillRect)(TTexture& texture, int left, int top, int right, int bottom, TColor const& color,
                     bool avoidFillRectIn16Bit) = nullptr;
    // Draws the texture's own pixels at (0, 0) of the open render target; when unset, the
    // back end draws the surface's OpenGL texture itself.
    void (*copyPixels)(TTexture& texture) = nullptr;
};

void SetTextureLink(TTextureLink const& link);
TTextureLink const& GetTextureLink();

namespace texturelink {
bool IsSimple(TTexture const& texture);
void SetSimple(TTexture& texture, bool simple);
unsigned int GetWidth(TTexture const& texture);
unsigned int GetHeight(TTexture const& texture);
void GetInternalSize(TTexture const& texture, unsigned int* width, unsigned int* height);
bool HasAlpha(TTexture const& texture);
TColor32* Lock(TTexture& texture, unsigned int* pitch);
void Unlock(TTexture& texture);
// False when no sprite drawing is registered.
bool DrawSprite(TTexture& texture, TDrawSpec const& spec);
unsigned int GLName(TTexture const& texture);
bool IsMipmapped(TTexture const& texture);
void ProcessColor(TTexture& texture);
// False when no texture fill is registered.
bool FillRect(TTexture& texture, int left, int top, int right, int bottom, TColor const& color,
              bool avoid16Bit);
// False when no copy is registered.
bool CopyPixels(TTexture& texture);
}  // namespace texturelink
