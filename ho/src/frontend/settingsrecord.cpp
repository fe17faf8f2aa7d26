// The preferences checksum record: beside "user:prefs.dat" the game keeps the file's CRC-32,
// as lower-case hexadecimal text enciphered with a key of its own, in "user:ternwickgames.dat".
// A record that does not match tells the main menu that the preferences were changed outside
// the game. The check never repairs, deletes or rewrites the preferences.
#include "buildconfig.h"
#include "core/base/debug.h"
#include "core/crypto/encrypt.h"
#include "core/io/file.h"
#include "core/prefs/prefs.h"
#include "core/prefs/safesave.h"
#include "frontend/ccrc32dynamic.h"
#include "frontend/settings.h"

char const* const TSettings::kRecordFileName = "user:ternwickgames.dat";

namespace {

// The checksum text of the preferences file: "%x" of its CRC-32 ("0" when it is missing).
str PrefsChecksumText() {
    CCrc32Dynamic checksum;
    checksum.Init();
    unsigned long crc = 0;
    checksum.FileCrc32Streams(TPrefs::kFileName, crc);
    return str::getFormatted("%x", static_cast<unsigned int>(crc));
}

// The longest record: an 8-digit checksum text with its zero byte is two cipher blocks.
unsigned int const kMaxPrefsRecordBytes = 24;

}  // namespace

bool TSettings::SavePrefsDatCrc() {
    TEncrypt cipher(VELMORA_PREFS_RECORD_KEY);
    str const record = cipher.EncryptStr(PrefsChecksumText());
    if (record.empty() || !TSafeSave::WriteFile(kRecordFileName, record.c_str(), record.length())) {
        WriteDbg("Settings: the checksum record %s could not be written", kRecordFileName);
        return false;
    }
    return true;
}

bool TSettings::CheckPrefsDatCrc() {
    str record;
    {
        TFile file;
        // No record (the first run, or a record that was never written): nothing to compare.
        if (!file.Open(kRecordFileName, kFileReadText)) return true;
        char bytes[kMaxPrefsRecordBytes];
        unsigned long const got = file.Read(bytes, sizeof bytes);
        record = str(bytes, got);
    }
    TEncrypt cipher(VELMORA_PREFS_RECORD_KEY);
    if (cipher.DecryptStr(record) == PrefsChecksumText()) return true;
    WriteDbg("Settings: %s does not match its checksum record; it was changed outside the game",
             TPrefs::kFileName);
    return false;
}
