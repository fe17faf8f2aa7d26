// The resource-group reader: groups merged by id, later entries winning, imports read depth
// first at their place and import cycles cut with one log line, sound, music and ambience
// entries through the sound source (the default one when none is given, and left out when there
// is none), and the game's own source over the sample "sound.xml".
#include "base/resourcesxmlreader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ambience/ambientinireader.h"
#include "ambience/ambientsystem.h"
#include "base/resourcesoundsource.h"
#include "core/base/debug.h"
#include "core/image/imagefixtures.h"
#include "core/xml/xmlnode.h"
#include "game/gamesoundsource.h"
#include "ho/support/gamedriver.h"
#include "soundsystem/soundsystem.h"

namespace {

// "sound.xml" and the ambience files as a test wants them; it records the ambiences asked for.
class TFakeResourceSounds : public TResourceSoundSource {
public:
    bool FindSoundFile(str name, str* file) override { return Find(sounds, name, file); }
    bool FindMusicFile(str name, str* file) override { return Find(music, name, file); }
    std::unique_ptr<std::list<str>> LoadAmbient(str name, str groupId) override {
        ambientCalls.push_back(std::string(name.c_str()) + "@" + groupId.c_str());
        auto found = ambiences.find(name.c_str());
        if (found == ambiences.end()) return nullptr;
        auto list = std::make_unique<std::list<str>>();
        for (std::string const& s : found->second) list->push_back(s.c_str());
        return list;
    }
    str AmbientFile(str const& name) override { return TAmbientINIReader::FileOf(name); }

    std::map<std::string, std::string> sounds;
    std::map<std::string, std::string> music;
    std::map<std::string, std::vector<std::string>> ambiences;
    std::vector<std::string> ambientCalls;

private:
    static bool Find(std::map<std::string, std::string> const& table, str name, str* file) {
        auto found = table.find(name.c_str());
        if (found == table.end()) return false;
        *file = found->second.c_str();
        return true;
    }
};

class ResourcesXmlreaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDbgSink([this](char const* line) { log.push_back(line); });
    }
    void TearDown() override { SetDbgSink(nullptr); }

    // Writes a file of the scratch folder; "@/" in the text stands for the folder's logical name.
    std::string Write(std::string const& file, std::string text) {
        std::string const prefix = folder.Name("");
        for (size_t at = text.find("@/"); at != std::string::npos; at = text.find("@/", at + prefix.size()))
            text.replace(at, 2, prefix);
        std::ofstream(folder.Path(file)) << text;
        return folder.Name(file);
    }
    // The groups as "id{name=file ...}" in id order.
    std::string Groups() const {
        std::string text;
        for (auto const& [id, group] : groups) {
            text += std::string(id.c_str()) + "{";
            for (auto const& [name, file] : group->mResources)
                text += std::string(name.c_str()) + "=" + file.c_str() + " ";
            text += "} ";
        }
        return text;
    }
    int LogCount(std::string const& part) const {
        int n = 0;
        for (std::string const& line : log) n += line.find(part) != std::string::npos;
        return n;
    }

    imagefixtures::TScratchFolder folder;
    TFakeResourceSounds sounds;
    TResGroupMap groups;
    std::vector<std::string> log;
};

TEST_F(ResourcesXmlreaderTest, GroupsOfOneIdMergeAndTheLaterEntryWins) {
    std::string const file = Write("resources.xml", R"(<root>
        <resgroup id="g"><res name="a" file="one"/><res name="b" file="b1"/></resgroup>
        <resgroup id="h"><res name="a" file="h"/></resgroup>
        <resgroup id="g"><res name="b" file="b2"/><res name="c" file="c"/><res/></resgroup>
        <other id="x"><res name="x" file="x"/></other>
        <resgroup id="g"><note name="n" file="n"/></resgroup>
    </root>)");
    TResourcesXmlreader reader(&sounds);
    ASSERT_TRUE(reader.ParseXml(file.c_str(), &groups));
    // An entry without attributes is the empty name mapped to the empty file.
    EXPECT_EQ("g{= a=one b=b2 c=c } h{a=h } ", Groups());
    for (auto const& [id, group] : groups) EXPECT_FALSE(group->mLoaded);
    EXPECT_TRUE(log.empty());
}

TEST_F(ResourcesXmlreaderTest, OnlyTheFirstRootIsReadAndAMissingFileChangesNothing) {
    std::string const file = Write("resources.xml", R"(<groups><resgroup id="x"/></groups>
        <root><resgroup id="first"><res name="a" file="a"/></resgroup></root>
        <root><resgroup id="second"/></root>)");
    ASSERT_TRUE(TResourcesXmlreader(&sounds).ParseXml(file.c_str(), &groups));
    EXPECT_EQ("first{a=a } ", Groups());
    EXPECT_FALSE(TResourcesXmlreader(&sounds).ParseXml(folder.Name("none.xml").c_str(), &groups));
    EXPECT_EQ("first{a=a } ", Groups());
    EXPECT_TRUE(log.empty());
}

