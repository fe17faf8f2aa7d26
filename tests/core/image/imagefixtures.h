// Image files for the decoder and texture tests, written on the fly: PNGs of every colour
// type through libpng, JPEGs through libjpeg, damaged copies of them, and a scratch
// folder that holds them. Pixels are given as 0xAARRGGBB words.
#pragma once

#include <jpeglib.h>
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/base/debug.h"

namespace imagefixtures {

// A folder of its own, removed with everything in it at the end of the test.
class TScratchFolder {
public:
    TScratchFolder() {
        char pattern[] = "/tmp/velmora-images-XXXXXX";
        char* made = mkdtemp(pattern);
        mPath = made ? made : "/tmp";
    }
    ~TScratchFolder() { std::system(("rm -rf '" + mPath + "'").c_str()); }
    // The file's path on disk and its logical name (a literal path).
    std::string Path(std::string const& file) const { return mPath + "/" + file; }
    std::string Name(std::string const& file) const { return "::" + Path(file); }

private:
    std::string mPath;
};

struct TPngOptions {
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    bool interlaced = false;
    bool transparencyChunk =
        false;           // palette: entry alphas; colour/grey: the colour of pixel 0 is transparent
    double gamma = 0.0;  // 0: no gAMA chunk
};

inline uint8_t A(uint32_t p) {
    return p >> 24;
}
inline uint8_t R(uint32_t p) {
    return (p >> 16) & 0xFF;
}
inline uint8_t G(uint32_t p) {
    return (p >> 8) & 0xFF;
}
inline uint8_t B(uint32_t p) {
    return p & 0xFF;
}

// Writes a PNG of the given 0xAARRGGBB pixels (width x height). Palette images take the
// distinct colours in order of appearance (at most 256); grey images take the red byte.
inline bool WritePng(std::string const& path, int width, int height, std::vector<uint32_t> const& pixels,
                     TPngOptions const& options = TPngOptions()) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, options.bitDepth, options.colorType,
                 options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<uint32_t> palette;
    if (options.colorType == PNG_COLOR_TYPE_PALETTE) {
        for (uint32_t p : pixels) {
            bool known = false;
            for (uint32_t q : palette) known = known || q == p;
            if (!known) palette.push_back(p);
        }
        std::vector<png_color> entries;
        std::vector<png_byte> alphas;
        for (uint32_t p : palette) {
            entries.push_back(png_color{R(p), G(p), B(p)});
            alphas.push_back(A(p));
        }
        png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
        if (options.transparencyChunk)
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    } else if (options.transparencyChunk) {
        int const scale = options.bitDepth == 16 ? 257 : 1;
        png_color_16 key{};
        key.red = static_cast<png_uint_16>(R(pixels[0]) * scale);
        key.green = static_cast<png_uint_16>(G(pixels[0]) * scale);
        key.blue = static_cast<png_uint_16>(B(pixels[0]) * scale);
        key.gray = static_cast<png_uint_16>(
            (R(pixels[0]) >> (8 - (options.bitDepth < 8 ? options.bitDepth : 8))) * scale);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (options.gamma > 0.0) png_set_gAMA(png, info, options.gamma);
    png_write_info(png, info);
    if (options.bitDepth == 16) png_set_swap(png);  // rows below are little-endian words
    if (options.bitDepth < 8) png_set_packing(png);

    bool const alpha = options.colorType & PNG_COLOR_MASK_ALPHA;
    bool const grey = !(options.colorType & PNG_COLOR_MASK_COLOR);
    int const channels = options.colorType == PNG_COLOR_TYPE_PALETTE ? 1 : (grey ? 1 : 3) + (alpha ? 1 : 0);
    int const sampleBytes = options.bitDepth == 16 ? 2 : 1;
    std::vector<png_byte> row(static_cast<size_t>(width) * channels * sampleBytes);
    int const passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            size_t o = 0;
            auto put = [&](unsigned v) {
                if (sampleBytes == 2) {
                    unsigned const wide = v * 257;
                    row[o++] = static_cast<png_byte>(wide & 0xFF);
                    row[o++] = static_cast<png_byte>(wide >> 8);
                } else {
                    row[o++] = static_cast<png_byte>(v);
                }
            };
            for (int x = 0; x < width; ++x) {
                uint32_t const p = pixels[static_cast<size_t>(y) * width + x];
                if (options.colorType == PNG_COLOR_TYPE_PALETTE) {
                    size_t index = 0;
                    while (palette[index] != p) ++index;
                    row[o++] = static_cast<png_byte>(index);
                    continue;
                }
                if (grey) {
                    put(options.bitDepth < 8 ? R(p) >> (8 - options.bitDepth) : R(p));
                } else {
                    put(R(p));
                    put(G(p));
                    put(B(p));
                }
                if (alpha) put(A(p));
            }
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// A PNG of one colour.
inline bool WriteSolidPng(std::string const& path, int width, int height, uint32_t color,
                          TPngOptions const& options = TPngOptions()) {
    return WritePng(path, width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, color),
                    options);
}

// Writes a JPEG (YCbCr, or greyscale from the red bytes) at the given quality.
inline bool WriteJpeg(std::string const& path, int width, int height, std::vector<uint32_t> const& pixels,
                      bool grey = false, int quality = 100) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // No chroma subsampling, so small test pictures keep their colours.
    for (int c = 0; c < cinfo.num_components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * cinfo.input_components);
    while (cinfo.next_scanline < cinfo.image_height) {
        size_t o = 0;
        for (int x = 0; x < width; ++x) {
            uint32_t const p = pixels[static_cast<size_t>(cinfo.next_scanline) * width + x];
            row[o++] = R(p);
            if (!grey) {
                row[o++] = G(p);
                row[o++] = B(p);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

inline bool WriteSolidJpeg(std::string const& path, int width, int height, uint32_t color) {
    return WriteJpeg(path, width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, color));
}

inline std::vector<unsigned char> ReadBytes(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool WriteBytes(std::string const& path, std::vector<unsigned char> const& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Collects the log lines written while it lives.
class TLogCapture {
public:
    TLogCapture() {
        SetDbgSink([this](char const* line) { mLines.push_back(line); });
    }
    ~TLogCapture() { SetDbgSink(nullptr); }
    bool Contains(std::string const& text) const {
        for (auto const& line : mLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::string All() const {
        std::string all;
        for (auto const& line : mLines) all += line + "\n";
        return all;
    }
    std::vector<std::string> mLines;
};

}  // namespace imagefixtures
