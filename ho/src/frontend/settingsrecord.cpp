// The preferences checksum record: beside "user:prefs.dat" the game keeps the file's CRC-32,
// as lower-case hexadecimal text enciphered with a key of its own, in "user:ternwickgames.dat".
// A record that does not match tells the main menu that the preferences were changed outside
// the game. The check never repairs, deletes or rewrites the preferences.
//
// While the game replaces the preferences the record holds two enciphered checksums, the old
// file's and the new content's, separated by a space, and goes back to one once the file is
// replaced: a save cut short at any moment leaves a record that accepts what the file holds.
#include <algorithm>
#include <initializer_list>
#include <vector>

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

str ChecksumText(unsigned long crc) {
    return str::getFormatted("%x", static_cast<unsigned int>(crc));
}

// The checksum text of the preferences file: "%x" of its CRC-32 ("0" when it is missing).
str PrefsChecksumText() {
    CCrc32Dynamic checksum;
    checksum.Init();
    unsigned long crc = 0;
    checksum.FileCrc32Streams(TPrefs::kFileName, crc);
    return ChecksumText(crc);
}

// One enciphered checksum: an 8-digit checksum text with its zero byte is two cipher blocks,
// 24 characters; a record with two of them and the space between is 49.
unsigned int const kMaxChecksumBytes = 24;
unsigned int const kMaxRecordBytes = 2 * kMaxChecksumBytes + 1;

str ReadRecord(bool* found) {
    TFile file;
    *found = file.Open(TSettings::kRecordFileName, kFileReadText);
    if (!*found) return str();
    char bytes[kMaxRecordBytes];
    unsigned long const got = file.Read(bytes, sizeof bytes);
    return str(bytes, got);
}

// The record text accepting each of the checksum texts.
str RecordOf(std::initializer_list<str> checksums) {
    TEncrypt cipher(VELMORA_PREFS_RECORD_KEY);
    str record;
    for (str const& text : checksums) {
        str const piece = cipher.EncryptStr(text);
        if (piece.empty()) return str();
        record += (record.empty() ? str() : str(" ")) + piece;
    }
    return record;
}

bool WriteRecord(str const& record) {
    bool found = false;
    // Nothing to do when the record says so already (a save of unchanged content).
    if (!record.empty() && ReadRecord(&found) == record && found) return true;
    if (record.empty() ||
        !TSafeSave::WriteFile(TSettings::kRecordFileName, record.c_str(), record.length())) {
        WriteDbg("Settings: the checksum record %s could not be written", TSettings::kRecordFileName);
        return false;
    }
    return true;
}

}  // namespace

bool TSettings::SavePrefsDatCrc() {
    return WriteRecord(RecordOf({PrefsChecksumText()}));
}

bool TSettings::SavePrefsDatCrcAccepting(std::vector<unsigned char> const& next) {
    CCrc32Dynamic checksum;
    checksum.Init();
    str const now = PrefsChecksumText();
    str const coming = ChecksumText(checksum.BufferCrc32(next.data(), next.size()));
    return WriteRecord(now == coming ? RecordOf({now}) : RecordOf({now, coming}));
}

bool TSettings::CheckPrefsDatCrc() {
    bool found = false;
    str const record = ReadRecord(&found);
    // No record (the first run, or a record that was never written): nothing to compare.
    if (!found) return true;
    str const checksum = PrefsChecksumText();
    TEncrypt cipher(VELMORA_PREFS_RECORD_KEY);
    // Each enciphered checksum is read up to its 24th byte, as a record of one always was.
    unsigned int start = 0;
    while (start <= record.length()) {
        unsigned int space = record.find(' ', 0, start);
        if (space == str::npos) space = record.length();
        str const piece = record.substr(start, static_cast<int>(std::min(space - start, kMaxChecksumBytes)));
        if (cipher.DecryptStr(piece) == checksum) return true;
        start = space + 1;
    }
    WriteDbg("Settings: %s does not match its checksum record; it was changed outside the game",
             TPrefs::kFileName);
    return false;
}
