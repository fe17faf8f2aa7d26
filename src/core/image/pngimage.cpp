/*
 * Turns a PNG read through the logical file layer into a square block of 4-byte pixels.
 * EzPngLoadImage opens the file and checks its signature, PngLoadImage runs libpng, and both work
 * on one TPngDecode record. The read, error and warning callbacks get that record back from
 * libpng. Once the file is open, every way out goes through ReleaseDecode, so whatever is acquired
 * must be stored in the record before the next call that can fail.
 */
#include "core/image/pngimage.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/base/debug.h"
#include "core/io/file.h"

namespace {

// Everything one decode owns, so an error jump from inside libpng can release it all.
struct TPngDecode {
    char const* name = nullptr;
    TFile* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    unsigned char* block = nullptr;
    png_bytep* rows = nullptr;
    char message[256] = {0};
};

// A short read counts as an error, so a truncated file ends in png_error, which does not return
// here.
void png_read_data(png_structp png, png_bytep data, png_size_t length) {
    auto* decode = static_cast<TPngDecode*>(png_get_io_ptr(png));
    if (qz_read(decode->file, data, length) != length) png_error(png, "Read Error");
}

// libpng requires this handler not to return. The text is first copied into the record, cut to 255
// characters, because the setjmp branch logs it after libpng's frames are gone.
void png_cexcept_error(png_structp png, png_const_charp message) {
    auto* decode = static_cast<TPngDecode*>(png_get_error_ptr(png));
    std::snprintf(decode->message, sizeof decode->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void png_log_warning(png_structp png, png_const_charp message) {
    auto* decode = static_cast<TPngDecode*>(png_get_error_ptr(png));
    WriteDbg("PNG image \"%s\": %s", decode->name, message ? message : "warning");
}

// Works on a half-filled record: png and info are destroyed only if they were made, and pointers
// are nulled after release.
void ReleaseDecode(TPngDecode* decode) {
    if (decode->png) png_destroy_read_struct(&decode->png, decode->info ? &decode->info : nullptr, nullptr);
    delete[] decode->rows;
    decode->rows = nullptr;
    ImageFreeBlock(decode->block);
    decode->block = nullptr;
    if (decode->file) qz_close(decode->file);
    decode->file = nullptr;
}

// The libpng part of the decode. Only plain data lives in this frame: an error jumps back
// to its setjmp, and everything to release is reachable from the decode record.
bool PngLoadImage(TPngDecode* decode, int maxSide, int* outWidth, int* outHeight, int* outSide,
                  int* outAlpha) {
    decode->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, decode, png_cexcept_error, png_log_warning);
    if (!decode->png) return false;
    decode->info = png_create_info_struct(decode->png);
    if (!decode->info) return false;
    // Errors raised by the libpng calls below land here. Only the record is read after the jump,
    // since locals changed since setjmp would have indeterminate values.
    if (setjmp(png_jmpbuf(decode->png))) {
        WriteDbg("PNG image \"%s\": %s", decode->name, decode->message);
        return false;
    }

    png_set_read_fn(decode->png, decode, png_read_data);
    // The caller has already consumed the 8 signature bytes, so libpng must not expect them again.
    png_set_sig_bytes(decode->png, 8);
    png_read_info(decode->png, decode->info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(decode->png, decode->info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);

    // The header decides whether the image is taken before any pixel memory is.
    int side = 0;
    size_t bytes = 0;
    if (!ImageCheckHeader(decode->name, "PNG", width, height, maxSide, &side, &bytes)) return false;

    // From here to png_read_update_info, each request steers the output towards four 8-bit
    // channels, whatever the file's depth and colour type.
    if (depth == 16) png_set_strip_16(decode->png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(decode->png);
    if (depth < 8 && colorType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(decode->png);
    if (png_get_valid(decode->png, decode->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(decode->png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(decode->png);
    int hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) ? 1 : 0;
    bool const paletteImage = colorType == PNG_COLOR_TYPE_PALETTE;
    // Opaque alpha is added only to pixels that have no alpha channel of their own.
    png_set_filler(decode->png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(decode->png);
    double fileGamma = 0.0;
    // 2.2 is the display exponent. A file gamma of 0.45455 gives a product of about 1, so samples
    // stay practically unchanged; without a gAMA chunk no correction is requested.
    if (png_get_gAMA(decode->png, decode->info, &fileGamma)) png_set_gamma(decode->png, 2.2, fileGamma);
    // Must precede png_read_update_info; png_read_image then runs all passes of an interlaced file
    // over the same rows.
    png_set_interlace_handling(decode->png);

    png_read_update_info(decode->png, decode->info);
    // Read again because the colour type now describes the transformed output, not the file.
    png_get_IHDR(decode->png, decode->info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    // libpng writes this many bytes through each row pointer, so a width of 100 must give exactly
    // 400.
    if (png_get_rowbytes(decode->png, decode->info) != static_cast<size_t>(width) * 4) {
        WriteDbg("PNG image \"%s\": unexpected row layout", decode->name);
        return false;
    }
    // A palette image with a transparency chunk now has an alpha channel, and says so.
    if (paletteImage) hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) ? 1 : 0;

    decode->block = static_cast<unsigned char*>(std::calloc(bytes, 1));
    // Jumps to the setjmp branch above, which logs the message and returns false.
    if (!decode->block) png_error(decode->png, "Visual PNG: out of memory");
    decode->rows = new (std::nothrow) png_bytep[height];
    if (!decode->rows) png_error(decode->png, "Visual PNG: out of memory");
    size_t const pitch = static_cast<size_t>(side) * 4;
    // Rows start side pixels apart: with side 128 and width 100, row 1 begins at byte 512, and the
    // last 112 bytes of each row stay zero.
    for (png_uint_32 r = 0; r < height; ++r) decode->rows[r] = decode->block + r * pitch;
    png_read_image(decode->png, decode->rows);
    // Reads on to the end chunk, so a file cut off after its pixels still fails.
    png_read_end(decode->png, nullptr);

    *outWidth = static_cast<int>(width);
    *outHeight = static_cast<int>(height);
    *outSide = side;
    *outAlpha = hasAlpha;
    return true;
}

}  // namespace

bool EzPngLoadImage(char const* name, unsigned char** block, int* width, int* height, int* side,
                    unsigned long* unused, int* hasAlpha, int maxSide) {
    // Cleared even when the argument check below fails; the size outputs are written only on
    // success.
    if (unused) *unused = 0;
    if (!name || !block || !width || !height || !side) return false;
    *block = nullptr;
    TPngDecode decode;
    decode.name = name;
    decode.file = qz_open(name, kFileRead);
    if (!decode.file) {
        WriteDbg("PNG image \"%s\": cannot open the file", name);
        return false;
    }
    unsigned char signature[8];
    if (qz_read(decode.file, signature, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        WriteDbg("PNG image \"%s\": not a PNG file", name);
        ReleaseDecode(&decode);
        return false;
    }
    int w = 0, h = 0, s = 0, alpha = 0;
    if (!PngLoadImage(&decode, maxSide, &w, &h, &s, &alpha)) {
        ReleaseDecode(&decode);
        return false;
    }
    *block = decode.block;
    // The caller owns the block now; clearing the pointer keeps ReleaseDecode from freeing it.
    decode.block = nullptr;
    ReleaseDecode(&decode);
    *width = w;
    *height = h;
    *side = s;
    if (hasAlpha) *hasAlpha = alpha;
    return true;
}

void EzPngFreeImage(unsigned char* block) {
    ImageFreeBlock(block);
}
