#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/image/imagefixtures.h"
#include "core/image/jp2image.h"
#include "core/image/jpegimage.h"
#include "core/image/pngimage.h"
#include "testpaths.h"

using namespace imagefixtures;

namespace {

// A decoded block, released by the decoder that made it.
struct TDecoded {
    unsigned char* block = nullptr;
    int width = 0, height = 0, side = 0, alpha = -1;
    void (*release)(unsigned char*) = nullptr;
    ~TDecoded() {
        if (block && release) release(block);
    }
    // Bytes of the pixel at (x, y) as 0xAARRGGBB (memory order blue, green, red, alpha).
    uint32_t At(int x, int y) const {
        unsigned char const* p = block + (static_cast<size_t>(y) * side + x) * 4;
        return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
};

bool DecodePng(std::string const& name, TDecoded* out, int maxSide = kImageMaxSideDefault) {
    out->release = EzPngFreeImage;
    unsigned long unused = 0;
    return EzPngLoadImage(name.c_str(), &out->block, &out->width, &out->height, &out->side, &unused,
                          &out->alpha, maxSide);
}

bool DecodeJpeg(std::string const& name, TDecoded* out, int maxSide = kImageMaxSideDefault) {
    out->release = EzJpegFreeImage;
    return EzJpegLoadImage(name.c_str(), &out->block, &out->width, &out->height, &out->side, maxSide);
}

bool DecodeJp2(std::string const& name, TDecoded* out, int maxSide = kImageMaxSideDefault) {
    out->release = EzJp2FreeImage;
    return EzJp2LoadImage(name.c_str(), &out->block, &out->width, &out->height, &out->side, &out->alpha,
                          maxSide);
}

std::string Fixture(char const* file) {
    return std::string("::") + VELMORA_TEST_DATA + "/images/" + file;
}

void ExpectNear(uint32_t actual, uint32_t expected, int tolerance, std::string const& what) {
    for (int shift = 0; shift < 32; shift += 8) {
        int const a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        EXPECT_LE(std::abs(a - e), tolerance)
            << what << std::hex << ": got " << actual << ", expected " << expected;
    }
}

// Four distinct pixels with four alphas, as a 2x2 picture.
std::vector<uint32_t> const kFour = {0xFFFF0000, 0x8000FF00, 0x400000FF, 0x00FFFFFF};

}  // namespace

TEST(PngImage, BlockIsPowerOfTwoSquareWithBgraBytesAndZeroMargin) {
    TScratchFolder dir;
    std::vector<uint32_t> pixels(300 * 200, 0xFF112233);
    pixels[0] = 0x80A0B0C0;
    pixels[299] = 0xFF010203;
    pixels[199 * 300 + 299] = 0xFFFEFDFC;
    ASSERT_TRUE(WritePng(dir.Path("a.png"), 300, 200, pixels));
    TDecoded d;
    ASSERT_TRUE(DecodePng(dir.Name("a.png"), &d));
    EXPECT_EQ(300, d.width);
    EXPECT_EQ(200, d.height);
    EXPECT_EQ(512, d.side);
    EXPECT_EQ(1, d.alpha);
    // Memory order blue, green, red, alpha.
    EXPECT_EQ(0xC0, d.block[0]);
    EXPECT_EQ(0xB0, d.block[1]);
    EXPECT_EQ(0xA0, d.block[2]);
    EXPECT_EQ(0x80, d.block[3]);
    EXPECT_EQ(0xFF010203u, d.At(299, 0));
    EXPECT_EQ(0xFFFEFDFCu, d.At(299, 199));
    EXPECT_EQ(0xFF112233u, d.At(150, 100));
    for (int i = 300; i < 512; ++i) EXPECT_EQ(0u, d.At(i, 5));
    for (int i = 200; i < 512; ++i) EXPECT_EQ(0u, d.At(5, i));
    EXPECT_EQ(0u, d.At(511, 511));
}

TEST(PngImage, OnePixelImageHasSideOne) {
    TScratchFolder dir;
    ASSERT_TRUE(WriteSolidPng(dir.Path("one.png"), 1, 1, 0xFF405060));
    TDecoded d;
    ASSERT_TRUE(DecodePng(dir.Name("one.png"), &d));
    EXPECT_EQ(1, d.side);
    EXPECT_EQ(0xFF405060u, d.At(0, 0));
}

// Every colour type and depth arrives as the same four bytes per pixel; the alpha answer
// follows the file's own alpha channel (palette images with transparency count as having one).
TEST(PngImage, ColourTypesConvertToBgraWithTheRightAlphaAnswer) {
    struct Case {
        char const* what;
        TPngOptions options;
        std::vector<uint32_t> pixels;
        std::vector<uint32_t> expected;
        int alpha;
    };
    std::vector<uint32_t> const opaque = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    std::vector<uint32_t> const greys = {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF};
    std::vector<uint32_t> const greyAlpha = {0xFF000000, 0x80555555, 0x40AAAAAA, 0x00FFFFFF};
    std::vector<Case> const cases = {
        {"rgba", {PNG_COLOR_TYPE_RGB_ALPHA, 8}, kFour, kFour, 1},
        {"rgba 16-bit", {PNG_COLOR_TYPE_RGB_ALPHA, 16}, kFour, kFour, 1},
        {"rgba interlaced", {PNG_COLOR_TYPE_RGB_ALPHA, 8, true}, kFour, kFour, 1},
        {"rgb", {PNG_COLOR_TYPE_RGB, 8}, opaque, opaque, 0},
        {"rgb 16-bit", {PNG_COLOR_TYPE_RGB, 16}, opaque, opaque, 0},
        {"palette", {PNG_COLOR_TYPE_PALETTE, 8}, opaque, opaque, 0},
        {"palette with transparency", {PNG_COLOR_TYPE_PALETTE, 8, false, true}, kFour, kFour, 1},
        {"palette 2-bit with transparency", {PNG_COLOR_TYPE_PALETTE, 2, false, true}, kFour, kFour, 1},
        {"grey", {PNG_COLOR_TYPE_GRAY, 8}, greys, greys, 0},
        {"grey 2-bit", {PNG_COLOR_TYPE_GRAY, 2}, greys, greys, 0},
        {"grey with alpha", {PNG_COLOR_TYPE_GRAY_ALPHA, 8}, greyAlpha, greyAlpha, 1},
        // A colour key makes pixel 0 transparent, but the image reports no alpha channel.
        {"rgb with transparency",
         {PNG_COLOR_TYPE_RGB, 8, false, true},
         opaque,
         {0x00FF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF},
         0},
        {"grey with transparency",
         {PNG_COLOR_TYPE_GRAY, 8, false, true},
         greys,
         {0x00000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF},
         0},
    };
    TScratchFolder dir;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WritePng(dir.Path("c.png"), 2, 2, c.pixels, c.options));
        TDecoded d;
        ASSERT_TRUE(DecodePng(dir.Name("c.png"), &d));
        EXPECT_EQ(2, d.side);
        EXPECT_EQ(c.alpha, d.alpha);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.expected[i], d.At(i % 2, i / 2)) << "pixel " << i;
    }
}

