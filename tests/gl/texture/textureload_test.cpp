/*
 * Checks how textures come from image files and from plain sizes: which file a name leads to,
 * which flags and surface it gets, and what happens when loading fails. Most tests write small
 * images into the scratch folder, fetch them by name through TTexture, and then inspect the
 * surface data or read texels back through Lock. The registry hands out a live texture again under
 * the same key, so a test that wants a fresh decode must first let go of its earlier pointers.
 * Failures are seen as an empty pointer together with text in a captured log.
 */
#include <zlib.h>

#include "gl/texture/texturefixture.h"
#include "testpaths.h"

using namespace imagefixtures;

namespace {

// Row by row for a 2 x 2 image: red and green above, blue and white below. kFourAlpha has the same
// colours with alpha falling from 0xFF to 0.
std::vector<uint32_t> const kFour = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
std::vector<uint32_t> const kFourAlpha = {0xFFFF0000, 0x8000FF00, 0x400000FF, 0x00FFFFFF};

std::string TestImage(char const* file) {
    return std::string(VELMORA_TEST_DATA) + "/images/" + file;
}

// Puts a ready-made sample into the scratch folder, where a name without extension can be probed
// beside it.
bool CopyFile(std::string const& from, std::string const& to) {
    return WriteBytes(to, ReadBytes(from));
}

// An asset of another kind, to share the registry with textures.
class TOtherAsset : public TAsset {
    // Supplies the ClassId that the registry test later hands to IsKindOf.
    VELMORA_CLASS_IDENTITY(TOtherAsset, TAsset)
};

}  // namespace

TEST_F(TextureTest, MissingExtensionIsProbedAsPngThenJpegThenJp2) {
    ASSERT_TRUE(WriteSolidJpeg(Path("bg.jpg"), 8, 8, 0xFF808080));
    auto t = TTexture::Get(Name("bg"));
    ASSERT_TRUE(t);
    // mName holds the name that was finally found, extension included, so it shows which try
    // succeeded.
    EXPECT_EQ(Name("bg.jpg"), Data(t).mName);
    EXPECT_EQ(8u, t->GetWidth());

    // With a PNG beside it, the PNG wins.
    ASSERT_TRUE(WriteSolidPng(Path("both.png"), 4, 4, 0xFF101010));
    ASSERT_TRUE(WriteSolidJpeg(Path("both.jpg"), 8, 8, 0xFF808080));
    auto both = TTexture::Get(Name("both"));
    ASSERT_TRUE(both);
    EXPECT_EQ(Name("both.png"), Data(both).mName);

    // JPEG 2000 comes last; an option part travels with every try.
    ASSERT_TRUE(CopyFile(TestImage("rgba3x2.jp2"), Path("pic.jp2")));
    auto pic = TTexture::Get(Name("pic?mipmap"));
    ASSERT_TRUE(pic);
    // The extension goes in before the "?", so "pic?mipmap" becomes "pic.jp2?mipmap" and not
    // "pic?mipmap.jp2".
    EXPECT_EQ(Name("pic.jp2?mipmap"), Data(pic).mName);
    EXPECT_TRUE(Data(pic).HasFlag(TTextureData::kSurfaceMipmap));
    EXPECT_TRUE(pic->HasAlpha()) << "the fourth component is alpha";

    // A missing file with an extension is not probed further.
    TLogCapture log;
    EXPECT_FALSE(TTexture::Get(Name("nothing.png")));
    EXPECT_FALSE(TTexture::Get(Name("nothing")));
    EXPECT_TRUE(log.Contains("not loaded")) << log.All();
}

