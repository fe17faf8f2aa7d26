/*
 * Decodes a JPEG file with libjpeg into a square block of blue, green, red, alpha pixels, reading
 * through a TFile. EzJpegLoadImage opens the file, JpegDecode makes the library calls in the order
 * they need, and ReleaseDecode frees what is left. A library error jumps back into JpegDecode,
 * which then returns false; what must be freed therefore sits in a TJpegDecode on the heap and not
 * in local variables. The block's margin stays zero.
 */
#include "core/image/jpegimage.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "core/base/debug.h"
#include "core/io/file.h"

namespace {

constexpr size_t kInputBufferSize = 4096;

// The error manager: library errors jump back into the decoder instead of ending the
// process; warnings go to the log (the first one of a decode only).
struct TJpegError {
    // Must stay the first member: the handlers cast the library's jpeg_error_mgr pointer back to
    // TJpegError.
    jpeg_error_mgr pub;
    jmp_buf jump;
    char const* name;
};

void jpeg_error_exit_recover(j_common_ptr cinfo) {
    auto* error = reinterpret_cast<TJpegError*>(cinfo->err);
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    WriteDbg("JPEG image \"%s\": %s", error->name, message);
    // The library does not expect error_exit to return, so control leaves by the jump, after the
    // message has been formatted from the still intact state.
    longjmp(error->jump, 1);
}

void jpeg_emit_message_log(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    auto* error = reinterpret_cast<TJpegError*>(cinfo->err);
    // The first warning is logged and later ones are just counted.
    if (error->pub.num_warnings++ == 0) {
        char message[JMSG_LENGTH_MAX];
        (*cinfo->err->format_message)(cinfo, message);
        WriteDbg("JPEG image \"%s\": %s", error->name, message);
    }
}

// The file source: the library's standard one with the file layer in place of stdio.
struct TJpegTFileSource {
    // Must stay first, for the same kind of cast from cinfo->src.
    jpeg_source_mgr pub;
    TFile* file;
    JOCTET* buffer;
    bool startOfFile;
};

void init_source_tfile(j_decompress_ptr cinfo) {
    reinterpret_cast<TJpegTFileSource*>(cinfo->src)->startOfFile = true;
}

boolean fill_input_buffer_tfile(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<TJpegTFileSource*>(cinfo->src);
    size_t const count = qz_read(source->file, source->buffer, kInputBufferSize);
    if (count == 0) {
        // A file that ends early is damaged: the decode fails rather than showing a
        // half-grey picture.
        if (source->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        ERREXIT(cinfo, JERR_INPUT_EOF);
    }
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = count;
    source->startOfFile = false;
    return TRUE;
}

void skip_input_data_tfile(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    auto* source = reinterpret_cast<TJpegTFileSource*>(cinfo->src);
    // With 100 bytes buffered and 5000 to skip, two full refills of 4096 are needed: 4900 remain
    // after the first step and 804 after the second, which leaves 3292 bytes in the buffer. If the
    // file ends first, the refill raises the error and ends the loop.
    while (count > static_cast<long>(source->pub.bytes_in_buffer)) {
        count -= static_cast<long>(source->pub.bytes_in_buffer);
        fill_input_buffer_tfile(cinfo);
    }
    source->pub.next_input_byte += count;
    source->pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void term_source_tfile(j_decompress_ptr) {}

void jpeg_stdio_src_tfile(j_decompress_ptr cinfo, TFile* file) {
    // Both allocations come from the permanent pool, which jpeg_destroy_decompress frees, so
    // ReleaseDecode does not handle them.
    if (!cinfo->src) {
        cinfo->src = static_cast<jpeg_source_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(TJpegTFileSource)));
        auto* source = reinterpret_cast<TJpegTFileSource*>(cinfo->src);
        source->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kInputBufferSize * sizeof(JOCTET)));
    }
    auto* source = reinterpret_cast<TJpegTFileSource*>(cinfo->src);
    source->pub.init_source = init_source_tfile;
    source->pub.fill_input_buffer = fill_input_buffer_tfile;
    source->pub.skip_input_data = skip_input_data_tfile;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = term_source_tfile;
    source->file = file;
    // An empty buffer makes the library call fill_input_buffer_tfile for its first byte.
    source->pub.bytes_in_buffer = 0;
    source->pub.next_input_byte = nullptr;
}