TEST(PngImage, GammaChunkCorrectsToScreenGammaAndItsAbsenceLeavesBytes) {
    TScratchFolder dir;
    std::vector<uint32_t> const pixels = {0xFF808080};
    TPngOptions plain{PNG_COLOR_TYPE_RGB, 8};
    TPngOptions linear = plain;
    linear.gamma = 1.0;  // a linear file shown on a 2.2 screen gets brighter mid-tones
    ASSERT_TRUE(WritePng(dir.Path("plain.png"), 1, 1, pixels, plain));
    ASSERT_TRUE(WritePng(dir.Path("linear.png"), 1, 1, pixels, linear));
    TDecoded a, b;
    ASSERT_TRUE(DecodePng(dir.Name("plain.png"), &a));
    ASSERT_TRUE(DecodePng(dir.Name("linear.png"), &b));
    EXPECT_EQ(0xFF808080u, a.At(0, 0));
    ExpectNear(b.At(0, 0), 0xFFBABABA, 2, "gamma 1.0 -> 2.2");
}

TEST(JpegImage, DecodesColourAndGreyToOpaqueBgra) {
    TScratchFolder dir;
    std::vector<uint32_t> pixels(40 * 24, 0xFF2040C0);
    ASSERT_TRUE(WriteJpeg(dir.Path("c.jpg"), 40, 24, pixels));
    ASSERT_TRUE(WriteJpeg(dir.Path("g.jpg"), 40, 24, std::vector<uint32_t>(40 * 24, 0xFF909090), true));
    TDecoded c, g;
    ASSERT_TRUE(DecodeJpeg(dir.Name("c.jpg"), &c));
    EXPECT_EQ(40, c.width);
    EXPECT_EQ(24, c.height);
    EXPECT_EQ(64, c.side);
    ExpectNear(c.At(0, 0), 0xFF2040C0, 3, "colour");
    ExpectNear(c.At(39, 23), 0xFF2040C0, 3, "colour corner");
    EXPECT_NEAR(0xC0, c.block[0], 3) << "blue first";
    ASSERT_TRUE(DecodeJpeg(dir.Name("g.jpg"), &g));
    ExpectNear(g.At(10, 10), 0xFF909090, 2, "grey");
}

