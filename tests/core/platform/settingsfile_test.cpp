/*
 * Applies small XML documents as settings and checks which configuration keys they set. Text goes
 * through Apply into TSettingsFile::ApplyText and comes out through Get, which asks TPlatform for
 * one key. The configuration outlives a single test, so the fixture empties it before and after
 * each one, and the table test empties it between rows.
 */
#include "core/platform/settingsfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/platform/config.h"
#include "core/platform/platform.h"
#include "testpaths.h"

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { TConfig::Clear(); }
    void TearDown() override {
        TConfig::Clear();
        // One test installs a sink that holds a reference to its own local vector, so it must not
        // stay installed for later tests.
        SetDbgSink(nullptr);
    }
    bool Apply(char const* xml) { return TSettingsFile::ApplyText(xml, std::strlen(xml)); }
    // The default tells a missing key from one set to an empty value, which the tests treat as
    // different results.
    std::string Get(char const* key) { return TPlatform::GetConfig(key, "<unset>").c_str(); }
};

TEST_F(SettingsFileTest, ChildrenOfTopLevelSettingsSetKeys) {
    EXPECT_TRUE(
        Apply("<?xml version=\"1.0\"?>\n<settings>\n  <verbosedebug>1</verbosedebug>\n"
              "  <memorymax attr=\"ignored\">42</memorymax>\n  <twice>first</twice>\n"
              "  <twice>second</twice>\n  <empty/>\n</settings>\n"));
    EXPECT_EQ("1", Get("verbosedebug"));
    EXPECT_EQ("42", Get("memorymax"));  // attributes are ignored
    EXPECT_EQ("second", Get("twice"));  // a name that occurs twice keeps the later value
    EXPECT_EQ("", Get("empty"));
    EXPECT_EQ("<unset>", Get("attr"));
}

TEST_F(SettingsFileTest, WhichElementsCountTable) {
    struct Case {
        char const* what;
        char const* xml;
        char const* key;
        char const* value;
    } cases[] = {
        {"settings beside another top-level element", "<other/><settings><k>1</k></settings>", "k", "1"},
        {"settings nested in another element", "<root><settings><k>1</k></settings></root>", "k", "<unset>"},
        {"element two levels below settings", "<settings><group><k>1</k></group></settings>", "k", "<unset>"},
        {"the group itself is a key", "<settings><group><k>1</k></group></settings>", "group", ""},
        {"name in another letter case", "<Settings><k>1</k></Settings>", "k", "<unset>"},
        {"text around a comment", "<settings><k>1<!-- note -->2</k></settings>", "k", "1 2"},
        // Character data is not recognised: its opening text becomes an element that takes in the
        // end tags that follow, so the document no longer balances and is refused.
        {"character data", "<settings><k><![CDATA[a<b]]></k></settings>", "k", "<unset>"},
        {"entities", "<settings><k>&lt;&amp;&gt;</k></settings>", "k", "<&>"},
    };
    for (auto const& c : cases) {
        // Seven of the eight rows read "k": without this, the 1 from the first row would still be
        // there when the second expects the key to be unset.
        TConfig::Clear();
        Apply(c.xml);
        EXPECT_EQ(c.value, Get(c.key)) << c.what;
    }
}

TEST_F(SettingsFileTest, BrokenOrMissingInputChangesNothing) {
    std::vector<std::string> lines;
    SetDbgSink([&](char const* line) { lines.push_back(line); });
    // The earlier value would reveal a half-applied document: the unclosed text already holds a
    // complete k element, yet none of it may reach the configuration.
    TPlatform::SetConfig("k", "before");
    EXPECT_FALSE(Apply("<settings><k>after</k>"));  // unclosed
    EXPECT_EQ("before", Get("k"));
    EXPECT_FALSE(lines.empty());  // a parse failure is logged
    EXPECT_FALSE(Apply("<config><k>after</k></config>"));
    EXPECT_FALSE(Apply(""));
    EXPECT_FALSE(TSettingsFile::Apply("::/nonexistent/folder/settings.xml"));
    EXPECT_EQ("before", Get("k"));
}

TEST_F(SettingsFileTest, SampleContentSettingsParse) {
    EXPECT_TRUE(TSettingsFile::Apply(str("::") + VELMORA_ASSETS "/settings.xml"));
}

}  // namespace
