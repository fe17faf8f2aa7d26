/*
 * Decodes a JPEG 2000 image into a square block of four-byte pixels. EzJp2LoadImage detects the
 * format, gives OpenJPEG a stream whose callbacks work on an open TFile, checks the header,
 * decodes, and has FillBlock copy the components into the block. The size check sits between
 * header and pixels, so a refused image is never decoded. Once the OpenJPEG objects are requested,
 * a failure clears the ok flag, which skips the remaining steps and leads to one shared cleanup.
 */
#include "core/image/jp2image.h"

#include <openjpeg.h>

#include <cstring>

#include "core/base/debug.h"
#include "core/io/file.h"

namespace {

// Colour, alpha and a few spare channels; nothing this engine shows has more.
constexpr OPJ_UINT32 kMaxComponents = 8;

// The stream operations over an open file.
OPJ_SIZE_T jp2_read(void* buffer, OPJ_SIZE_T count, void* user) {
    // OpenJPEG expects -1, not 0, at the end of the stream. A short read is passed on with its
    // real count.
    unsigned long const got = static_cast<TFile*>(user)->Read(buffer, count);
    return got == 0 ? static_cast<OPJ_SIZE_T>(-1) : got;
}

OPJ_OFF_T jp2_skip(OPJ_OFF_T count, void* user) {
    auto* file = static_cast<TFile*>(user);
    // Returns the distance really moved, measured by the position before and after: from 100 to
    // 150 is 50.
    long const before = file->Tell();
    file->Seek(static_cast<long>(count), kSeekFromCurrent);
    return file->Tell() - before;
}

OPJ_BOOL jp2_seek(OPJ_OFF_T offset, void* user) {
    auto* file = static_cast<TFile*>(user);
    file->Seek(static_cast<long>(offset), kSeekFromStart);
    // Success is judged by the position reached, since the seek's own result is not used.
    return file->Tell() == offset ? OPJ_TRUE : OPJ_FALSE;
}

// OpenJPEG calls this from opj_stream_destroy. It closes the file but does not delete the TFile,
// which is a local of EzJp2LoadImage.
void jp2_close(void* user) {
    static_cast<TFile*>(user)->Close();
}

void jp2_log_error(char const* message, void* user) {
    // OpenJPEG's messages end with a line break; the log adds its own.
    size_t length = std::strlen(message);
    while (length > 0 && (message[length - 1] == '\n' || message[length - 1] == '\r')) --length;
    WriteDbg("JPEG 2000 image \"%s\": %.*s", static_cast<char const*>(user), static_cast<int>(length),
             message);
}

// The file format by its first bytes: a JP2 signature box or a bare code stream.
bool DetectFormat(TFile& file, OPJ_CODEC_FORMAT* format) {
    unsigned char head[12] = {0};
    unsigned long const got = file.Read(head, sizeof head);
    // Back to the start, because the decoder has to see the signature bytes again.
    file.Seek(0, kSeekFromStart);
    static unsigned char const kJp2Box[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static unsigned char const kCodeStream[4] = {0xFF, 0x4F, 0xFF, 0x51};
    // The count is tested first so that a file shorter than the signature is not compared.
    if (got >= 12 && std::memcmp(head, kJp2Box, 12) == 0) {
        *format = OPJ_CODEC_JP2;
        return true;
    }
    if (got >= 4 && std::memcmp(head, kCodeStream, 4) == 0) {
        *format = OPJ_CODEC_J2K;
        return true;
    }
    return false;
}

// One sample as a byte: precisions up to 8 bits are shifted up, wider ones down.
inline unsigned char SampleByte(int value, opj_image_comp_t const& comp) {
    int const precision = static_cast<int>(comp.prec);
    // Moves signed samples into the unsigned range: at 8 bits, -128 becomes 0 and 127 becomes 255.
    if (comp.sgnd && precision > 0) value += 1 << (precision - 1);
    // A 4-bit 15 becomes 240, not 255, as the low bits are filled with zeros. A 12-bit 4095 is
    // shifted down by 4 and gives 255.
    if (precision <= 8) return static_cast<unsigned char>(value << (8 - precision));
    return static_cast<unsigned char>(value >> (precision - 8));
}

// Writes one component into byte `channel` of every pixel of the block, the margin
// repeating the last column and row.
void FillChannel(unsigned char* block, int side, int width, int height, int channel,
                 opj_image_comp_t const& comp) {
    size_t const pitch = static_cast<size_t>(side) * 4;
    // A spacing of 0 is taken as 1 to avoid dividing by zero below.
    int const dx = comp.dx ? static_cast<int>(comp.dx) : 1;
    int const dy = comp.dy ? static_cast<int>(comp.dy) : 1;
    int const cw = static_cast<int>(comp.w);
    int const ch = static_cast<int>(comp.h);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = block + y * pitch;
        // A component may hold fewer samples than the image has pixels. With a spacing of 2,
        // pixels 4 and 5 both use sample 2; if the component ends at sample 1, the clamp picks
        // that one.
        int const cy = y / dy < ch ? y / dy : ch - 1;
        for (int x = 0; x < width; ++x) {
            int const cx = x / dx < cw ? x / dx : cw - 1;
            row[x * 4 + channel] = SampleByte(comp.data[static_cast<size_t>(cy) * cw + cx], comp);
        }
        for (int x = width; x < side; ++x) row[x * 4 + channel] = row[(width - 1) * 4 + channel];
    }
    // Runs after the right margin is filled, so copying the last image row over the whole side
    // also fills the corner. For a 3x2 image in a 4x4 block, column 3 repeats column 2, then rows
    // 2 and 3 repeat row 1.
    for (int y = height; y < side; ++y) {
        unsigned char* row = block + y * pitch;
        unsigned char const* last = block + (height - 1) * pitch;
        for (int x = 0; x < side; ++x) row[x * 4 + channel] = last[x * 4 + channel];
    }
}

void FillChannelWith(unsigned char* block, int side, int channel, unsigned char value) {
    size_t const count = static_cast<size_t>(side) * side;
    for (size_t i = 0; i < count; ++i) block[i * 4 + channel] = value;
}

// FillChannel needs this to hold: with a width or height of 0 its clamp would give index -1.
bool Usable(opj_image_comp_t const& comp) {
    return comp.data && comp.w > 0 && comp.h > 0 && comp.prec > 0;
}

// Fills the block from the decoded image; returns the has-alpha answer.
int FillBlock(opj_image_t const& image, unsigned char* block, int side, int width, int height) {
    // The opacity component: one marked as alpha, else the one after the colours.
    int alphaIndex = -1;
    // If several components are marked as alpha, the last one wins.
    for (OPJ_UINT32 i = 0; i < image.numcomps; ++i)
        if (image.comps[i].alpha) alphaIndex = static_cast<int>(i);
    bool const grey = image.color_space == OPJ_CLRSPC_GRAY || image.numcomps < 3;
    int const colours = grey ? 1 : 3;
    // Covers files that mark none: with two components the second becomes alpha, with four colour
    // components the fourth.
    if (alphaIndex < 0 && static_cast<int>(image.numcomps) > colours) alphaIndex = colours;
    // The colour components in order, skipping the opacity one.
    int colourIndex[3] = {-1, -1, -1};
    // With alpha at index 0 of four components, the colours are 1, 2 and 3.
    int found = 0;
    for (OPJ_UINT32 i = 0; i < image.numcomps && found < colours; ++i)
        if (static_cast<int>(i) != alphaIndex) colourIndex[found++] = static_cast<int>(i);

    if (grey) {
        if (colourIndex[0] >= 0 && Usable(image.comps[colourIndex[0]])) {
            FillChannel(block, side, width, height, 0, image.comps[colourIndex[0]]);
            size_t const count = static_cast<size_t>(side) * side;
            // Covers the whole block, margin included. The alpha of 255 is a default that an
            // opacity component replaces further down.
            for (size_t i = 0; i < count; ++i) {
                block[i * 4 + 1] = block[i * 4 + 0];
                block[i * 4 + 2] = block[i * 4 + 0];
                block[i * 4 + 3] = 255;
            }
        } else {
            // Without a usable grey component the block is black and fully transparent, unless an
            // opacity component fills byte 3 below.
            std::memset(block, 0, static_cast<size_t>(side) * side * 4);
        }
    } else {
        // Red, green and blue go to bytes 2, 1 and 0.
        for (int c = 0; c < 3; ++c) {
            int const channel = 2 - c;
            if (colourIndex[c] >= 0 && Usable(image.comps[colourIndex[c]]))
                FillChannel(block, side, width, height, channel, image.comps[colourIndex[c]]);
            else
                FillChannelWith(block, side, channel, 0);
        }
        // Opaque by default; a usable opacity component overwrites it next.
        FillChannelWith(block, side, 3, 255);
    }
    if (alphaIndex >= 0 && Usable(image.comps[alphaIndex])) {
        FillChannel(block, side, width, height, 3, image.comps[alphaIndex]);
        return 1;
    }
    return 0;
}

}  // namespace

