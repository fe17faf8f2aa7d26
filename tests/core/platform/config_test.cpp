/*
 * Checks the process-wide key and value store behind TPlatform's settings, and the cheat switch
 * derived from it. Values go in through TPlatform::SetConfig and come back through GetConfig or
 * IsEnabled, while TConfig exposes the underlying map, a write counter and the code computation.
 * Some writes have side effects: setting the cheat code or the encryption key makes the store
 * decide the cheat mode entry again. The order of writes therefore matters in the cheat tests, and
 * the fixture empties the store around its tests.
 */
#include "core/platform/config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/platform/platform.h"

namespace {

// The store is static and outlives a fixture, so it is cleared on both sides: before, to drop what
// other tests left, and after, to leave nothing behind.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override { TConfig::Clear(); }
    void TearDown() override { TConfig::Clear(); }
};

// The fallback stands in for a missing key only. A key stored with an empty value returns that
// empty value, though it counts as not enabled.
TEST_F(ConfigTest, GetConfigReturnsStoredValueEvenWhenEmpty) {
    EXPECT_STREQ("fallback", TPlatform::GetConfig("absent", "fallback").c_str());
    EXPECT_EQ(0u, TConfig::Map().count(str("absent")));  // a lookup never adds a key
    TPlatform::SetConfig("blank", "");
    EXPECT_STREQ("", TPlatform::GetConfig("blank", "fallback").c_str());
    EXPECT_FALSE(TPlatform::IsEnabled("blank"));
    TPlatform::SetConfig("key", "one");
    TPlatform::SetConfig("key", "two");
    EXPECT_STREQ("two", TPlatform::GetConfig("key", str()).c_str());
    // Keys are case-sensitive.
    EXPECT_STREQ("none", TPlatform::GetConfig("KEY", "none").c_str());
}

// A reader can keep the generation next to a cached value and look the setting up again only when
// the number differs. That works only if lookups leave it alone and writes, including Clear,
// change it.
TEST_F(ConfigTest, GenerationChangesOnEveryWriteOnly) {
    unsigned int const start = TConfig::Generation();
    EXPECT_NE(0u, start);  // 0 stays free for "never read"
    TPlatform::GetConfig(TPlatform::kSoftwareTextureCulling, str());
    EXPECT_EQ(start, TConfig::Generation()) << "a lookup is no write";
    TPlatform::SetConfig(TPlatform::kSoftwareTextureCulling, "1");
    unsigned int const afterSet = TConfig::Generation();
    EXPECT_NE(start, afterSet);
    TPlatform::SetConfig(TPlatform::kSoftwareTextureCulling, "1");
    EXPECT_NE(afterSet, TConfig::Generation()) << "setting the same value again counts too";
    // Taken after the last write, so a difference below can come only from Clear.
    unsigned int const beforeClear = TConfig::Generation();
    TConfig::Clear();
    EXPECT_NE(beforeClear, TConfig::Generation());
}

// A value is enabled when the integer at its start is not zero. Leading blanks are skipped and
// trailing text is ignored, so " 7" and "3abc" count as 7 and 3, while "yes" has no digits and
// counts as 0.
TEST_F(ConfigTest, IsEnabledTable) {
    struct Case {
        char const* value;
        bool enabled;
    } cases[] = {{"1", true}, {"2", true},  {"-1", true}, {"yes", false},
                 {"", false}, {"0", false}, {" 7", true}, {"3abc", true}};
    for (auto const& c : cases) {
        TPlatform::SetConfig("switch", c.value);
        EXPECT_EQ(c.enabled, TPlatform::IsEnabled("switch")) << '"' << c.value << '"';
    }
    EXPECT_FALSE(TPlatform::IsEnabled("never-set"));
}

// Code may use either the constant or the literal key, so changing a constant's text would
// separate it from settings stored under the old key.
TEST_F(ConfigTest, KeyConstantsNameTheirKeys) {
    struct Case {
        char const* constant;
        char const* key;
    } cases[] = {
        {TPlatform::kLargeVRAMUsage, "largevramusage"},
        {TPlatform::kSoftwareTextureCulling, "softwaretextureculling"},
        {TPlatform::kKeepOGGUncompressed, "keepogguncompressed"},
        {TPlatform::kQZGameMedalName, "qzgamemedalname"},
        {TPlatform::kQZGameModeName, "qzgamemodename"},
        {TPlatform::kQZGameHandle, "qzgamehandle"},
        {TPlatform::kVerboseDebug, "verbosedebug"},
        {TPlatform::kOverlayWindowMouseEvents, "overlaymouse"},
        {TPlatform::kAutoMergeMask, "automergemask"},
        {TPlatform::kUTF8Mode, "utf8mode"},
        {TPlatform::kTextGraphicSpriteRender, "textspriterender"},
        {TPlatform::kVsyncWindowedMode, "vsync"},
        {TPlatform::kAdjustAnimatedParticles, "animatedparticles"},
        {TPlatform::kFixButtonMaskScaling, "fixbuttonmask"},
        {TPlatform::kSpriteAlwaysTestChildren, "hittestchildren"},
        {TPlatform::kFlashMajorVersion, "flashmajorversion"},
        {TPlatform::kEncryptionKey, "encryptionkey"},
        {TPlatform::kGameVersion, "version"},
        {TPlatform::kPublisherName, "publisher"},
        {TPlatform::kGameName, "gamename"},
        {TPlatform::kInstallKey, "installkey"},
        {TPlatform::kFirstPeek, "firstpeek"},
        {TPlatform::kComputerId, "computerid"},
        {TPlatform::kDownloadURL, "downloadurl"},
        {TPlatform::kCheatMode, "cheatmode"},
    };
    // The count catches a row dropped from the table; adding a row means raising it.
    EXPECT_EQ(25u, sizeof cases / sizeof cases[0]);
    for (auto const& c : cases) EXPECT_STREQ(c.key, c.constant);
}