TEST_F(TextureTest, OptionSuffixesSetFlagsBySubstringWithoutChangingTheKey) {
    // Written without an alpha channel, so alpha seen below can only come from the option part.
    ASSERT_TRUE(WriteSolidPng(Path("a.png"), 4, 4, 0xFF102030, {PNG_COLOR_TYPE_RGB, 8}));
    auto mip = TTexture::Get(Name("a.png?mipmap"));
    ASSERT_TRUE(mip);
    EXPECT_TRUE(Data(mip).HasFlag(TTextureData::kSurfaceMipmap));
    // The three booleans are alpha, mipmap and simple. The option stays part of the name and sets
    // the flag on the surface only, so the key has no ":m" and the lookup with mipmap true finds
    // nothing.
    EXPECT_EQ(mip,
              mRegistry->GetAsset(TTextureData::TextureHandle(Name("a.png?mipmap"), false, false, false)));
    EXPECT_FALSE(mRegistry->GetAsset(TTextureData::TextureHandle(Name("a.png?mipmap"), false, true, false)));

    // "noalpha" contains "alpha" and "nomipmap" contains "mipmap".
    auto noalpha = TTexture::Get(Name("a.png?noalpha"));
    ASSERT_TRUE(noalpha);
    EXPECT_TRUE(noalpha->HasAlpha());
    // This flag marks alpha found in the file; here the name asked for it.
    EXPECT_FALSE(Data(noalpha).HasFlag(TTextureData::kSurfaceAutoAlpha));
    auto nomip = TTexture::Get(Name("a.png?nomipmap"));
    ASSERT_TRUE(nomip);
    EXPECT_TRUE(Data(nomip).HasFlag(TTextureData::kSurfaceMipmap));

    auto simple = TTexture::Get(Name("a.png?simple"));
    ASSERT_TRUE(simple);
    // Simple alone does not mean a software surface; "slow" in the size test below gives both.
    EXPECT_TRUE(simple->IsSimple());
    EXPECT_FALSE(Data(simple).HasFlag(TTextureData::kSurfaceSoftware));
    EXPECT_EQ(4u, Data(simple).mSurfaceHeight);

    // Only the last "?" starts the option part.
    auto two = TTexture::Get(Name("a.png?x?slow"));
    EXPECT_FALSE(two) << "the cut name a.png?x does not exist";
}

TEST_F(TextureTest, SizeLimitOf1024UnlessSlow) {
    // One pixel over the limit on one side only, while edge.png has both sides exactly at the
    // limit and must still load.
    ASSERT_TRUE(WriteSolidPng(Path("wide.png"), 1025, 2, 0xFF000000, {PNG_COLOR_TYPE_GRAY, 8}));
    ASSERT_TRUE(WriteSolidPng(Path("edge.png"), 1024, 1024, 0xFF000000, {PNG_COLOR_TYPE_GRAY, 8}));
    {
        TLogCapture log;
        EXPECT_FALSE(TTexture::Get(Name("wide.png")));
        EXPECT_TRUE(log.Contains("larger than 1024")) << log.All();
    }
    auto edge = TTexture::Get(Name("edge.png"));
    ASSERT_TRUE(edge);
    EXPECT_EQ(1024u, edge->GetWidth());

    // The same file that was just refused now loads at its full 1025 x 2, because "slow" keeps it
    // in a software surface.
    auto slow = TTexture::Get(Name("wide.png?slow"));
    ASSERT_TRUE(slow);
    EXPECT_TRUE(slow->IsSimple());
    EXPECT_TRUE(Data(slow).HasFlag(TTextureData::kSurfaceSoftware));
    EXPECT_TRUE(GLSurfaceOf(slow.get())->IsSoftware());
    EXPECT_EQ(1025u, slow->GetWidth());
    EXPECT_EQ(2u, slow->GetHeight());
}

TEST_F(TextureTest, UpperCaseExtensionsAreNotRecognised) {
    ASSERT_TRUE(WriteSolidPng(Path("X.PNG"), 4, 4, 0xFF000000));
    TLogCapture log;
    // The file exists and is a sound PNG, so only the spelling of the extension can cause the
    // refusal.
    EXPECT_FALSE(TTexture::Get(Name("X.PNG")));
    EXPECT_TRUE(log.Contains("not loaded"));
    // Probing by extension asks for "X.png", which the file layer finds whatever the case
    // on disk, as a disk that ignores case would.
    EXPECT_TRUE(TTexture::Get(Name("X")));
}

