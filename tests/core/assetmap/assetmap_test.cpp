// Asset maps: names resolved under the standard extensions, kinds chosen by the extension of
// the file found, the registry asked first, and the log lines of every failure.
#include "core/asset/assetmap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/anim/animatedtexture.h"
#include "core/anim/anmwriter.h"
#include "core/asset/assetmanager.h"
#include "core/base/debug.h"
#include "core/image/imagefixtures.h"
#include "core/mesh/meshwriter.h"
#include "core/mesh/model.h"
#include "core/script/scriptcode.h"
#include "core/sound/oggdatasource.h"
#include "core/sound/sound.h"
#include "core/texture/texture.h"
#include "core/texture/texturedata.h"
#include "testpaths.h"

namespace {

// An asset of a kind the map does not load itself.
class TNote : public TAsset {
    VELMORA_CLASS_IDENTITY(TNote, TAsset)
};

// Each test runs with its own registry, scratch folder and log. Maps are locals of the test body,
// so they are gone before TearDown drops the registry.
class AssetMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        mRegistry.reset(new TAssetManager);
        // Sounds get their data through a registered decoder; the tests that expect HasData depend
        // on this call.
        TOggDataSource::Register();
        SetDbgSink([this](char const* line) { mLog.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is removed before the fixture and its log are
        // destroyed.
        SetDbgSink(nullptr);
        mRegistry.reset();
    }

    // The logical name of a file of the scratch folder.
    std::string Name(std::string const& file) const { return mDir.Name(file); }
    // An ASSERT in a helper leaves only the helper. The test itself goes on after a failed copy
    // and fails later for want of the file.
    void Copy(std::string const& from, std::string const& file) const {
        ASSERT_TRUE(imagefixtures::WriteBytes(mDir.Path(file), imagefixtures::ReadBytes(from)));
    }
    void CopySound(std::string const& file) const { Copy(VELMORA_TEST_DATA "/sound/mono_short.ogg", file); }
    void WriteText(std::string const& file, std::string const& text) const {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a map reads it. Binary mode matters because encoded meshes and animations are written
        // here too.
        std::ofstream(mDir.Path(file), std::ios::binary) << text;
    }
    void WriteMesh(std::string const& file) const {
        // One triangle is enough for a model; the first vertex keeps its default position.
        TMeshVertex v[3];
        v[1].position = TVec3(1, 0, 0);
        v[2].position = TVec3(0, 1, 0);
        std::string bytes;
        ASSERT_TRUE(TMeshWriter::Encode({v[0], v[1], v[2]}, {0, 1, 2}, &bytes));
        WriteText(file, bytes);
    }
    void WritePng(std::string const& file) const {
        ASSERT_TRUE(imagefixtures::WriteSolidPng(mDir.Path(file), 4, 4, 0xFF336699));
    }
    // The extensions in this text are fixed wording and not the whole list tried: the tests below
    // also find .lua and .spx files by their bare names.
    std::string NotFound(std::string const& name) const {
        return "TAssetMap::AddAsset: Failed to find asset " + name +
               " with any standard extension (jpg/jp2/png/anm/xml/ogg/mesh)";
    }
    // For a file found by adding an extension, the name in this line is that of the file, such as
    // broken.mesh for a request of broken.
    std::string ErrorLoading(std::string const& name) const {
        return "TAssetMap::AddAsset: Error loading " + name;
    }

    std::unique_ptr<TAssetManager> mRegistry;
    imagefixtures::TScratchFolder mDir;
    std::vector<std::string> mLog;
};

TEST_F(AssetMapTest, TheExtensionOfTheFileFoundPicksTheKind) {
    CopySound("click.ogg");
    WriteText("logic.lua", "return 1\n");
    WriteMesh("shape.mesh");
    TAssetMap map;
    // An empty pointer asks the map to load the file itself; the last argument is the quiet flag,
    // here off so that failures would be logged.
    map.AddAsset(Name("click").c_str(), boost::shared_ptr<TAsset>(), false);
    map.AddAsset(Name("logic").c_str(), boost::shared_ptr<TAsset>(), false);
    map.AddAsset(Name("shape").c_str(), boost::shared_ptr<TAsset>(), false);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty log.
    EXPECT_TRUE(mLog.empty()) << mLog.front();

    boost::shared_ptr<TSound> sound = map.GetSound(Name("click").c_str());
    ASSERT_TRUE(sound);
    // The sound carries the name of the file found, while the map keeps it under the name
    // requested, without the extension.
    EXPECT_EQ(str(Name("click.ogg").c_str()), sound->GetName());
    EXPECT_EQ(-1, sound->GetGroup());
    EXPECT_TRUE(sound->HasData());
    EXPECT_TRUE(TAsset::GetCast<TScriptCode>(map.GetAsset(Name("logic").c_str())));
    EXPECT_TRUE(TAsset::GetCast<TModel>(map.GetAsset(Name("shape").c_str())));

    // Every load is registered, under the kind's key.
    EXPECT_EQ(sound, mRegistry->GetAsset(str((Name("click") + ";0;0").c_str())));
    // Scripts and models are registered under the bare name. The sound's key above has a suffix,
    // which ends in 0 although GetGroup gives -1 for a name without a group part.
    EXPECT_EQ(map.GetAsset(Name("logic").c_str()), mRegistry->GetAsset(Name("logic").c_str()));
    EXPECT_EQ(map.GetAsset(Name("shape").c_str()), mRegistry->GetAsset(Name("shape").c_str()));

    // Another kind under the name gives nothing, and says nothing.
    EXPECT_FALSE(map.GetTexture(Name("click").c_str()));
    // The name is held, only as another kind, so the lookup does not log the "not found" line it
    // writes for an absent name.
    EXPECT_FALSE(map.GetSound(Name("logic").c_str()));
    EXPECT_TRUE(mLog.empty());
}

TEST_F(AssetMapTest, ImagesAreLoadedAsTextures) {
    WritePng("pic.png");
    Copy(VELMORA_TEST_DATA "/images/rgb3x2.jp2", "deep.jp2");
    TAssetMap map;
    map.AddAsset(Name("pic").c_str(), boost::shared_ptr<TAsset>(), false);
    map.AddAsset(Name("deep").c_str(), boost::shared_ptr<TAsset>(), false);
    EXPECT_TRUE(mLog.empty()) << mLog.front();
    boost::shared_ptr<TTexture> pic = map.GetTexture(Name("pic").c_str());
    ASSERT_TRUE(pic);
    // The widths differ, 4 for the PNG and 3 for the JPEG 2000 file, so a mix-up of the two would
    // show.
    EXPECT_EQ(4u, pic->GetWidth());
    boost::shared_ptr<TTexture> deep = map.GetTexture(Name("deep").c_str());
    ASSERT_TRUE(deep);
    EXPECT_EQ(3u, deep->GetWidth());
    EXPECT_EQ(pic,
              mRegistry->GetAsset(TTextureData::TextureHandle(Name("pic").c_str(), false, false, false)));
}

TEST_F(AssetMapTest, StandardExtensionsAreTriedInOrder) {
    // .xml comes first: the animation wins over the picture of the same name.
    WriteText("both.xml",
              "<sequence><img name=\"both.png\"/><framelist><frame w=\"2\" h=\"3\"/></framelist></sequence>");
    // This picture is both the rival for the name and the animation's sheet, which has to exist
    // for the animation to load.
    WritePng("both.png");
    // An extension already there stays: pic.png is looked for as pic.png.png too.
    WritePng("twice.png.png");
    CopySound("tune.ogg");
    CopySound("tune.spx");  // .spx comes before .ogg, and has no decoder
    TAssetMap map;
    map.AddAsset(Name("both").c_str(), boost::shared_ptr<TAsset>(), false);
    EXPECT_TRUE(mLog.empty()) << mLog.front();
    boost::shared_ptr<TAnimatedTexture> both = map.GetAnimatedTexture(Name("both").c_str());
    ASSERT_TRUE(both);
    EXPECT_EQ(1, both->GetNumFrames());
    // An animated texture is a texture: texture users (particles, images) get it too.
    EXPECT_EQ(both, map.GetTexture(Name("both").c_str()));

    // There is no file twice.png, so the name can only be found by adding .png to it as it stands.
    map.AddAsset(Name("twice.png").c_str(), boost::shared_ptr<TAsset>(), false);
    EXPECT_TRUE(map.GetTexture(Name("twice.png").c_str()));

    // A sound without a decoder is still stored: it plays nothing.
    mLog.clear();
    map.AddAsset(Name("tune").c_str(), boost::shared_ptr<TAsset>(), false);
    // The only line is the sound loader's. The map reports no error and does not go back to
    // tune.ogg: the first file found decides.
    ASSERT_EQ(1u, mLog.size());
    EXPECT_EQ("TSound::Get: No valid sound file found: " + Name("tune.spx"), mLog[0]);
    boost::shared_ptr<TSound> tune = map.GetSound(Name("tune").c_str());
    ASSERT_TRUE(tune);
    EXPECT_FALSE(tune->HasData());
    EXPECT_FALSE(tune->Play(false));
}

TEST_F(AssetMapTest, FailuresAreLoggedUnlessQuiet) {
    WriteText("plain", "no extension");
    WriteText("notes.txt", "unlisted");
    WriteText("broken.mesh", "not a mesh");
    // Two failures are told apart. With no file under any extension the line is NotFound; a file
    // that exists but has no known kind gives ErrorLoading. For notes.txt?x=1 the part from the
    // question mark is left out when the file is looked for, yet stays in the logged name.
    struct TCase {
        std::string name;
        std::string line;
    } const cases[] = {
        {Name("missing"), NotFound(Name("missing"))},
        {Name("missing.png"), NotFound(Name("missing.png"))},
        {Name("plain"), ErrorLoading(Name("plain"))},
        {Name("notes.txt"), ErrorLoading(Name("notes.txt"))},
        {Name("notes.txt?x=1"), ErrorLoading(Name("notes.txt?x=1"))},
    };
    TAssetMap map;
    for (auto const& c : cases) {
        mLog.clear();
        map.AddAsset(c.name.c_str(), boost::shared_ptr<TAsset>(), false);
        ASSERT_EQ(1u, mLog.size()) << c.name;
        EXPECT_EQ(c.line, mLog[0]);
        EXPECT_FALSE(map.QueryAsset(c.name.c_str()));

        mLog.clear();
        // The same request again, now quiet: the outcome is the same and only the log line is
        // gone.
        map.AddAsset(c.name.c_str(), boost::shared_ptr<TAsset>(), true);
        EXPECT_TRUE(mLog.empty()) << c.name;
        EXPECT_FALSE(map.QueryAsset(c.name.c_str()));
    }
    // A loader that refuses the file: its own message, then the map's.
    mLog.clear();
    map.AddAsset(Name("broken").c_str(), boost::shared_ptr<TAsset>(), false);
    // The number of lines is left open because the mesh loader writes its own; only the last one
    // belongs to the map.
    ASSERT_FALSE(mLog.empty());
    EXPECT_EQ(ErrorLoading(Name("broken.mesh")), mLog.back());
    EXPECT_FALSE(map.QueryAsset(Name("broken").c_str()));
    // A failed load must leave nothing in the registry either, or a later map would be handed a
    // broken asset.
    EXPECT_FALSE(mRegistry->GetAsset(Name("broken").c_str()));
}

TEST_F(AssetMapTest, AnimationsLoadFromXmlAndAnmFiles) {
    std::string const compass = std::string("::") + VELMORA_ASSETS + "/anims/compass/compass";
    TAnimatedTextureData walk;
    walk.mImage = "walk.png";
    walk.mFrames.resize(2);
    // The count is a field of its own, so it is set along with the size of the vector.
    walk.mFrameCount = 2;
    walk.mFrames[1].mX = 2;
    walk.mFrames[1].mWidth = walk.mFrames[1].mHeight = 2;
    walk.mFrames[1].mRegX = 1;
    WriteText("walk.anm", TAnmWriter::Write(walk, 2, false));
    WritePng("walk.png");

    TAssetMap map;
    map.AddAsset(compass.c_str(), boost::shared_ptr<TAsset>(), false);
    map.AddAsset(Name("walk").c_str(), boost::shared_ptr<TAsset>(), false);
    EXPECT_TRUE(mLog.empty()) << mLog.front();

    boost::shared_ptr<TAnimatedTexture> needle = map.GetAnimatedTexture(compass.c_str());
    ASSERT_TRUE(needle);
    EXPECT_EQ(8, needle->GetNumFrames());
    // The frames lie side by side, 64 wide: the last one, index 7, starts at 7 * 64 = 448 and ends
    // at 512.
    EXPECT_EQ(TRect(448, 0, 512, 64), needle->GetFrameRect(7));
    EXPECT_EQ(TPoint(32, 32), needle->GetRegistrationPoint(7));
    boost::shared_ptr<TAnimatedTexture> steps = map.GetAnimatedTexture(Name("walk").c_str());
    ASSERT_TRUE(steps);
    // TRect holds edges and not a size. Frame 1 starts at x 2 and is 2 by 2, so its right edge is
    // 4 and its bottom edge 2.
    EXPECT_EQ(TRect(2, 0, 4, 2), steps->GetFrameRect(1));
    EXPECT_EQ(TPoint(1, 0), steps->GetRegistrationPoint(1));

    // Registered under the animation's key of the requested name, and shared from there: by a
    // second map, and by the animation's own loader under its own key.
    EXPECT_EQ(needle, mRegistry->GetAsset(TAnimatedTexture::GetHandle(compass.c_str(), str(), str())));
    TAssetMap second;
    second.AddAsset(compass.c_str(), boost::shared_ptr<TAsset>(), false);
    EXPECT_EQ(needle, second.GetAnimatedTexture(compass.c_str()));
    EXPECT_EQ(needle, TAnimatedTexture::Get((compass + ".xml").c_str()));

    // Other kinds under an animation's name, or an animation asked for as a sound: empty, silent.
    EXPECT_FALSE(map.GetSound(compass.c_str()));
    CopySound("click.ogg");
    map.AddAsset(Name("click").c_str(), boost::shared_ptr<TAsset>(), false);
    EXPECT_FALSE(map.GetAnimatedTexture(Name("click").c_str()));
    EXPECT_TRUE(mLog.empty());

    // The test's own pointer has to go first, as it is an owner like the two maps. Once both are
    // released nothing keeps the animation, since the registry's reference is weak.
    boost::weak_ptr<TAsset> watch = needle;
    needle.reset();
    map.Release();
    second.Release();
    EXPECT_TRUE(watch.expired());
}

TEST_F(AssetMapTest, AnimationsThatCannotLoadAreReported) {
    WriteText("noroot.xml", "<animation/>");
    // This file parses; it is the missing sheet that makes the load fail.
    WriteText("nosheet.xml",
              "<sequence><img name=\"gone.png\"/><framelist><frame w=\"2\" h=\"2\"/>"
              "</framelist></sequence>");
    WriteText("short.anm", "\x01");  // cut off in its first word
    // Pairs the name requested with the file found, because the map's error line gives the latter.
    struct TCase {
        char const* name;
        char const* file;
    } const cases[] = {{"noroot", "noroot.xml"}, {"nosheet", "nosheet.xml"}, {"short", "short.anm"}};
    TAssetMap map;
    for (auto const& c : cases) {
        mLog.clear();
        map.AddAsset(Name(c.name).c_str(), boost::shared_ptr<TAsset>(), false);
        // The animation's own reason first, then the map's line.
        ASSERT_LE(2u, mLog.size()) << c.name;
        EXPECT_EQ(ErrorLoading(Name(c.file)), mLog.back());
        EXPECT_FALSE(map.QueryAsset(Name(c.name).c_str()));
        EXPECT_FALSE(mRegistry->GetAsset(TAnimatedTexture::GetHandle(Name(c.name).c_str(), str(), str())));

        mLog.clear();
        map.AddAsset(Name(c.name).c_str(), boost::shared_ptr<TAsset>(), true);
        EXPECT_FALSE(map.QueryAsset(Name(c.name).c_str()));
        // Quiet silences the map's own lines only. The animation loader may still log its reason,
        // so the log is searched and not expected to be empty.
        for (std::string const& line : mLog) EXPECT_EQ(std::string::npos, line.find("TAssetMap")) << line;
    }

    // Lookups of an animation the map does not hold, with and without auto load.
    mLog.clear();
    // The file noroot.xml exists, but with auto load off the lookup does not try it, so its own
    // line is the only one.
    EXPECT_FALSE(map.GetAnimatedTexture(Name("noroot").c_str()));
    ASSERT_EQ(1u, mLog.size());
    EXPECT_EQ("Animated texture asset not found: " + Name("noroot") + " (auto load set to false)", mLog[0]);
    mLog.clear();
    map.mAutoLoad = true;
    EXPECT_FALSE(map.GetAnimatedTexture(Name("missing").c_str()));
    // An automatic load is not quiet: the map reports the missing file before the lookup adds its
    // line.
    ASSERT_EQ(2u, mLog.size());
    EXPECT_EQ(NotFound(Name("missing")), mLog[0]);
    EXPECT_EQ("Animated texture asset not found: " + Name("missing") + " (auto load set to true)", mLog[1]);
}

TEST_F(AssetMapTest, ExtensionsCompareWithoutCase) {
    // The kind is a sound; the sound's own decoder lookup goes by the exact extension, so the
    // sound is stored without data.
    CopySound("LOUD.OGG");
    TAssetMap map;
    // Quiet, as only the kind matters here. Whatever the sound loader logs is cleared before the
    // lines are counted below.
    map.AddAsset(Name("LOUD.OGG").c_str(), boost::shared_ptr<TAsset>(), true);
    EXPECT_TRUE(map.GetSound(Name("LOUD.OGG").c_str()));
    // The kind is a texture: the texture loader is asked (and logs its own line) before the map
    // reports the failure.
    WritePng("SHOUT.PNG");
    mLog.clear();
    map.AddAsset(Name("SHOUT.PNG").c_str(), boost::shared_ptr<TAsset>(), false);
    ASSERT_EQ(2u, mLog.size());
    EXPECT_EQ(ErrorLoading(Name("SHOUT.PNG")), mLog[1]);
}

TEST_F(AssetMapTest, AGroupPartTravelsWithTheSound) {
    CopySound("play_pressed.ogg");
    std::string const requested = Name("play_pressed.ogg") + "?group=1002";
    TAssetMap map;
    map.AddAsset(requested.c_str(), boost::shared_ptr<TAsset>(), false);
    EXPECT_TRUE(mLog.empty()) << mLog.front();
    boost::shared_ptr<TSound> sound = map.GetSound(requested.c_str());
    ASSERT_TRUE(sound);
    EXPECT_EQ(1002, sound->GetGroup());
    EXPECT_EQ(str(Name("play_pressed.ogg").c_str()), sound->GetName());
    EXPECT_FALSE(map.QueryAsset(Name("play_pressed.ogg").c_str()));  // stored under the whole text
    // The key is built on the whole request, so the group appears twice:
    // play_pressed.ogg?group=1002;0;1002.
    EXPECT_EQ(sound, mRegistry->GetAsset(str((requested + ";0;1002").c_str())));
    // The sound's own loader, given the plain file name and the group, arrives at the same object
    // and does not load a second one.
    EXPECT_EQ(sound, TSound::Get(Name("play_pressed.ogg").c_str(), true, 1002));
}

TEST_F(AssetMapTest, NamesAreKeptAsGivenExceptForBackSlashes) {
    CopySound("click.ogg");
    TAssetMap map;
    std::string backslashed = Name("click");
    // Only the last slash is changed. The name must contain one, since replace throws when rfind
    // finds nothing.
    backslashed.replace(backslashed.rfind('/'), 1, "\\");
    map.AddAsset(backslashed.c_str(), boost::shared_ptr<TAsset>(), false);
    EXPECT_TRUE(map.QueryAsset(Name("click").c_str()));
    EXPECT_TRUE(map.QueryAsset(backslashed.c_str()));
    EXPECT_EQ(map.GetSound(backslashed.c_str()), map.GetSound(Name("click").c_str()));
    // Case counts in names, unlike in extensions.
    EXPECT_FALSE(map.QueryAsset(Name("CLICK").c_str()));
    EXPECT_FALSE(map.QueryAsset("never added"));
    EXPECT_TRUE(mLog.empty());
}

TEST_F(AssetMapTest, AGivenAssetIsStoredWhateverItIs) {
    boost::shared_ptr<TAsset> note(new TNote);
    TAssetMap map;
    // A pointer that is not empty is stored without looking for a file, so neither the missing
    // file nor the unknown kind is an error.
    map.AddAsset("notes\\today", note, false);
    EXPECT_EQ(note, map.GetAsset("notes/today"));
    EXPECT_FALSE(map.GetSound("notes/today"));
    EXPECT_FALSE(mRegistry->GetAsset("notes/today"));  // the registry is not told
    EXPECT_TRUE(mLog.empty());

    // The list ends at the first null pointer. If "never" were reached, the map would log that it
    // was not found.
    char const* none[] = {nullptr, "never"};
    map.AddAssets(none);
    EXPECT_TRUE(mLog.empty());
}

TEST_F(AssetMapTest, AddAssetsLoadsAListAndTheRegistryIsAskedFirst) {
    CopySound("a.ogg");
    CopySound("b.ogg");
    std::string const a = Name("a") + "?group=1000", b = Name("b") + "?group=1000";
    // These pointers reach into a and b, so both strings have to outlive the calls that use the
    // list.
    char const* names[] = {a.c_str(), b.c_str(), nullptr};
    TAssetMap first;
    first.AddAssets(names);
    EXPECT_TRUE(first.QueryAsset(a.c_str()) && first.QueryAsset(b.c_str()));
    // A second map shares what is alive.
    TAssetMap second;
    second.AddAssets(names);
    EXPECT_EQ(first.GetSound(a.c_str()), second.GetSound(a.c_str()));
    EXPECT_EQ(1000, second.GetSound(b.c_str())->GetGroup());

    // The pointer returned by GetAsset is a temporary that dies with this statement, so it does
    // not keep the sound alive.
    boost::weak_ptr<TAsset> watch = first.GetAsset(a.c_str());
    first.Release();
    second.Release();
    EXPECT_TRUE(watch.expired());  // the maps held the only references
}

TEST_F(AssetMapTest, LookupsLoadOnlyWithAutoLoad) {
    CopySound("click.ogg");
    WritePng("pic.png");
    TAssetMap map;
    // Both files exist; the lookups fail only because auto load is off by default.
    EXPECT_FALSE(map.GetSound(Name("click").c_str()));
    EXPECT_FALSE(map.GetTexture(Name("pic").c_str()));
    ASSERT_EQ(2u, mLog.size());
    // The sound's line has no auto load remark, unlike those of textures and animations.
    EXPECT_EQ("Sound asset not found: " + Name("click"), mLog[0]);
    EXPECT_EQ("Texture asset not found: " + Name("pic") + " (auto load set to false)", mLog[1]);

    mLog.clear();
    map.mAutoLoad = true;
    EXPECT_TRUE(map.GetSound(Name("click").c_str()));
    EXPECT_TRUE(map.GetTexture(Name("pic").c_str()));
    EXPECT_TRUE(mLog.empty());
    // Release empties the map but keeps the setting. QueryAsset does not load even with auto load
    // on, so it shows the map is empty, and the next GetSound loads the file again.
    map.Release();
    EXPECT_TRUE(map.mAutoLoad);
    EXPECT_FALSE(map.QueryAsset(Name("click").c_str()));
    EXPECT_TRUE(map.GetSound(Name("click").c_str()));

    // A missing file: the map's line first, then the lookup's.
    EXPECT_FALSE(map.GetTexture(Name("gone").c_str()));
    ASSERT_EQ(2u, mLog.size());
    EXPECT_EQ(NotFound(Name("gone")), mLog[0]);
    EXPECT_EQ("Texture asset not found: " + Name("gone") + " (auto load set to true)", mLog[1]);
}

}  // namespace