TEST_F(ResourcesXmlreaderTest, ImportsAreReadDepthFirstAtTheirPlace) {
    Write("c.xml",
          R"(<root><resgroup id="g"><res name="x" file="c"/><res name="z" file="c"/></resgroup></root>)");
    Write("b.xml", R"(<root>
        <resgroup id="g"><res name="x" file="b"/><res name="y" file="b"/></resgroup>
        <import file="@/c.xml"/>
        <resgroup id="g"><res name="z" file="b-after"/></resgroup>
        <resgroup id="fromb"><res name="q" file="b"/></resgroup>
    </root>)");
    std::string const a = Write("a.xml", R"(<root>
        <resgroup id="g"><res name="x" file="a-before"/><res name="w" file="a-before"/></resgroup>
        <import file="@/b.xml"/>
        <import file="@/nowhere.xml"/>
        <resgroup id="g"><res name="y" file="a-after"/></resgroup>
    </root>)");
    ASSERT_TRUE(TResourcesXmlreader(&sounds).ParseXml(a.c_str(), &groups));
    // x: a, then b, then c inside b; y: b, then a after the import; z: c, then b after it.
    EXPECT_EQ("fromb{q=b } g{w=a-before x=c y=a-after z=b-after } ", Groups());
    // An import of a file that does not exist is skipped silently.
    EXPECT_TRUE(log.empty());
}