TEST_F(TextureTest, AlphaComesFromTheFileUnlessTheFlagsDecide) {
    ASSERT_TRUE(WritePng(Path("rgb.png"), 2, 2, kFour, {PNG_COLOR_TYPE_RGB, 8}));
    ASSERT_TRUE(WritePng(Path("rgba.png"), 2, 2, kFourAlpha));
    ASSERT_TRUE(WriteJpeg(Path("photo.jpg"), 2, 2, kFour));
    // This texture is a temporary that dies with its statement, so the later fetch of rgb.png with
    // kTextureAlpha cannot be handed this opaque one.
    EXPECT_FALSE(TTexture::Get(Name("rgb.png"))->HasAlpha());
    auto rgba = TTexture::Get(Name("rgba.png"));
    EXPECT_TRUE(rgba->HasAlpha());
    EXPECT_TRUE(Data(rgba).HasFlag(TTextureData::kSurfaceAutoAlpha));
    EXPECT_TRUE(TTexture::Get(Name("rgb.png"), TTexture::kTextureAlpha)->HasAlpha());
    EXPECT_FALSE(TTexture::Get(Name("photo.jpg"))->HasAlpha()) << "a JPEG leaves the flags alone";
    EXPECT_TRUE(TTexture::Get(Name("photo.jpg"), TTexture::kTextureAlpha)->HasAlpha());
}

TEST_F(TextureTest, NoAlphaFetchClearsAlphaButSharesALiveTexture) {
    ASSERT_TRUE(WritePng(Path("rgba.png"), 2, 2, kFourAlpha));
    // Fetched alone, kTextureNoAlpha gives an opaque texture.
    {
        // The inner scope matters: were this texture still alive, the plain fetch below would
        // share it and have no alpha.
        auto opaque = TTexture::Get(Name("rgba.png"), TTexture::kTextureNoAlpha);
        ASSERT_TRUE(opaque);
        EXPECT_FALSE(opaque->HasAlpha());
    }
    auto first = TTexture::Get(Name("rgba.png"));
    auto second = TTexture::Get(Name("rgba.png"), TTexture::kTextureNoAlpha);
    EXPECT_EQ(first, second) << "the key ignores kTextureNoAlpha";
    // A fetch that hits a live texture takes it as it is; its own flags do not alter the shared
    // object.
    EXPECT_TRUE(second->HasAlpha());
    // Once the last holder lets go, the next fetch decodes the file again.
    TTexture const* before = first.get();
    // Both pointers must go, since either one would keep the 2 x 2 texture alive. The file is then
    // rewritten as 4 x 4, so a width of 4 proves a new decode.
    first.reset();
    second.reset();
    ASSERT_TRUE(WritePng(Path("rgba.png"), 4, 4, std::vector<uint32_t>(16, 0xFF000000)));
    auto again = TTexture::Get(Name("rgba.png"));
    EXPECT_EQ(4u, again->GetWidth());
    (void)before;
}

TEST_F(TextureTest, PixelsAreBlueGreenRedAlphaInMemory) {
    ASSERT_TRUE(WritePng(Path("px.png"), 2, 2, {0x80102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0}));
    auto t = TTexture::Get(Name("px.png"));
    ASSERT_TRUE(t);
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    ASSERT_TRUE(t->Lock(&pixels, &pitch));
    unsigned char const* bytes = reinterpret_cast<unsigned char const*>(pixels);
    // The first pixel, 0x80102030, lies in memory as 30 20 10 80. Its colours are unchanged at
    // half alpha, so loading does not premultiply them.
    EXPECT_EQ(0x30, bytes[0]);
    EXPECT_EQ(0x20, bytes[1]);
    EXPECT_EQ(0x10, bytes[2]);
    EXPECT_EQ(0x80, bytes[3]);
    // The pitch counts pixels, not bytes: pitch + 1 is the second pixel of the second row.
    EXPECT_EQ(0xFFA0B0C0u, pixels[pitch + 1].argb);
    t->Unlock();
}

