/*
 * Checks how settings XML turns into configuration values. Each test applies a file or a text and
 * reads keys back through GetConfig, whose second argument comes back for a key that was never
 * set. That makes "x" the sign of a setting that was not taken over.
 */
#include "core/platform/settingsfile.h"

#include <gtest/gtest.h>

#include <string>

#include "core/io/scratchfolder.h"
#include "core/platform/platform.h"
#include "testpaths.h"

namespace {

TEST(SettingsFile, OnlyChildrenOfATopLevelSettingsElementCount) {
    TScratchFolder scratch;
    scratch.Write("assets/settings.xml",
                  "<?xml version=\"1.0\"?>\n<other><settings><nested>1</nested></settings></other>\n"
                  "<settings>\n  <!-- a note -->\n  <verbosedebug>1</verbosedebug>\n"
                  "  <firstpeek attr=\"9\">2</firstpeek>\n  <deep><inner>3</inner></deep>\n"
                  "  <verbosedebug>4</verbosedebug>\n</settings>\n");
    EXPECT_TRUE(TSettingsFile::Apply("::assets/settings.xml"));
    // The element occurs twice, with 1 and then 4: the later one wins.
    EXPECT_STREQ("4", TPlatform::GetConfig("verbosedebug", "x").c_str());
    EXPECT_STREQ("2", TPlatform::GetConfig("firstpeek", "x").c_str());
    // An element without text of its own is still set, to an empty value, and what is nested in it
    // does not become a setting.
    EXPECT_STREQ("", TPlatform::GetConfig("deep", "x").c_str());
    EXPECT_STREQ("x", TPlatform::GetConfig("inner", "x").c_str());
    EXPECT_STREQ("x", TPlatform::GetConfig("nested", "x").c_str());
    EXPECT_STREQ("x", TPlatform::GetConfig("!--", "x").c_str());
}

TEST(SettingsFile, MissingBrokenOrForeignFilesChangeNothing) {
    TScratchFolder scratch;
    EXPECT_FALSE(TSettingsFile::Apply("::assets/settings.xml"));
    // The volume element is complete before the cut, yet it is not applied: damage anywhere
    // refuses the whole file.
    scratch.Write("assets/settings.xml", "<settings><volume>5</volume><cut");
    TLogCapture log;
    EXPECT_FALSE(TSettingsFile::Apply("::assets/settings.xml"));
    EXPECT_TRUE(log.Contains("refused"));
    EXPECT_STREQ("x", TPlatform::GetConfig("volume", "x").c_str());
    char const text[] = "<config><volume>5</volume></config>";
    // sizeof counts the closing zero byte, which is not part of the text.
    EXPECT_FALSE(TSettingsFile::ApplyText(text, sizeof text - 1));
    EXPECT_STREQ("x", TPlatform::GetConfig("volume", "x").c_str());
}

TEST(SettingsFile, TheShippedSettingsRead) {
    TScratchFolder scratch;
    EXPECT_TRUE(TSettingsFile::Apply(str("::") + VELMORA_ASSETS "/settings.xml"));
    EXPECT_STREQ("0", TPlatform::GetConfig("verbosedebug", "x").c_str());
}

}  // namespace
