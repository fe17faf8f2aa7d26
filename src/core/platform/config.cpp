/*
 * Keeps the program's settings as text in one process-wide map, reached through static functions,
 * so no platform object is needed to read or write them. A write moves a generation counter on,
 * which tells readers with cached values to look again, and then updates what depends on the key.
 * That is either the cheat-mode switch, checked against a keyed hash of the machine id, or the
 * line-wrap flag, which lives outside the map.
 */
#include "core/platform/config.h"

#include <nettle/hmac.h>

#include "core/platform/platform.h"

char const* TPlatform::kLargeVRAMUsage = "largevramusage";
char const* TPlatform::kSoftwareTextureCulling = "softwaretextureculling";
char const* TPlatform::kKeepOGGUncompressed = "keepogguncompressed";
char const* TPlatform::kQZGameMedalName = "qzgamemedalname";
char const* TPlatform::kQZGameModeName = "qzgamemodename";
char const* TPlatform::kQZGameHandle = "qzgamehandle";
char const* TPlatform::kVerboseDebug = "verbosedebug";
char const* TPlatform::kOverlayWindowMouseEvents = "overlaymouse";
char const* TPlatform::kAutoMergeMask = "automergemask";
char const* TPlatform::kUTF8Mode = "utf8mode";
char const* TPlatform::kTextGraphicSpriteRender = "textspriterender";
char const* TPlatform::kVsyncWindowedMode = "vsync";
char const* TPlatform::kAdjustAnimatedParticles = "animatedparticles";
char const* TPlatform::kFixButtonMaskScaling = "fixbuttonmask";
char const* TPlatform::kSpriteAlwaysTestChildren = "hittestchildren";
char const* TPlatform::kFlashMajorVersion = "flashmajorversion";
char const* TPlatform::kEncryptionKey = "encryptionkey";
char const* TPlatform::kGameVersion = "version";
char const* TPlatform::kPublisherName = "publisher";
char const* TPlatform::kGameName = "gamename";
char const* TPlatform::kInstallKey = "installkey";
char const* TPlatform::kFirstPeek = "firstpeek";
char const* TPlatform::kComputerId = "computerid";
char const* TPlatform::kDownloadURL = "downloadurl";
char const* TPlatform::kCheatMode = "cheatmode";

// Built on first use, so a write from another file's static initialiser finds a live map.
std::map<str, str>& TConfig::Map() {
    static std::map<str, str> configMap;
    return configMap;
}

unsigned int TConfig::sGeneration = 1;

void TConfig::Clear() {
    Map().clear();
    Changed();
}

TConfig::TSnapshot TConfig::Save() {
    return TSnapshot{Map(), TPlatform::mLegacyLineWrap};
}

// The snapshot holds no generation: the counter must move on, because going back to an earlier
// number could make a stale cached value look current. Cheat mode returns as it was stored and is
// not worked out again.
void TConfig::Restore(TSnapshot const& snapshot) {
    Map() = snapshot.values;
    TPlatform::mLegacyLineWrap = snapshot.legacyLineWrap;
    Changed();
}

// Takes the first 8 of the 32 bytes of HMAC-SHA256 over the machine id and writes them as 16 hex
// digits; a byte 0xA7 becomes "a7".
str TConfig::DeveloperCode(str const& computerId, str const& key) {
    hmac_sha256_ctx ctx;
    hmac_sha256_set_key(&ctx, key.length(), reinterpret_cast<uint8_t const*>(key.c_str()));
    hmac_sha256_update(&ctx, computerId.length(), reinterpret_cast<uint8_t const*>(computerId.c_str()));
    uint8_t digest[SHA256_DIGEST_SIZE];
    hmac_sha256_digest(&ctx, sizeof digest, digest);
    static char const hex[] = "0123456789abcdef";
    char code[17];
    for (int i = 0; i < 8; ++i) {
        code[2 * i] = hex[digest[i] >> 4];
        code[2 * i + 1] = hex[digest[i] & 15];
    }
    code[16] = '\0';
    return str(code);
}

namespace {

// Compares in time that does not depend on where the texts differ.
bool SameSecret(str const& a, str const& b) {
    unsigned int la = a.length(), lb = b.length();
    unsigned int n = la > lb ? la : lb;
    // Unequal lengths count as a difference from the start. Without this, "ab" would match "ab"
    // followed by a zero byte, since the loop pads the shorter text with zeros.
    unsigned char diff = static_cast<unsigned char>(la != lb);
    char const* pa = a.c_str();
    char const* pb = b.c_str();
    for (unsigned int i = 0; i < n; ++i) {
        unsigned char ca = i < la ? static_cast<unsigned char>(pa[i]) : 0;
        unsigned char cb = i < lb ? static_cast<unsigned char>(pb[i]) : 0;
        diff |= static_cast<unsigned char>(ca ^ cb);
    }
    return diff == 0;
}

}  // namespace

str TPlatform::GetConfig(str key, str defaultValue) {
    auto& map = TConfig::Map();
    // Unlike operator[], find adds no entry for a missing key, so a read leaves the store
    // unchanged. A key stored with an empty value returns that value, not the default.
    auto it = map.find(key);
    return it == map.end() ? defaultValue : it->second;
}

void TPlatform::SetConfig(str key, str value) {
    TConfig::Map()[key] = value;
    TConfig::Changed();
    if (key == str(kEncryptionKey) || key == str("cheatcode")) {
        // Code and key may arrive in either order; until both are present, cheat mode is left
        // untouched. The machine id is read at this moment, so it must be stored earlier, as the
        // platform constructor does before it applies the settings file.
        str code = GetConfig("cheatcode", str());
        str encryptionKey = GetConfig(kEncryptionKey, str());
        if (!code.empty() && !encryptionKey.empty()) {
            str expected = TConfig::DeveloperCode(GetConfig(kComputerId, str()), encryptionKey);
            TConfig::Map()[str(kCheatMode)] = SameSecret(code, expected) ? "1" : "0";
        }
    }
    // The value is not looked at: even "0" raises the flag. Clear leaves it raised; Restore can
    // lower it.
    if (key == str("legacylinewrap")) {
        LegacyLineWrapHook();
    }
}

bool TPlatform::IsEnabled(str key) {
    return GetConfig(key, str()).to_int() != 0;
}