bool EzJp2LoadImage(char const* name, unsigned char** block, int* width, int* height, int* side,
                    int* hasAlpha, int maxSide) {
    // The has-alpha pointer is left out of this test because it may be null. Past this point the
    // caller's block pointer is cleared, so it stays null after a failure.
    if (!name || !block || !width || !height || !side) return false;
    *block = nullptr;
    TFile file;
    if (!file.Open(name, kFileRead)) {
        WriteDbg("JPEG 2000 image \"%s\": cannot open the file", name);
        return false;
    }
    OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
    if (!DetectFormat(file, &format)) {
        WriteDbg("JPEG 2000 image \"%s\": not a JP2 file or code stream", name);
        return false;
    }

    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    opj_codec_t* codec = opj_create_decompress(format);
    opj_image_t* image = nullptr;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0, s = 0, alpha = 0;
    bool ok = stream && codec;
    if (ok) {
        opj_stream_set_read_function(stream, jp2_read);
        opj_stream_set_skip_function(stream, jp2_skip);
        opj_stream_set_seek_function(stream, jp2_seek);
        opj_stream_set_user_data(stream, &file, jp2_close);
        // The length lets OpenJPEG work out how many bytes are left in the stream.
        opj_stream_set_user_data_length(stream, file.Size());
        opj_set_error_handler(codec, jp2_log_error, const_cast<char*>(name));
        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        // Strict mode makes a truncated code stream fail instead of giving a partly decoded
        // picture.
        ok = opj_setup_decoder(codec, &parameters) && opj_decoder_set_strict_mode(codec, OPJ_TRUE) &&
             opj_read_header(stream, codec, &image) && image;
    }
    size_t bytes = 0;
    bool refused = false;  // the header check has said why
    if (ok) {
        // The image area may start away from zero: x0 of 16 and x1 of 116 give a width of 100. The
        // wider type keeps the subtraction of two 32-bit values exact.
        long long const iw = static_cast<long long>(image->x1) - image->x0;
        long long const ih = static_cast<long long>(image->y1) - image->y0;
        // The decoder keeps every component at full size: their number is bounded too.
        if (image->numcomps == 0 || image->numcomps > kMaxComponents) {
            WriteDbg("JPEG 2000 image \"%s\": %u components", name, image->numcomps);
            ok = false;
        } else {
            ok = ImageCheckHeader(name, "JPEG 2000", iw, ih, maxSide, &s, &bytes);
        }
        refused = !ok;
        // The casts matter only after a passed check, which has bounded both values by maxSide.
        w = static_cast<int>(iw);
        h = static_cast<int>(ih);
    }
    // The header decided the size; now the pixels are decoded.
    if (ok) ok = opj_decode(codec, stream, image) && opj_end_decompress(codec, stream);
    if (ok) ok = (pixels = ImageAllocBlock(name, bytes)) != nullptr;
    if (ok) alpha = FillBlock(*image, pixels, s, w, h);
    if (!ok && !refused) WriteDbg("JPEG 2000 image \"%s\": cannot be decoded", name);

    // The stream is destroyed while the TFile still exists, because that call runs jp2_close on
    // it. The null tests cover a failure before an object was made.
    if (image) opj_image_destroy(image);
    if (codec) opj_destroy_codec(codec);
    if (stream) opj_stream_destroy(stream);
    if (!ok) {
        ImageFreeBlock(pixels);
        return false;
    }
    *block = pixels;
    *width = w;
    *height = h;
    *side = s;
    if (hasAlpha) *hasAlpha = alpha;
    return true;
}

void EzJp2FreeImage(unsigned char* block) {
    ImageFreeBlock(block);
}