// Everything one decode owns, reachable after an error jump.
struct TJpegDecode {
    jpeg_decompress_struct cinfo;
    TJpegError error;
    TFile* file = nullptr;
    unsigned char* block = nullptr;
    bool created = false;
};

// Works for a decode stopped at any stage. The created flag keeps the library from destroying a
// structure that was not set up, and the pointers are cleared once released.
void ReleaseDecode(TJpegDecode* decode) {
    if (decode->created) jpeg_destroy_decompress(&decode->cinfo);
    decode->created = false;
    ImageFreeBlock(decode->block);
    decode->block = nullptr;
    if (decode->file) qz_close(decode->file);
    decode->file = nullptr;
}

// The library part of the decode; only plain data lives in this frame, so an error can
// jump back to its setjmp.
bool JpegDecode(TJpegDecode* decode, char const* name, int maxSide, int* outWidth, int* outHeight,
                int* outSide) {
    // The error manager comes before jpeg_create_decompress, because creating the decompressor can
    // already report an error.
    decode->cinfo.err = jpeg_std_error(&decode->error.pub);
    decode->error.pub.error_exit = jpeg_error_exit_recover;
    decode->error.pub.emit_message = jpeg_emit_message_log;
    decode->error.name = name;
    // Gives 0 when first passed and 1 after a jump from the error handler. The jump target is
    // valid only while this function is running.
    if (setjmp(decode->error.jump)) return false;

    jpeg_create_decompress(&decode->cinfo);
    decode->created = true;
    // Possible only now, as jpeg_create_decompress sets up the memory manager.
    decode->cinfo.mem->max_memory_to_use = kJpegMaxMemory;
    jpeg_stdio_src_tfile(&decode->cinfo, decode->file);
    jpeg_read_header(&decode->cinfo, TRUE);

    J_COLOR_SPACE const coding = decode->cinfo.jpeg_color_space;
    // Refuses codings such as CMYK, for which the library has no conversion to the output format
    // chosen below.
    if (coding != JCS_YCbCr && coding != JCS_GRAYSCALE && coding != JCS_RGB) {
        WriteDbg("JPEG image \"%s\": colour coding %d cannot be shown", name, static_cast<int>(coding));
        return false;
    }
    int side = 0;
    size_t bytes = 0;
    if (!ImageCheckHeader(name, "JPEG", decode->cinfo.image_width, decode->cinfo.image_height, maxSide, &side,
                          &bytes))
        return false;
    // Has to be set between reading the header and starting the decompression. The library fills
    // the alpha byte with 255.
    decode->cinfo.out_color_space = JCS_EXT_BGRA;
    decode->block = ImageAllocBlock(name, bytes);
    if (!decode->block) return false;

    jpeg_start_decompress(&decode->cinfo);
    size_t const pitch = static_cast<size_t>(side) * 4;
    while (decode->cinfo.output_scanline < decode->cinfo.output_height) {
        // Rows lie a whole block side apart: a 300x200 image has a side of 512 and a pitch of
        // 2048, of which the library writes 1200 bytes per row.
        JSAMPROW row = decode->block + decode->cinfo.output_scanline * pitch;
        jpeg_read_scanlines(&decode->cinfo, &row, 1);
    }
    // Valid only after the last scanline has been read, which the loop ensures.
    jpeg_finish_decompress(&decode->cinfo);
    *outWidth = static_cast<int>(decode->cinfo.image_width);
    *outHeight = static_cast<int>(decode->cinfo.image_height);
    *outSide = side;
    return true;
}

}  // namespace

bool EzJpegLoadImage(char const* name, unsigned char** block, int* width, int* height, int* side,
                     int maxSide) {
    if (!name || !block || !width || !height || !side) return false;
    *block = nullptr;
    auto* decode = new TJpegDecode();
    decode->file = qz_open(name, kFileRead);
    if (!decode->file) {
        WriteDbg("JPEG image \"%s\": cannot open the file", name);
        delete decode;
        return false;
    }
    int w = 0, h = 0, s = 0;
    bool const ok = JpegDecode(decode, name, maxSide, &w, &h, &s);
    if (ok) {
        *block = decode->block;
        // Hands the block to the caller; without this ReleaseDecode would free it.
        decode->block = nullptr;
        *width = w;
        *height = h;
        *side = s;
    }
    ReleaseDecode(decode);
    delete decode;
    return ok;
}

void EzJpegFreeImage(unsigned char* block) {
    ImageFreeBlock(block);
}
