// The resource manager over fixture groups, loaded by a pass that adds the assets as the
// loading screen does: only loaded groups answer, the first by id that defines a name wins
// (even when its file failed), unloading keeps the names, and the log stays quiet for names
// no loaded group defines, except for sounds.
#include "base/resourcemanager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/asset/assetmanager.h"
#include "core/base/debug.h"
#include "core/image/imagefixtures.h"
#include "core/sound/oggdatasource.h"
#include "core/sound/sound.h"
#include "core/texture/texture.h"
#include "testpaths.h"

namespace {

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry = std::make_unique<TAssetManager>();
        TOggDataSource::Register();
        ASSERT_TRUE(imagefixtures::WriteSolidPng(folder.Path("a.png"), 4, 2, 0xFF336699));
        ASSERT_TRUE(imagefixtures::WriteSolidPng(folder.Path("b.png"), 8, 8, 0xFF996633));
        ASSERT_TRUE(imagefixtures::WriteBytes(
            folder.Path("click.ogg"), imagefixtures::ReadBytes(VELMORA_TEST_DATA "/sound/mono_short.ogg")));
        std::string const a = folder.Name("a.png"), b = folder.Name("b.png");
        std::ofstream(folder.Path("resources.xml"))
            << "<root>"
            << "<resgroup id=\"beta\"><res name=\"shared\" file=\"" << b
            << "\"/><res name=\"only_beta\" file=\"" << b << "\"/></resgroup>"
            << "<resgroup id=\"alpha\"><res name=\"pic\" file=\"" << a << "\"/><res name=\"shared\" file=\""
            << folder.Name("missing.png") << "\"/><res name=\"snd\" file=\"" << folder.Name("click.ogg")
            << "\"/></resgroup>"
            << "<resgroup id=\"gamma\"><res name=\"pic_g\" file=\"" << a << "\"/></resgroup></root>";
        SetDbgSink([this](char const* line) { log.push_back(line); });
        manager.LoadXML(folder.Name("resources.xml").c_str());
    }
    void TearDown() override {
        SetDbgSink(nullptr);
        manager.FreeAll(true);
        registry.reset();
    }

    // What the loading screen does to a group, all at once.
    void Load(char const* id) {
        ResGroup* group = manager.GetResGroup(id);
        ASSERT_NE(nullptr, group);
        for (auto const& [name, file] : group->mResources)
            group->mAssets.AddAsset(file, boost::shared_ptr<TAsset>(), false);
        group->mLoaded = true;
    }
    // The texture widths of the names, 0 for none.
    std::string Widths() {
        std::string text;
        for (char const* name : {"pic", "shared", "only_beta", "pic_g", "snd", "nothing"})
            text += std::string(name) + "=" + std::to_string(manager.GetTextureWidth(name)) + " ";
        return text;
    }

    std::unique_ptr<TAssetManager> registry;
    imagefixtures::TScratchFolder folder;
    TResourceManager manager;
    std::vector<std::string> log;
};

TEST_F(ResourceManagerTest, OnlyLoadedGroupsAnswerTheFirstByIdWinning) {
    ASSERT_EQ(3u, manager.GetGroups().size());
    // Nothing loaded: empty answers and no log line, except for a sound.
    EXPECT_EQ("pic=0 shared=0 only_beta=0 pic_g=0 snd=0 nothing=0 ", Widths());
    EXPECT_FALSE(manager.GetAnimatedTexture("pic"));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(manager.GetSound("snd"));
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("RESMAN: TSoundRef not found: snd", log[0]);
    log.clear();

    Load("beta");
    EXPECT_EQ("pic=0 shared=8 only_beta=8 pic_g=0 snd=0 nothing=0 ", Widths());
    EXPECT_EQ(8u, manager.GetTextureHeight("shared"));
    EXPECT_TRUE(log.empty());

    // "alpha" sorts first and defines "shared", whose file is missing: it answers, empty.
    Load("alpha");
    ASSERT_EQ(1u, log.size());
    EXPECT_NE(std::string::npos, log[0].find("Failed to find asset")) << log[0];
    log.clear();
    EXPECT_FALSE(manager.GetTexture("shared"));
    ASSERT_EQ(1u, log.size());
    EXPECT_NE(std::string::npos, log[0].find("Texture asset not found")) << log[0];
    log.clear();
    EXPECT_EQ(4u, manager.GetTextureWidth("pic"));
    EXPECT_EQ(2u, manager.GetTextureHeight("pic"));
    EXPECT_EQ(8u, manager.GetTextureWidth("only_beta"));
    EXPECT_EQ(0u, manager.GetTextureWidth("pic_g"));
    boost::shared_ptr<TSound> sound = manager.GetSound("snd");
    ASSERT_TRUE(sound);
    // Another kind under the name: empty, silently.
    EXPECT_FALSE(manager.GetTexture("snd"));
    EXPECT_FALSE(manager.GetSound("pic"));
    EXPECT_TRUE(log.empty());
}

TEST_F(ResourceManagerTest, UnloadingKeepsTheNamesForTheNextLoad) {
    Load("alpha");
    Load("beta");
    log.clear();
    std::string const loaded = Widths();
    log.clear();
    // A group not loaded and an unknown id: nothing changes.
    manager.UnloadResGroup("gamma");
    manager.UnloadResGroup("nosuch");
    EXPECT_EQ(loaded, Widths());
    EXPECT_TRUE(manager.GetResGroup("alpha")->mLoaded);
    EXPECT_FALSE(manager.GetResGroup("gamma")->mLoaded);
    EXPECT_EQ(nullptr, manager.GetResGroup("nosuch"));

    manager.UnloadResGroup("alpha");
    ResGroup* alpha = manager.GetResGroup("alpha");
    EXPECT_FALSE(alpha->mLoaded);
    EXPECT_EQ(3u, alpha->mResources.size());
    EXPECT_FALSE(alpha->mAssets.QueryAsset(folder.Name("a.png").c_str()));
    // "beta" answers for "shared" now.
    EXPECT_EQ("pic=0 shared=8 only_beta=8 pic_g=0 snd=0 nothing=0 ", Widths());
    Load("alpha");
    EXPECT_EQ(4u, manager.GetTextureWidth("pic"));

    manager.FreeAll(false);
    EXPECT_TRUE(manager.GetGroups().empty());
    log.clear();
    EXPECT_EQ("pic=0 shared=0 only_beta=0 pic_g=0 snd=0 nothing=0 ", Widths());
    EXPECT_TRUE(log.empty());
}

TEST_F(ResourceManagerTest, AMissingFileLogsOneLineAndAddsNothing) {
    log.clear();
    manager.LoadXML(folder.Name("none.xml").c_str());
    ASSERT_EQ(1u, log.size());
    EXPECT_NE(std::string::npos, log[0].find("none.xml\" is missing")) << log[0];
    EXPECT_EQ(3u, manager.GetGroups().size());
}

}  // namespace