TEST_F(TextureTest, MaskRedChannelBecomesAlphaWhenTheSidesMatch) {
    ASSERT_TRUE(WritePng(Path("img.png"), 2, 2, kFour, {PNG_COLOR_TYPE_RGB, 8}));
    ASSERT_TRUE(WritePng(Path("mask.png"), 2, 2, {0xFF100000, 0xFF200000, 0xFF300000, 0xFF400000}));
    ASSERT_TRUE(WritePng(Path("bigmask.png"), 8, 8, std::vector<uint32_t>(64, 0xFF000000)));
    auto merged = TTexture::GetMerged(Name("img.png"), Name("mask.png"));
    ASSERT_TRUE(merged);
    EXPECT_TRUE(merged->HasAlpha());
    // Alpha is the mask's red and colour is the image's: mask 0xFF100000 over red 0xFFFF0000 gives
    // 0x10FF0000. The mask's own alpha of 0xFF plays no part.
    EXPECT_EQ(0x10FF0000u, Texel(merged, 0, 0));
    EXPECT_EQ(0x2000FF00u, Texel(merged, 1, 0));
    EXPECT_EQ(0x300000FFu, Texel(merged, 0, 1));
    EXPECT_EQ(0x40FFFFFFu, Texel(merged, 1, 1));
    // A merged texture is named after both files, joined by a dot.
    EXPECT_EQ(str((Name("img.png") + "." + Name("mask.png")).c_str()), merged->GetName());

    // Another side: decoded but not merged, so the image keeps its own (opaque) alpha.
    auto unmerged = TTexture::GetMerged(Name("img.png"), Name("bigmask.png"));
    ASSERT_TRUE(unmerged);
    EXPECT_EQ(0xFFFF0000u, Texel(unmerged, 0, 0));

    // A mask name without extension is tried as .jpg, then .png; one with an extension is not.
    auto probed = TTexture::GetMerged(Name("img.png"), Name("mask"));
    ASSERT_TRUE(probed);
    EXPECT_EQ(Name("mask.png"), Data(probed).mMaskName);
    TLogCapture log;
    // A mask that cannot be found fails the whole fetch, although img.png would load by itself; a
    // mask of the wrong size does not.
    EXPECT_FALSE(TTexture::GetMerged(Name("img.png"), Name("none.png")));
}

TEST_F(TextureTest, AutoMergeMaskGivesJpegsTheirMaskPng) {
    ASSERT_TRUE(WriteJpeg(Path("photo.jpg"), 2, 2, kFour));
    ASSERT_TRUE(WritePng(Path("photo.mask.png"), 2, 2, {0xFF110000, 0xFF220000, 0xFF330000, 0xFF440000}));
    ASSERT_TRUE(WritePng(Path("pic.png"), 2, 2, kFour, {PNG_COLOR_TYPE_RGB, 8}));
    ASSERT_TRUE(WritePng(Path("pic.mask.png"), 2, 2, std::vector<uint32_t>(4, 0xFF000000)));

    auto plain = TTexture::Get(Name("photo.jpg"));
    EXPECT_FALSE(plain->HasAlpha()) << "off by default";
    // The plain fetch after the setting changes uses the same name and flags, so a live texture
    // would be returned without its mask.
    plain.reset();

    TPlatform::SetConfig(TPlatform::kAutoMergeMask, "1");
    auto photo = TTexture::Get(Name("photo.jpg"));
    ASSERT_TRUE(photo);
    EXPECT_TRUE(photo->HasAlpha());
    EXPECT_EQ(Name("photo.mask.png"), Data(photo).mMaskName);
    // Only the top byte is compared: the alpha comes exactly from the PNG mask's red, while JPEG
    // colours are lossy.
    EXPECT_EQ(0x11u, Texel(photo, 0, 0) >> 24);
    EXPECT_EQ(0x44u, Texel(photo, 1, 1) >> 24);

    // pic.mask.png exists and its red is 0, so merging it by mistake would show as alpha 0 instead
    // of 0xFF.
    auto pic = TTexture::Get(Name("pic.png"));
    ASSERT_TRUE(pic);
    EXPECT_TRUE(Data(pic).mMaskName.empty()) << "only JPEG images look for a mask";
    EXPECT_EQ(0xFFu, Texel(pic, 0, 0) >> 24);
}