TEST(Jp2Image, ThreeComponentsAreOpaqueWithEdgeCopiesInTheMargin) {
    for (char const* file : {"rgb3x2.jp2", "rgb3x2.j2k"}) {
        SCOPED_TRACE(file);
        TDecoded d;
        ASSERT_TRUE(DecodeJp2(Fixture(file), &d));
        EXPECT_EQ(3, d.width);
        EXPECT_EQ(2, d.height);
        EXPECT_EQ(4, d.side);
        EXPECT_EQ(0, d.alpha);
        EXPECT_EQ(0xFFFF0000u, d.At(0, 0));
        EXPECT_EQ(0xFF00FF00u, d.At(1, 0));
        EXPECT_EQ(0xFF0000FFu, d.At(2, 0));
        EXPECT_EQ(0xFFFFFFFFu, d.At(0, 1));
        EXPECT_EQ(0xFF000000u, d.At(1, 1));
        EXPECT_EQ(0xFF383838u, d.At(2, 1));
        EXPECT_EQ(0xFF0000FFu, d.At(3, 0)) << "last column repeated";
        EXPECT_EQ(0xFFFFFFFFu, d.At(0, 3)) << "last row repeated";
        EXPECT_EQ(0xFF383838u, d.At(3, 3));
    }
}

TEST(Jp2Image, FourthComponentIsAlpha) {
    TDecoded d;
    ASSERT_TRUE(DecodeJp2(Fixture("rgba3x2.jp2"), &d));
    EXPECT_EQ(1, d.alpha);
    EXPECT_EQ(0xFFFF0000u, d.At(0, 0));
    EXPECT_EQ(0x8000FF00u, d.At(1, 0));
    EXPECT_EQ(0x000000FFu, d.At(2, 0));
    EXPECT_EQ(0x00383838u, d.At(3, 1));
}

TEST(Jp2Image, GreyImageIsOpaqueGrey) {
    TDecoded d;
    ASSERT_TRUE(DecodeJp2(Fixture("grey2x2.jp2"), &d));
    EXPECT_EQ(2, d.side);
    EXPECT_EQ(0, d.alpha);
    EXPECT_EQ(0xFF000000u, d.At(0, 0));
    EXPECT_EQ(0xFF555555u, d.At(1, 0));
    EXPECT_EQ(0xFFAAAAAAu, d.At(0, 1));
    EXPECT_EQ(0xFFFFFFFFu, d.At(1, 1));
}