TEST_F(ResourcesXmlreaderTest, AnImportCycleIsCutWithOneLogLine) {
    struct Case {
        char const* what;
        std::vector<std::pair<char const*, char const*>> files;  // the first is read
        char const* groups;
    } const cases[] = {
        {"a file importing itself",
         {{"self.xml",
           R"(<root><resgroup id="g"><res name="a" file="1"/></resgroup><import file="@/SELF.xml"/>
             <resgroup id="g"><res name="b" file="2"/></resgroup></root>)"}},
         "g{a=1 b=2 } "},
        {"a imports b, which imports a",
         {{"ca.xml", R"(<root><resgroup id="a"/><import file="@/cb.xml"/><resgroup id="a2"/></root>)"},
          {"cb.xml",
           R"(<root><import file="@/ca.xml"/><resgroup id="b"><res name="n" file="b"/></resgroup></root>)"}},
         "a{} a2{} b{n=b } "},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        groups.clear();
        log.clear();
        for (auto const& [name, text] : c.files) Write(name, text);
        ASSERT_TRUE(
            TResourcesXmlreader(&sounds).ParseXml(folder.Name(c.files.front().first).c_str(), &groups));
        EXPECT_EQ(c.groups, Groups());
        ASSERT_EQ(1u, log.size());
        EXPECT_NE(std::string::npos, log[0].find("is imported while it is being read")) << log[0];
    }
    // A file imported twice one after the other is no cycle.
    groups.clear();
    log.clear();
    Write("leaf.xml", R"(<root><resgroup id="leaf"><res name="n" file="leaf"/></resgroup></root>)");
    std::string const twice =
        Write("twice.xml", R"(<root><import file="@/leaf.xml"/><import file="@/leaf.xml"/></root>)");
    ASSERT_TRUE(TResourcesXmlreader(&sounds).ParseXml(twice.c_str(), &groups));
    EXPECT_EQ("leaf{n=leaf } ", Groups());
    EXPECT_TRUE(log.empty());
}

TEST_F(ResourcesXmlreaderTest, SoundsMusicAndAmbiencesComeFromTheSoundSource) {
    sounds.sounds["click"] = "sounds/click.ogg?group=1002";
    sounds.music["theme"] = "sounds/theme.ogg?group=1001";
    sounds.ambiences["garden"] = {"wind", "birds"};
    TXmlNode document;
    document.ParseString(R"(<root><resgroup id="room">
        <res_sound name="click"/><res_music name="theme"/>
        <res_sound name="theme"/><res_music name="click"/><res_sound name="nosuch"/>
        <res_ambient name="garden"/><res_ambient name="cellar"/>
    </resgroup></root>)");
    TResourcesXmlreader(&sounds).Parse(document, &groups);
    EXPECT_EQ(
        "room{birds=audio/ambients/birds?group=1003 click=sounds/click.ogg?group=1002 "
        "theme=sounds/theme.ogg?group=1001 wind=audio/ambients/wind?group=1003 } ",
        Groups());
    // Each entry whose name the table lacks: one line, and no entry; so for each sound of an
    // ambience that has no file (there are none here), naming the ambience.
    EXPECT_EQ(5u, log.size());
    EXPECT_EQ(1,
              LogCount("the ambience audio/environmental/garden (group \"room\") names the sound \"wind\", "
                       "which has no file audio/ambients/wind.ogg"));
    EXPECT_EQ(1, LogCount("group \"room\" names the sound \"theme\", which sound.xml does not define"));
    EXPECT_EQ(1, LogCount("group \"room\" names the music \"click\", which sound.xml does not define"));
    EXPECT_EQ(1, LogCount("names the sound \"nosuch\""));
    // The ambience is loaded with the group's id; one that cannot be read adds nothing.
    EXPECT_EQ((std::vector<std::string>{"garden@room", "cellar@room"}), sounds.ambientCalls);
}

TEST_F(ResourcesXmlreaderTest, AReaderGivenNoSourceAsksTheDefaultAndWithoutOneLeavesTheSoundsOut) {
    sounds.sounds["click"] = "sounds/click.ogg?group=1002";
    sounds.music["theme"] = "sounds/theme.ogg?group=1001";
    sounds.ambiences["garden"] = {"wind"};
    std::string const inner = Write("inner.xml", R"(<root><resgroup id="inner"><res_sound name="click"/>
        </resgroup></root>)");
    std::string const outer = Write("outer.xml", R"(<root><resgroup id="room"><res name="p" file="p.png"/>
        <res_sound name="click"/><res_music name="theme"/><res_ambient name="garden"/></resgroup>
        <import file="@/inner.xml"/></root>)");
    TResourceSoundSource* const before = TResourceSoundSource::GetDefault();

    // The default answers the reader and the readers of its imports.
    TResourceSoundSource::SetDefault(&sounds);
    ASSERT_TRUE(TResourcesXmlreader().ParseXml(outer.c_str(), &groups));
    EXPECT_EQ(
        "inner{click=sounds/click.ogg?group=1002 } room{click=sounds/click.ogg?group=1002 p=p.png "
        "theme=sounds/theme.ogg?group=1001 wind=audio/ambients/wind?group=1003 } ",
        Groups());

    // No source at all: the plain entries stay, each sound entry is left out with one line.
    TResourceSoundSource::SetDefault(nullptr);
    groups.clear();
    log.clear();
    ASSERT_TRUE(TResourcesXmlreader().ParseXml(outer.c_str(), &groups));
    TResourceSoundSource::SetDefault(before);
    EXPECT_EQ("inner{} room{p=p.png } ", Groups());
    EXPECT_EQ(4u, log.size());
    EXPECT_EQ(4, LogCount("but no sound source is set; it is left out"));
    EXPECT_EQ(1, LogCount("group \"room\" has the res_ambient \"garden\""));
    EXPECT_EQ((std::vector<std::string>{"garden@room"}), sounds.ambientCalls);
}

TEST(ResourcesGameSoundSourceTest, TheSampleSoundTablesAnswerWithoutGrowing) {
    TGameDriver game;
    game.RunEngine([](TGameDriver&) {
        TGameSoundSource source;
        str file;
        ASSERT_TRUE(source.FindSoundFile("found_item", &file));
        EXPECT_EQ(str("sounds/found_item.ogg?group=1002"), file);
        ASSERT_TRUE(source.FindMusicFile("chapter1", &file));
        EXPECT_EQ(str("sounds/chapter1.ogg?group=1001"), file);
        TSoundSystem* system = TSoundSystem::GetInstance();
        size_t const soundCount = system->mSounds.size();
        size_t const musicCount = system->mMusic.size();
        EXPECT_FALSE(source.FindSoundFile("chapter1", &file));
        EXPECT_FALSE(source.FindMusicFile("found_item", &file));
        EXPECT_FALSE(source.FindSoundFile("", &file));
        EXPECT_EQ(soundCount, system->mSounds.size());
        EXPECT_EQ(musicCount, system->mMusic.size());
        // An ambience without a file gives nothing.
        EXPECT_EQ(nullptr, source.LoadAmbient("garden", "ch1"));
        // Installed, as the game's start-up does, it answers the readers given no source.
        TResourceSoundSource::SetDefault(nullptr);
        TGameSoundSource::Install();
        TXmlNode document;
        document.ParseString(R"(<root><resgroup id="g"><res_sound name="found_item"/></resgroup></root>)");
        TResGroupMap groups;
        TResourcesXmlreader().Parse(document, &groups);
        ASSERT_EQ(1u, groups.count("g"));
        EXPECT_EQ(str("sounds/found_item.ogg?group=1002"), groups["g"]->mResources["found_item"]);
        TSoundSystem::Shutdown();
        TAmbientSystem::Shutdown();
    });
}

}  // namespace