TEST_F(TextureTest, SurfaceSizeIsSquareUnlessRectanglesAreAllowed) {
    ASSERT_TRUE(WriteSolidPng(Path("p.png"), 300, 200, 0xFF000000, {PNG_COLOR_TYPE_RGB, 8}));
    auto square = TTexture::Get(Name("p.png"));
    ASSERT_TRUE(square);
    unsigned int w = 0, h = 0;
    // The longer side decides: 300 rounds up to 512, and both sides take it. The picture sits in
    // the middle, with borders of (512 - 300) / 2 = 106 and (512 - 200) / 2 = 156.
    square->GetInternalSize(&w, &h);
    EXPECT_EQ(512u, w);
    EXPECT_EQ(512u, h);
    EXPECT_EQ(106u, Data(square).mBorderX);
    EXPECT_EQ(156u, Data(square).mBorderY);
    // Released so that the fetch of p.png under the new option builds a new surface rather than
    // sharing this one.
    square.reset();
    // A texture filled whole at once (a kept text picture) takes each side's own power of two
    // even so: a wide line of text would otherwise cost a square many times its size.
    auto filled = TTexture::CreateUncleared(900, 40, true);
    ASSERT_TRUE(filled);
    filled->GetInternalSize(&w, &h);
    EXPECT_EQ(1024u, w);
    EXPECT_EQ(64u, h);
    filled.reset();

    // With rectangles allowed each side is rounded separately: 200 becomes 256, which leaves a
    // vertical border of (256 - 200) / 2 = 28. Created textures follow the same rule as loaded
    // ones.
    R()->SetOption("texture_rectangle", "1");
    auto rect = TTexture::Get(Name("p.png"));
    rect->GetInternalSize(&w, &h);
    EXPECT_EQ(512u, w);
    EXPECT_EQ(256u, h);
    EXPECT_EQ(28u, Data(rect).mBorderY);

    auto created = TTexture::Create(300, 200, true);
    created->GetInternalSize(&w, &h);
    EXPECT_EQ(512u, w);
    EXPECT_EQ(256u, h);
    EXPECT_EQ(106u, Data(created).mBorderX);
    EXPECT_EQ(28u, Data(created).mBorderY);
}

TEST_F(TextureTest, CreatedTexturesAreClearedAndLeaveNoRegistryEntry) {
    auto t = TTexture::Create(3, 2, true);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->HasAlpha());
    // The loops run to 4 on both sides, past the 3 x 2 image, so the texels around it must be zero
    // too.
    for (unsigned int y = 0; y < 4; ++y)
        for (unsigned int x = 0; x < 4; ++x) EXPECT_EQ(0u, Texel(t, x, y));
    // With no file name to use, the key is made from the object's address, so it has to be built
    // while the texture is alive.
    str const key = str::getFormatted("%lx:tex:r", reinterpret_cast<unsigned long>(t.get()));
    EXPECT_EQ(t, mRegistry->GetAsset(key));
    size_t const entries = mRegistry->GetEntryCount();
    // The pointer from the lookup above was a temporary, so this drops the last holder and the
    // registry entry goes with it.
    t.reset();
    EXPECT_EQ(entries - 1, mRegistry->GetEntryCount());

    // A surface the card cannot make fails the creation.
    TLogCapture log;
    EXPECT_FALSE(TTexture::Create(1u << 20, 1, false));
    EXPECT_TRUE(log.Contains("OpenGL error")) << log.All();
}

namespace {

// An OpenGL surface that the card refuses to make.
class TRefusedSurface : public TGLTextureData {
public:
    // Refusing every size makes the failure independent of what the card can do, and the rest of
    // the load still runs as usual.
    bool CreateSurface(unsigned int, unsigned int, bool) override { return false; }
};

}  // namespace

TEST_F(TextureTest, ASurfaceThatCannotBeMadeFailsTheLoad) {
    ASSERT_TRUE(WriteSolidPng(Path("fine.png"), 4, 4, 0xFF204060));
    TLogCapture log;
    TRefusedSurface surface;
    EXPECT_FALSE(surface.LoadFile(Name("fine.png").c_str(), nullptr));
    // Nothing of the image is taken over: no name and no size that would claim a picture.
    EXPECT_TRUE(surface.mName.empty());
    EXPECT_EQ(0u, surface.mWidth);
    EXPECT_EQ(0u, surface.mHeight);
    // The message can give the size because the image was decoded before the surface was refused,
    // even though mWidth and mHeight stay 0.
    EXPECT_TRUE(log.Contains("no surface of 4x4")) << log.All();
    EXPECT_TRUE(log.Contains("not loaded")) << log.All();
}