namespace {

// Byte surgery on valid files.
void PutBE32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}
void PutBE16(std::vector<unsigned char>& b, size_t at, uint16_t v) {
    b[at] = static_cast<unsigned char>(v >> 8);
    b[at + 1] = static_cast<unsigned char>(v);
}
size_t FindMarker(std::vector<unsigned char> const& b, unsigned char first, unsigned char second) {
    for (size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == first && b[i + 1] == second) return i;
    return std::string::npos;
}
// A PNG whose header claims another size (with a valid checksum, so only the size is wrong).
std::vector<unsigned char> PngWithSize(std::vector<unsigned char> b, uint32_t width, uint32_t height) {
    PutBE32(b, 16, width);
    PutBE32(b, 20, height);
    PutBE32(b, 29, static_cast<uint32_t>(crc32(0, b.data() + 12, 17)));
    return b;
}
std::vector<unsigned char> JpegWithSize(std::vector<unsigned char> b, uint16_t width, uint16_t height) {
    size_t const sof = FindMarker(b, 0xFF, 0xC0);
    PutBE16(b, sof + 5, height);
    PutBE16(b, sof + 7, width);
    return b;
}
std::vector<unsigned char> CodeStreamWithSize(std::vector<unsigned char> b, uint32_t width, uint32_t height) {
    size_t const siz = FindMarker(b, 0xFF, 0x51);
    PutBE32(b, siz + 6, width);
    PutBE32(b, siz + 10, height);
    return b;
}
std::vector<unsigned char> CodeStreamWithComponents(std::vector<unsigned char> b, uint16_t count) {
    PutBE16(b, FindMarker(b, 0xFF, 0x51) + 38, count);
    return b;
}
std::vector<unsigned char> Cut(std::vector<unsigned char> b, size_t keep) {
    b.resize(keep);
    return b;
}
std::vector<unsigned char> Noise(int width, int height) {
    std::vector<unsigned char> b;
    uint32_t seed = 12345;
    for (int i = 0; i < width * height; ++i) {
        seed = seed * 1103515245 + 12345;
        b.push_back(static_cast<unsigned char>(seed >> 16));
    }
    return b;
}

}  // namespace