// The value "0" would be off for IsEnabled, but here the presence of the key decides.
TEST_F(ConfigTest, LegacyLineWrapTurnsOnForAnyValue) {
    TPlatform::SetConfig("legacylinewrap", "0");
    EXPECT_TRUE(TPlatform::LegacyLineWrapRequested());
}

// A plain TEST is enough, because the text and the key are passed in and no stored setting is
// involved.
TEST(DeveloperCode, IsTheLeadingHexOfHmacSha256) {
    // The published HMAC-SHA-256 test vector with the key "Jefe".
    str code = TConfig::DeveloperCode("what do ya want for nothing?", "Jefe");
    // These 16 hex digits are the first 8 of the digest's 32 bytes.
    EXPECT_STREQ("5bdcc146bf60754e", code.c_str());
}

// The expected code is derived from the computer id and the encryption key. The steps build on
// each other: no key, then a key with a wrong code already stored, then the right code.
TEST_F(ConfigTest, CheatModeNeedsBothKeyAndCode) {
    TPlatform::SetConfig(TPlatform::kComputerId, "ABCDEFGHIJKLMNOP");
    TPlatform::SetConfig("cheatcode", "whatever");
    EXPECT_EQ(0u, TConfig::Map().count(str(TPlatform::kCheatMode)));  // key empty: left absent

    TPlatform::SetConfig(TPlatform::kEncryptionKey, "0123456789ab");  // the key arriving later also decides
    EXPECT_STREQ("0", TPlatform::GetConfig(TPlatform::kCheatMode, str()).c_str());

    str good = TConfig::DeveloperCode("ABCDEFGHIJKLMNOP", "0123456789ab");
    TPlatform::SetConfig("cheatcode", good);
    EXPECT_STREQ("1", TPlatform::GetConfig(TPlatform::kCheatMode, str()).c_str());

    TPlatform::SetConfig("cheatcode", "");  // an empty code leaves the switch as it was
    EXPECT_STREQ("1", TPlatform::GetConfig(TPlatform::kCheatMode, str()).c_str());

    // The whole code must match, neither a prefix nor an extension of it. The good code comes last
    // to show that earlier wrong ones do not lock the switch.
    struct Case {
        str code;
        char const* mode;
    } cases[] = {
        {good.substr(0, 15), "0"},  // one character short
        {good + "0", "0"},          // one character long
        {str("0000000000000000"), "0"},
        {good, "1"},
    };
    for (auto const& c : cases) {
        TPlatform::SetConfig("cheatcode", c.code);
        EXPECT_STREQ(c.mode, TPlatform::GetConfig(TPlatform::kCheatMode, str()).c_str()) << c.code.c_str();
    }

    // Another machine's code does not open the switch here.
    TPlatform::SetConfig("cheatcode", TConfig::DeveloperCode("ZZZZZZZZZZZZZZZZ", "0123456789ab"));
    // The table ended with the switch at "1", so the "0" shows that a wrong code actively closes
    // it.
    EXPECT_STREQ("0", TPlatform::GetConfig(TPlatform::kCheatMode, str()).c_str());
}

TEST_F(ConfigTest, CheatCodeIsNeverLogged) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it has to be removed before the test
    // returns.
    SetDbgSink([&](char const* line) { lines.push_back(line); });
    TPlatform::SetConfig(TPlatform::kComputerId, "ABCDEFGHIJKLMNOP");
    TPlatform::SetConfig(TPlatform::kEncryptionKey, "0123456789ab");
    str good = TConfig::DeveloperCode("ABCDEFGHIJKLMNOP", "0123456789ab");
    TPlatform::SetConfig("cheatcode", good);
    TPlatform::SetConfig("cheatcode", "wrong");
    SetDbgSink(nullptr);
    // The search is for the correct code even after a wrong one was entered, since reporting a
    // mismatch could reveal the expected value.
    for (auto const& line : lines) EXPECT_EQ(std::string::npos, line.find(good.c_str())) << line;
}

}  // namespace