TEST_F(TextureTest, RegistryHitOfAnotherKindIsNotATexture) {
    ASSERT_TRUE(WriteSolidPng(Path("same.png"), 2, 2, 0xFF00FF00));
    str const key = TTextureData::TextureHandle(Name("same.png"), false, false, false);
    boost::shared_ptr<TOtherAsset> other(new TOtherAsset());
    // Placed under exactly the key that the fetch below will look up, so the lookup hits an asset
    // of the wrong kind.
    mRegistry->AddAsset(key, other);
    auto t = TTexture::Get(Name("same.png"));
    ASSERT_TRUE(t);
    EXPECT_NE(static_cast<TAsset*>(other.get()), static_cast<TAsset*>(t.get()));
    EXPECT_TRUE(t->IsKindOf(TAsset::ClassId()));
    EXPECT_FALSE(t->IsKindOf(TOtherAsset::ClassId()));
    EXPECT_STREQ("TTexture", t->GetTypeName());
}

TEST_F(TextureTest, KeysTurnBackslashesAndAppendTheFlags) {
    EXPECT_EQ(str("a/b.png:a:m:tex"), TTextureData::TextureHandle("a\\b.png", true, true, false));
    EXPECT_EQ(str("a/b.png:s:tex"), TTextureData::TextureHandle("a\\b.png", false, false, true));
    // The form with two names leaves backslashes alone and joins the names with a colon. Its first
    // boolean is mipmap, which gives the ":m" before ":tex"; the earlier one belongs to "m.png".
    EXPECT_EQ(str("a\\b.png:m.png:m:tex"),
              TTextureData::TextureHandle(str("a\\b.png"), str("m.png"), true, false));
}

TEST_F(TextureTest, DamagedImagesLoadToNoTextureWithALogLine) {
    std::vector<uint32_t> pixels(32 * 32);
    // Scattered colours keep the files from compressing to almost nothing, so cutting them loses
    // real picture data. For i = 1 the product is 0x9E3779B1, shifted to 0x9E3779, and the pixel
    // is 0xFF9E3779.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    ASSERT_TRUE(WritePng(Path("ok.png"), 32, 32, pixels));
    ASSERT_TRUE(WriteJpeg(Path("ok.jpg"), 32, 32, pixels));
    auto png = ReadBytes(Path("ok.png"));
    auto jpg = ReadBytes(Path("ok.jpg"));
    auto jp2 = ReadBytes(TestImage("rgb3x2.jp2"));
    auto hugePng = png;
    // Width and height 40000 with a fixed-up header checksum.
    for (int i : {16, 20}) {
        // PNG stores sizes with the high byte first: 00 00 9C 40 is 0x9C40 = 40000. Width starts
        // at byte 16, after the 8-byte signature and the chunk's length and type, and height
        // follows at 20.
        hugePng[i] = 0;
        hugePng[i + 1] = 0;
        hugePng[i + 2] = 0x9C;
        hugePng[i + 3] = 0x40;
    }
    // The checksum covers the 4-byte chunk type and 13 bytes of header data, 17 bytes from offset
    // 12, but not the length before them. Left stale, it would give the decoder another reason to
    // reject the file than its size.
    uint32_t const crc = static_cast<uint32_t>(crc32(0, hugePng.data() + 12, 17));
    // The checksum follows at 12 + 17 = 29, high byte first, with shifts of 24, 16, 8 and 0.
    for (int i = 0; i < 4; ++i) hugePng[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    struct Case {
        // Serves as file name, as trace label and as the text the log must contain.
        char const* file;
        std::vector<unsigned char> bytes;
    };
    // The "magic" cases hold a valid image of another format than their extension says, so the
    // content does not override the extension.
    std::vector<Case> const cases = {
        {"truncated.png", std::vector<unsigned char>(png.begin(), png.begin() + png.size() / 2)},
        {"magic.png", jpg},
        {"huge.png", hugePng},
        {"empty.png", {}},
        {"truncated.jpg", std::vector<unsigned char>(jpg.begin(), jpg.begin() + jpg.size() / 2)},
        {"magic.jpg", png},
        {"truncated.jp2", std::vector<unsigned char>(jp2.begin(), jp2.end() - 30)},
        {"magic.jp2", png},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(WriteBytes(Path(c.file), c.bytes));
        TLogCapture log;
        EXPECT_FALSE(TTexture::Get(Name(c.file)));
        EXPECT_FALSE(TTexture::GetSimple(Name(c.file)));
        EXPECT_TRUE(log.Contains(c.file)) << log.All();
    }
}