// Damaged files never hand out a block and never end the process; each leaves a log line.
TEST(ImageDecoders, DamagedImagesFailWithALogLine) {
    TScratchFolder dir;
    // Noisy pictures, so that their data is long and a cut lands inside the pixels.
    std::vector<unsigned char> const noise = Noise(64, 64);
    std::vector<uint32_t> pixels;
    for (unsigned char n : noise) pixels.push_back(0xFF000000u | n << 16 | (255 - n) << 8 | (n ^ 0x5A));
    ASSERT_TRUE(WritePng(dir.Path("ok.png"), 64, 64, pixels));
    ASSERT_TRUE(WriteJpeg(dir.Path("ok.jpg"), 64, 64, pixels));
    auto const png = ReadBytes(dir.Path("ok.png"));
    auto const jpeg = ReadBytes(dir.Path("ok.jpg"));
    auto const jp2 = ReadBytes(std::string(VELMORA_TEST_DATA) + "/images/rgb3x2.jp2");
    auto const j2k = ReadBytes(std::string(VELMORA_TEST_DATA) + "/images/rgb3x2.j2k");
    auto const cmyk = ReadBytes(std::string(VELMORA_TEST_DATA) + "/images/cmyk4x4.jpg");
    auto wrongMagic = [](std::vector<unsigned char> b) {
        b[0] ^= 0xFF;
        b[1] ^= 0xFF;
        return b;
    };
    using Decoder = bool (*)(std::string const&, TDecoded*, int);
    struct Case {
        char const* what;
        Decoder decode;
        std::vector<unsigned char> bytes;
        char const* logged;
    };
    std::vector<Case> const cases = {
        {"png: empty", DecodePng, {}, "not a PNG"},
        {"png: wrong magic", DecodePng, wrongMagic(png), "not a PNG"},
        {"png: cut in the header", DecodePng, Cut(png, 20), "Read Error"},
        {"png: cut in the pixels", DecodePng, Cut(png, png.size() / 2), "PNG image"},
        {"png: huge header size", DecodePng, PngWithSize(png, 60000, 60000), "larger than"},
        {"png: size overflowing 31 bits", DecodePng, PngWithSize(png, 0x7FFFFFFF, 1), "PNG image"},
        {"png: zero width", DecodePng, PngWithSize(png, 0, 64), "PNG image"},
        {"jpeg: empty", DecodeJpeg, {}, "Empty input file"},
        {"jpeg: wrong magic", DecodeJpeg, wrongMagic(jpeg), "JPEG image"},
        {"jpeg: cut in the header", DecodeJpeg, Cut(jpeg, 100), "JPEG image"},
        {"jpeg: cut in the pixels", DecodeJpeg, Cut(jpeg, jpeg.size() / 2), "Premature end"},
        {"jpeg: huge header size", DecodeJpeg, JpegWithSize(jpeg, 60000, 60000), "larger than"},
        {"jpeg: cmyk", DecodeJpeg, cmyk, "JPEG image"},
        {"jp2: empty", DecodeJp2, {}, "not a JP2"},
        {"jp2: wrong magic", DecodeJp2, wrongMagic(jp2), "not a JP2"},
        {"jp2: cut", DecodeJp2, Cut(jp2, jp2.size() - 20), "JPEG 2000 image"},
        {"j2k: cut", DecodeJp2, Cut(j2k, j2k.size() - 20), "JPEG 2000 image"},
        {"j2k: 16384 components", DecodeJp2, CodeStreamWithComponents(j2k, 16384), "JPEG 2000 image"},
        {"j2k: huge header size", DecodeJp2, CodeStreamWithSize(j2k, 100000, 100000), "JPEG 2000 image"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteBytes(dir.Path("bad"), c.bytes));
        TLogCapture log;
        TDecoded d;
        EXPECT_FALSE(c.decode(dir.Name("bad"), &d, kImageMaxSideDefault));
        EXPECT_EQ(nullptr, d.block);
        EXPECT_TRUE(log.Contains(c.logged)) << log.All();
    }
}

TEST(ImageDecoders, MissingFilesFailWithALogLine) {
    TLogCapture log;
    TDecoded a, b, c;
    EXPECT_FALSE(DecodePng("::/nonexistent/x.png", &a));
    EXPECT_FALSE(DecodeJpeg("::/nonexistent/x.jpg", &b));
    EXPECT_FALSE(DecodeJp2("::/nonexistent/x.jp2", &c));
    EXPECT_EQ(3u, log.mLines.size()) << log.All();
}

// The side limit is checked on the header, before the pixels are decoded.
TEST(ImageDecoders, SideLimitAllowsTheLimitAndRefusesOneMore) {
    TScratchFolder dir;
    ASSERT_TRUE(WriteSolidPng(dir.Path("wide.png"), 1025, 1, 0xFF000000, {PNG_COLOR_TYPE_GRAY, 8}));
    ASSERT_TRUE(WriteSolidPng(dir.Path("edge.png"), 1024, 1, 0xFF000000, {PNG_COLOR_TYPE_GRAY, 8}));
    ASSERT_TRUE(WriteSolidJpeg(dir.Path("tall.jpg"), 8, 1025, 0xFF000000));
    TLogCapture log;
    TDecoded a, b, c, d;
    EXPECT_FALSE(DecodePng(dir.Name("wide.png"), &a, 1024));
    EXPECT_TRUE(DecodePng(dir.Name("edge.png"), &b, 1024));
    EXPECT_EQ(1024, b.side);
    EXPECT_FALSE(DecodeJpeg(dir.Name("tall.jpg"), &c, 1024));
    EXPECT_FALSE(DecodeJp2(Fixture("rgb3x2.jp2"), &d, 2));
    EXPECT_TRUE(log.Contains("larger than 1024")) << log.All();
}
