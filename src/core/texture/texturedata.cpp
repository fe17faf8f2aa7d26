/*
 * Loads an image file, with an optional alpha mask, into the surface a back end supplies, and
 * builds the keys under which textures are registered. A load runs from LoadFile into LoadDecoded,
 * which reads the options after "?", finds the files, decodes them, merges the mask and only then
 * creates and fills the surface. Missing extensions are resolved by LoadDecoded calling itself
 * with a completed name. Options are stored as flags on the object, so they must be read before
 * the size limit and the surface shape are chosen, and they stay set when a load fails.
 */
#include "core/texture/texturedata.h"

#include <string>

#include "core/base/debug.h"
#include "core/image/jp2image.h"
#include "core/image/jpegimage.h"
#include "core/image/pngimage.h"
#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/texture/memorytexturedata.h"

namespace {

bool Contains(std::string const& text, char const* part) {
    return text.find(part) != std::string::npos;
}

// Gives 1 for 0 and 1, and 512 for 300. The bound in the loop stops at the top bit; another shift
// would make side 0 and the loop endless.
unsigned int PowerOfTwoAtLeast(unsigned int value) {
    unsigned int side = 1;
    while (side < value && side < 0x80000000u) side <<= 1;
    return side;
}

// A decoded image block with the decoder's answers; released with the block.
struct TDecodedImage {
    unsigned char* block = nullptr;
    int width = 0;
    int height = 0;
    int side = 0;
    int hasAlpha = -1;  // -1: the format does not say
    ~TDecodedImage() { ImageFreeBlock(block); }
};

// Decodes by the name's extension (case-sensitive: "X.PNG" is no PNG). PNG and JPEG only
// for masks. False for an unknown extension or a failed decode.
bool Decode(std::string const& name, bool mask, int maxSide, TDecodedImage* image) {
    if (Contains(name, ".png")) {
        unsigned long unused = 0;
        return EzPngLoadImage(name.c_str(), &image->block, &image->width, &image->height, &image->side,
                              &unused, &image->hasAlpha, maxSide);
    }
    if (Contains(name, ".jpg"))
        return EzJpegLoadImage(name.c_str(), &image->block, &image->width, &image->height, &image->side,
                               maxSide);
    if (!mask && Contains(name, ".jp2"))
        return EzJp2LoadImage(name.c_str(), &image->block, &image->width, &image->height, &image->side,
                              &image->hasAlpha, maxSide);
    return false;
}

TTextureData::TSurfaceMaker gSurfaceMaker = nullptr;

}  // namespace

void TTextureData::SetSurfaceMaker(TSurfaceMaker maker) {
    gSurfaceMaker = maker;
}

// A surface made before a maker is installed stays a main memory surface; installing one later
// changes only new surfaces.
TTextureData* TTextureData::NewSurface() {
    return gSurfaceMaker ? gSurfaceMaker() : new TMemoryTextureData();
}

void TTextureData::ProcessColor() {
    // A second pass would do harm: the keyed pixels are now 0, no longer magenta, and would be
    // turned into opaque black.
    if (mColorProcessed) return;
    mColorProcessed = true;
    SetFlag(kSurfaceAlpha, true);
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    if (!Lock(&pixels, &pitch)) return;
    // The pitch counts pixels, so this covers whole rows, including any padding to the right of
    // the image.
    size_t const count = static_cast<size_t>(pitch) * mSurfaceHeight;
    for (size_t i = 0; i < count; ++i) {
        if ((pixels[i].argb & 0x00FFFFFFu) == 0x00FF00FFu)
            pixels[i].argb = 0;
        else
            pixels[i].SetAlpha(255);
    }
    Unlock();
}

bool TTextureData::PeekAlpha(unsigned int, unsigned int, unsigned char*) const {
    return false;
}

// Backslashes become slashes so that both spellings of a path share one key. The suffix order is
// fixed: "a\b.png" with alpha and mipmap gives "a/b.png:a:m:tex".
str TTextureData::TextureHandle(str name, bool alpha, bool mipmap, bool simple) {
    std::string key = name.c_str();
    for (char& c : key)
        if (c == '\\') c = '/';
    if (alpha) key += ":a";
    if (mipmap) key += ":m";
    if (simple) key += ":s";
    key += ":tex";
    return str(key.c_str());
}

// The mask name takes the place of the alpha mark: "x.jpg" with "y.png" and mipmap gives
// "x.jpg:y.png:m:tex".
str TTextureData::TextureHandle(str name, str mask, bool mipmap, bool simple) {
    std::string key = std::string(name.c_str()) + ":" + mask.c_str();
    if (mipmap) key += ":m";
    if (simple) key += ":s";
    key += ":tex";
    return str(key.c_str());
}

// The log line is written here and not in LoadDecoded, whose failed tries for other extensions are
// a normal part of the search.
bool TTextureData::LoadFile(char const* fileName, char const* maskName) {
    if (!fileName) return false;
    if (LoadDecoded(fileName, maskName)) return true;
    WriteDbg("texture \"%s\"%s%s: not loaded", fileName, maskName && *maskName ? " with mask " : "",
             maskName && *maskName ? maskName : "");
    return false;
}

