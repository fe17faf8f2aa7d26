// "prefs.dat": the first byte picks how the rest becomes the file.
//   even: the bytes are the file as they stand;
//   odd:  the bytes are chunks in the clear ([tag][length][payload] ...), encrypted here the
//         way the store writes them, so the fuzzer reaches the chunk parser behind the cipher.
// The store is opened read-only (no save), then every user slot is read back.
#include "core/prefs/prefs.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/crypto/encrypt.h"
#include "core/platform/platform.h"
#include "support/fuzzfile.h"

namespace {

char const* const kKey = "Fz7PrefsKey1";

void AppendChunk(std::vector<uint8_t>& out, char const* tag, std::vector<uint8_t> const& payload) {
    out.insert(out.end(), tag, tag + 4);
    uint32_t length = static_cast<uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
    out.insert(out.end(), payload.begin(), payload.end());
}

std::vector<uint8_t> EncryptChunks(uint8_t const* data, size_t size) {
    static char const* const kTags[] = {"IKEY", "USER", "KVPR", "XXXX"};
    TEncrypt cipher(kKey);
    std::vector<uint8_t> out;
    size_t at = 0;
    while (at + 2 <= size) {
        char const* tag = kTags[data[at] & 3];
        size_t length = data[at + 1];
        at += 2;
        if (length > size - at) length = size - at;
        std::vector<uint8_t> payload(data + at, data + at + length);
        at += length;
        if (tag[0] != 'U') {
            std::vector<unsigned char> encrypted;
            cipher.AppendEncrypted(payload.data(), static_cast<unsigned int>(payload.size()), &encrypted);
            payload.assign(encrypted.begin(), encrypted.end());
        }
        AppendChunk(out, tag, payload);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TPlatform::SetConfig(TPlatform::kEncryptionKey, kKey);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    if (size == 0) return 0;
    std::vector<uint8_t> bytes =
        (data[0] & 1) ? EncryptChunks(data + 1, size - 1) : std::vector<uint8_t>(data + 1, data + size);
    TFuzzFile file(TPrefs::kFileName, bytes.data(), bytes.size());
    TPrefs prefs(false);
    int users = static_cast<int>(prefs.GetNumUsers());
    for (int user = -1; user <= users && user < 64; ++user) {
        prefs.GetStr("name", "", user);
        prefs.GetInt("level", 0, user);
    }
    prefs.SetStr("name", "fuzz", 0, false);
    prefs.SetInt("level", 3, users + 1, false);
    prefs.DeleteUser(0);
    prefs.GetInstallKey();
    return 0;
}
