// "hiscore.dat": the first byte picks how the rest becomes the file.
//   even: the bytes are the file as they stand;
//   odd:  the bytes are the score text in the clear, encrypted and checksummed here the way
//         the store writes it, so the fuzzer reaches the XML reader behind the cipher.
// The store is opened read-only (no save), then scores and medals are kept on top of it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/crypto/encrypt.h"
#include "core/hiscore/hiscores.h"
#include "core/platform/platform.h"
#include "support/fuzzfile.h"

namespace {

char const* const kKey = "Fz7ScoreKey1";

std::vector<uint8_t> EncryptText(uint8_t const* data, size_t size) {
    TEncrypt cipher(kKey);
    std::vector<unsigned char> out;
    std::vector<unsigned char> text(data, data + size);
    text.push_back(0);
    cipher.AppendEncrypted(text.data(), static_cast<unsigned int>(text.size()), &out);
    unsigned char sum[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < out.size(); ++i) sum[i % 4] ^= out[i];
    cipher.AppendEncrypted(sum, 4, &out);
    return std::vector<uint8_t>(out.begin(), out.end());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TPlatform::SetConfig(TPlatform::kEncryptionKey, kKey);
    TPlatform::SetConfig(TPlatform::kGameVersion, "1.0");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    if (size == 0) return 0;
    std::vector<uint8_t> bytes =
        (data[0] & 1) ? EncryptText(data + 1, size - 1) : std::vector<uint8_t>(data + 1, data + size);
    TFuzzFile file(TQzHiscores::kFileName, bytes.data(), bytes.size());
    TQzHiscores store(false);
    char const* const modes[] = {"", "story", "timed"};
    for (char const* mode : modes) {
        store.SetProperty(TQzHiscores::kGameMode, mode);
        store.SetProperty(TQzHiscores::kPlayerName, "Ann");
        store.KeepScore(50, false, "fuzz");
        store.KeepScore(70, true, "best");
        store.KeepMedal("gold", TQzHiscores::kModeMedal, "fuzz");
        store.GetTable(mode);
    }
    int medals = store.GetNumMedalsEarned();
    for (int i = -1; i <= medals; ++i) {
        str name, mode, gameData;
        TQzHiscores::EMedalType kind;
        store.GetEarnedMedalInfo(i, &name, &kind, &mode, &gameData);
    }
    store.GetNumMedalsToSubmit();
    return 0;
}