bool TTextureData::LoadDecoded(char const* fileName, char const* maskName) {
    std::string name = fileName;
    std::string mask = maskName ? maskName : "";

    // Options: the part from the last "?" on; each is a substring test.
    std::string options;
    size_t const question = name.rfind('?');
    if (question != std::string::npos) {
        options = name.substr(question);
        name.erase(question);
        if (Contains(options, "slow")) SetFlag(kSurfaceSimple | kSurfaceSoftware, true);
        if (Contains(options, "simple")) SetFlag(kSurfaceSimple, true);
        // Clearing the automatic flag keeps the decoder's answer further down from switching alpha
        // off again.
        if (Contains(options, "alpha")) {
            SetFlag(kSurfaceAlpha, true);
            SetFlag(kSurfaceAutoAlpha, false);
        }
        if (Contains(options, "mipmap")) SetFlag(kSurfaceMipmap, true);
    }

    // A name without its extension is tried as PNG, JPEG and JPEG 2000 in that order.
    if (!TFile::Exists(name.c_str())) {
        if (Contains(name, ".png") || Contains(name, ".jpg") || Contains(name, ".jp2")) return false;
        // The options are put back on for the inner call, which parses them again. A file that
        // exists but fails to decode also moves the search on. The recursion ends because the new
        // name contains an extension.
        for (char const* extension : {".png", ".jpg", ".jp2"})
            if (LoadDecoded((name + extension + options).c_str(), maskName)) return true;
        return false;
    }
    // A named mask that can't be found fails the whole load, even though the image itself exists.
    // Masks are tried as JPEG first, then PNG.
    if (!mask.empty() && !TFile::Exists(mask.c_str())) {
        if (Contains(mask, ".png") || Contains(mask, ".jpg")) return false;
        for (char const* extension : {".jpg", ".png"})
            if (LoadDecoded(name.c_str(), (mask + extension).c_str())) return true;
        return false;
    }

    // The size limit is applied to the image header, before any pixels are decoded.
    int const maxSide = HasFlag(kSurfaceSoftware) ? kImageMaxSideDefault : static_cast<int>(kMaxSurfaceSide);

    // A JPEG may bring its own alpha as a PNG beside it ("photo.jpg" and "photo.mask.png").
    bool const isPng = Contains(name, ".png");
    // Follows the order of tests in Decode, where ".png" wins when a name contains both. It also
    // guarantees that the rfind below finds ".jpg".
    bool const isJpeg = !isPng && Contains(name, ".jpg");
    if (isJpeg && TPlatform::GetConfig(TPlatform::kAutoMergeMask, str()).to_int() != 0) {
        std::string autoMask = name;
        autoMask.replace(autoMask.rfind(".jpg"), 4, ".mask.png");
        if (TFile::Exists(autoMask.c_str())) {
            // The mask found beside the image replaces one the caller passed.
            mask = autoMask;
            SetFlag(kSurfaceAlpha, true);
            SetFlag(kSurfaceAutoAlpha, false);
        }
    }

    TDecodedImage image;
    if (!Decode(name, false, maxSide, &image)) return false;
    // An answer of -1 leaves the alpha flag as it was.
    if (image.hasAlpha >= 0 && HasFlag(kSurfaceAutoAlpha)) SetFlag(kSurfaceAlpha, image.hasAlpha != 0);

    if (!mask.empty() && (Contains(mask, ".png") || Contains(mask, ".jpg"))) {
        TDecodedImage maskImage;
        if (!Decode(mask, true, maxSide, &maskImage)) return false;
        // Only a mask of the same block side is merged: its red bytes become the alpha.
        if (maskImage.side == image.side) {
            size_t const count = static_cast<size_t>(image.side) * image.side;
            // Pixels are four bytes with red at offset 2 and alpha at offset 3; both blocks are
            // side by side pixels, so one index serves both.
            for (size_t i = 0; i < count; ++i) image.block[i * 4 + 3] = maskImage.block[i * 4 + 2];
        }
    }

    unsigned int const side = static_cast<unsigned int>(image.side);
    unsigned int surfaceHeight = side;
    // Here the height gets its own power of two: an image 300 wide and 100 high in a block of side
    // 512 gets a 512x128 surface, with borders of 106 and 14 computed below.
    if (HasFlag(kSurfaceSimple) || !TRenderer::GetInstance()->GetTextureSquareFlag())
        surfaceHeight = PowerOfTwoAtLeast(static_cast<unsigned int>(image.height));
    if ((side > kMaxSurfaceSide || surfaceHeight > kMaxSurfaceSide) && !HasFlag(kSurfaceSoftware))
        return false;

    // The names are set before CreateSurface and emptied again if it fails, so a failed load
    // leaves no name behind.
    mName = fileName;
    mMaskName = mask.c_str();
    if (!CreateSurface(side, surfaceHeight, false)) {
        WriteDbg("texture \"%s\": no surface of %ux%u", fileName, side, surfaceHeight);
        mName = str();
        mMaskName = str();
        return false;
    }
    mWidth = static_cast<uint32_t>(image.width);
    mHeight = static_cast<uint32_t>(image.height);
    mBorderX = (side - mWidth) / 2;
    mBorderY = (surfaceHeight - mHeight) / 2;
    FillSurface(side, surfaceHeight, reinterpret_cast<TColor32*>(image.block));
    return true;
}
