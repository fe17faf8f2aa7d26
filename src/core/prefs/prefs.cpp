/*
 * Holds the preferences in memory as a map from install key to a list of slots, each a map from
 * text key to bytes, and moves the whole of it from and to one file. The constructor makes the
 * cipher, loads the file and points mCurrent at the slots of the install key in force; the getters
 * and setters work only on that list. Loading takes the chunk form or an older XML form, and
 * damage keeps what was read up to that point. SavePrefs writes every install group, not just the
 * current one, after any backup that is due and with the watcher's consent.
 */
#include "core/prefs/prefs.h"

#include <cstdint>
#include <cstdlib>

#include "core/base/debug.h"
#include "core/crypto/encrypt.h"
#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/prefs/prefsfilewatcher.h"
#include "core/prefs/safesave.h"
#include "core/prefs/xmlelementreader.h"

char const* const TPrefs::kFileName = "user:prefs.dat";

namespace {

// The length field of a chunk is tested against this before any of its payload is copied or
// decrypted.
unsigned long const kMaxChunkLength = 4194304;
// Slot numbers in the file are 16 bits wide and EnsureSlot makes every slot up to the number it
// gets, so this bounds what one small chunk can allocate. 1024 itself is accepted and gives a list
// of 1025 slots.
unsigned int const kMaxSlotNumber = 1024;

// -1: "install.txt" does not open; 0: it is empty; 1: *text holds its whole content.
int ReadInstallFile(str* text) {
    TFile file;
    if (!file.Open("install.txt", kFileReadText)) return -1;
    unsigned long size = file.Size();
    if (size == 0) return 0;
    std::vector<char> bytes(size);
    unsigned long got = file.Read(bytes.data(), size);
    // A file that opens but yields no bytes counts as empty, which lets the key stored in the
    // preferences file win.
    if (got == 0) return 0;
    *text = str(bytes.data(), got);
    return text->empty() ? 0 : 1;
}

str Lower(str text) {
    text.downcase();
    return text;
}

// The text of a payload: its bytes up to the first zero byte.
str TextOf(signed char const* bytes, size_t n) {
    return str(reinterpret_cast<char const*>(bytes), n);
}

// Low byte first: the bytes 0x05 0x01 give 261. The casts to unsigned char stop a byte of 0x80 or
// more from being sign-extended into the upper bits. The caller must have checked that the payload
// has at least two bytes.
unsigned int Word16(TPrefs::TValue const& payload) {
    return static_cast<unsigned char>(payload[0]) |
           (static_cast<unsigned int>(static_cast<unsigned char>(payload[1])) << 8);
}

// Only grows the list, filling the gap with empty slots. Growing can move the slots, so a
// reference to one must not be held across this call.
void EnsureSlot(TPrefs::TSlotList& slots, unsigned int slot) {
    if (slots.size() <= slot) slots.resize(slot + 1);
}

// XOR of every byte (as a signed value widened to 32 bits) shifted by its place in a word.
uint32_t XmlChecksum(str const& text) {
    // The text "ab" gives 0x61 ^ (0x62 << 8) = 0x6261. The signed widening is part of the format:
    // a byte 0xFF in second place contributes 0xFFFFFF00, not 0xFF00, and treating it as unsigned
    // would make stored sums of such texts fail.
    uint32_t sum = 0;
    char const* p = text.c_str();
    for (unsigned int i = 0; p[i]; ++i)
        sum ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(p[i]))) << (8 * (i % 4));
    return sum;
}

}  // namespace

TPrefs::TPrefs(bool save, TPrefsFileWatcher* watcher) : mSave(save), mWatcher(watcher) {
    // The key text only scrambles the file so that it is not plain text to edit; it is a
    // setting shipped with the game, so the cipher is obfuscation for the file format, not
    // protection. Neither the key nor any stored value is ever logged.
    mKeyText = TPlatform::GetConfig(TPlatform::kEncryptionKey, str());
    if (mKeyText.empty()) WriteDbg("ERROR: No encryption key set before TPrefs construction!");
    // Must exist before LoadPrefs, which decrypts with it and may also save at once when it finds
    // the older file form.
    mCipher = new TEncrypt(mKeyText);
    mFileName = kFileName;
    mInstallKey = TPlatform::GetConfig(TPlatform::kInstallKey, str());
    if (mInstallKey.empty()) mInstallKey = "unknown";
    LoadPrefs();
}

TPrefs::~TPrefs() {
    delete mCipher;
}

// Makes an empty slot list when the key is new. Entries of a std::map do not move when others are
// added, so mCurrent stays valid while loading adds more install keys; it has to be set again only
// when the key in force changes.
void TPrefs::UseInstallKey(str key) {
    mCurrent = &mInstallTable[key];
}

// The terminating zero is stored too: "ab" becomes three bytes and an empty string one, so a
// payload made here has at least one byte.
TPrefs::TValue TPrefs::ToVec(str const& text) {
    char const* p = text.c_str();
    return TValue(p, p + text.length() + 1);
}

void TPrefs::ReportDamage(unsigned long offset, char const* fault) {
    WriteDbg("Prefs: %s is damaged at byte %lu (%s); the values read before it are kept", mFileName.c_str(),
             offset, fault);
    // SavePrefs clears this flag once the backup is made, while mDamaged stays set for the life of
    // the object so that WasDamaged can still tell.
    mKeepBackup = true;
    mDamaged = true;
}

str TPrefs::GetStr(str key, str defaultValue, int user) {
    // Slot 0 is the global one, so user -1 reads index 0 and user 2 reads index 3. A slot that
    // does not exist gives the default and, unlike in SetStr, is not created.
    if (user < -1 || !mCurrent || static_cast<size_t>(user + 1) >= mCurrent->size()) return defaultValue;
    TSlot const& slot = (*mCurrent)[static_cast<size_t>(user + 1)];
    auto found = slot.find(key);
    if (found == slot.end()) return defaultValue;
    return TextOf(found->second.data(), found->second.size());
}

int TPrefs::GetInt(str key, int defaultValue, int user) {
    // Numbers are stored as decimal text, so the default makes the same trip through text as a
    // stored value.
    return GetStr(key, str::getFormatted("%d", defaultValue), user).to_int();
}

void TPrefs::SetStr(str key, str value, int user, bool saveNow) {
    if (user < -1 || !mCurrent) return;
    // Writing to a profile past the end also creates those before it: user 3 in an empty list
    // makes four slots, and GetNumUsers then answers 3.
    EnsureSlot(*mCurrent, static_cast<unsigned int>(user + 1));
    (*mCurrent)[static_cast<size_t>(user + 1)][key] = ToVec(value);
    // The value is already in memory, so if this save fails, the next successful one still writes
    // it.
    if (saveNow) SavePrefs();
}

void TPrefs::SetInt(str key, int value, int user, bool saveNow) {
    SetStr(key, str::getFormatted("%d", value), user, saveNow);
}

unsigned int TPrefs::GetNumUsers() {
    if (!mCurrent || mCurrent->empty()) return 0;
    // The global slot is not a player.
    return static_cast<unsigned int>(mCurrent->size() - 1);
}

void TPrefs::DeleteUser(unsigned int user) {
    if (!mCurrent || static_cast<size_t>(user) + 1 >= mCurrent->size()) return;
    // The profiles above move down by one: with profiles 0 to 3, deleting 1 turns 2 into 1 and 3
    // into 2. The change reaches the disk only with the next SavePrefs.
    mCurrent->erase(mCurrent->begin() + static_cast<long>(user) + 1);
}

// A chunk is four tag bytes, a four-byte length and the payload. Success moves *offset to the next
// chunk; failure leaves it alone and points *fault at the reason. *offset must not lie past the
// end of the file, or the count of bytes left would wrap.
bool TPrefs::ReadChunk(std::vector<unsigned char> const& file, unsigned long* offset, TValue& payload,
                       char* tag, char const** fault) {
    unsigned long at = *offset;
    unsigned long left = file.size() - at;
    if (left < 8) {
        *fault = "a chunk header is cut short";
        return false;
    }
    for (int i = 0; i < 4; ++i) tag[i] = static_cast<char>(file[at + i]);
    // Low byte first, as AppendChunk writes it: 0x10 0x01 0x00 0x00 is 272. The top byte is
    // widened before its shift so that it cannot land in the sign bit of an int.
    unsigned long length = file[at + 4] | (file[at + 5] << 8) | (file[at + 6] << 16) |
                           (static_cast<unsigned long>(file[at + 7]) << 24);
    if (length < 1 || length > kMaxChunkLength) {
        *fault = "a chunk length is out of range";
        return false;
    }
    // Subtracting from left cannot wrap, since at least 8 bytes are known to be there. With 20
    // bytes left, a length of 12 just fits and 13 is refused.
    if (length > left - 8) {
        *fault = "a chunk runs past the end of the file";
        return false;
    }
    unsigned char const* data = file.data() + at + 8;
    // Only the first letter of a tag is tested, here and in LoadPrefs. "USER" chunks are written
    // unencrypted by SavePrefs, so they are the one kind copied as it stands.
    if (tag[0] == 'U') {
        payload.assign(data, data + length);
    } else {
        std::vector<unsigned char> plain;
        if (length % 8 != 0) {
            *fault = "a chunk is not a whole number of cipher blocks";
            return false;
        }
        if (!mCipher->DecryptChecked(data, static_cast<unsigned int>(length), &plain)) {
            *fault = "a chunk does not decrypt to valid padding";
            return false;
        }
        // Together with the minimum length of 1 this makes sure a successful read yields a payload
        // that is not empty.
        if (plain.empty()) {
            *fault = "a chunk decrypts to nothing";
            return false;
        }
        payload.assign(plain.begin(), plain.end());
    }
    *offset = at + 8 + length;
    return true;
}

void TPrefs::LoadPrefs() {
    bool adoptFileKey = false;
    str text;
    // Three outcomes: a text in the install file replaces the configured key, an empty file means
    // the key is taken from the preferences file, and a missing one leaves the configured key in
    // force.
    int install = ReadInstallFile(&text);
    if (install > 0) mInstallKey = text;
    if (install == 0) adoptFileKey = true;
    // The keys read from the file are lower-cased as well, so a key in mixed case would not find
    // its group in the table.
    mInstallKey.downcase();
    UseInstallKey(mInstallKey);

    std::vector<unsigned char> file;
    {
        TFile in;
        if (!in.Open(mFileName, kFileRead)) {
            // A file that does not exist is an ordinary first start. One that exists but will not
            // open counts as damage, so SavePrefs has to back it up first and writes nothing while
            // that is impossible.
            if (TSafeSave::ExistsOnDisk(mFileName)) ReportDamage(0, "the file cannot be opened");
            if (ReadInstallFile(&text) > 0) {
                mInstallKey = text;
                UseInstallKey(mInstallKey);
            }
            return;
        }
        file.resize(in.Size());
        unsigned long got = file.empty() ? 0 : in.Read(file.data(), file.size());
        // After a short read only the bytes received are parsed; a chunk cut by it is then
        // reported like any other damage.
        file.resize(got);
    }
    // The older form is known by its leading "<>". A chunk file cannot be mistaken for it, as it
    // has to begin with an 'I' tag.
    if (file.size() >= 2 && file[0] == '<' && file[1] == '>') {
        LoadXMLPrefs(file);
        // Rewrite the older form as chunks at once (keeping it as ".bak"), unless it could not
        // be read: then it stays until there is something valid to write.
        if (!mKeepBackup) {
            mKeepBackup = true;
            SavePrefs();
        }
        return;
    }
    if (file.empty()) return;

    unsigned long offset = 0;
    TValue payload;
    char tag[4];
    char const* fault = nullptr;
    if (!ReadChunk(file, &offset, payload, tag, &fault)) {
        ReportDamage(0, fault);
        return;
    }
    if (tag[0] != 'I') {
        ReportDamage(0, "the file does not begin with an install key");
        return;
    }
    str chunkKey = Lower(TextOf(payload.data(), payload.size()));
    // In the other cases the file's key only tells which group the following chunks belong to, and
    // does not change the key in force.
    if (adoptFileKey) mInstallKey = chunkKey;
    UseInstallKey(mInstallKey);
    unsigned int slot = 0;

    while (offset < file.size()) {
        unsigned long start = offset;
        if (!ReadChunk(file, &offset, payload, tag, &fault)) {
            ReportDamage(start, fault);
            return;
        }
        // Looked up again for every chunk because an 'I' chunk may have changed the key since the
        // last one.
        TSlotList& slots = mInstallTable[chunkKey];
        switch (tag[0]) {
            case 'K': {
                // The payload is a two-byte key length, the key with its zero, then the value up
                // to the end. Key "vol" with value "7" has key length 4 and 2 + 4 + 2 = 8 bytes. A
                // key that fills the payload exactly is accepted and gives an empty value.
                unsigned int keyLength = payload.size() >= 2 ? Word16(payload) : 0;
                if (payload.size() < 2 || keyLength + 2 > payload.size()) {
                    ReportDamage(start, "a key runs past its chunk");
                    return;
                }
                str key = TextOf(payload.data() + 2, keyLength);
                // A value before any "USER" chunk goes to the slot in force (0 at first).
                EnsureSlot(slots, slot);
                slots[slot][key] = TValue(payload.begin() + 2 + keyLength, payload.end());
                break;
            }
            case 'U':
                if (payload.size() < 2 || Word16(payload) > kMaxSlotNumber) {
                    ReportDamage(start, "a user slot number is out of range");
                    return;
                }
                slot = Word16(payload);
                EnsureSlot(slots, slot);
                break;
            case 'I':
                // The slot number is not reset here. SavePrefs puts a "USER" chunk in front of
                // each slot's values, so every group it writes names its own slots.
                chunkKey = Lower(TextOf(payload.data(), payload.size()));
                break;
            default:
                ReportDamage(start, "a chunk has an unknown tag");
                return;
        }
    }
}

// Without a key text the file is the document itself. With one, it is a wrapper whose "data1"
// holds the encrypted document and "data2" the checksum of its plain text.
void TPrefs::LoadXMLPrefs(std::vector<unsigned char> const& file) {
    TXmlElementReader document;
    char const* text = reinterpret_cast<char const*>(file.data());
    if (mKeyText.empty()) {
        if (!document.Read(text, file.size())) ReportDamage(0, "the older XML form is broken");
    } else {
        TXmlElementReader outer;
        // The result is not tested here; what counts is whether both data elements came out of it
        // and the checksum agrees.
        outer.Read(text, file.size());
        TXmlNode* data1 = nullptr;
        TXmlNode* data2 = nullptr;
        for (auto const& element : outer.Elements()) {
            if (!data1 && element->GetName() == str("data1")) data1 = element.get();
            if (!data2 && element->GetName() == str("data2")) data2 = element.get();
        }
        if (!HasXmlAttribute(data1, "data") || !HasXmlAttribute(data2, "data")) {
            ReportDamage(0, "the older XML form lacks its data");
        } else {
            str plain = mCipher->DecryptStr(data1->GetAttribute("data"));
            long long stored = std::strtoll(data2->GetAttribute("data").c_str(), nullptr, 10);
            // Cutting to 32 bits makes the signed and unsigned spellings equal: "-1" and
            // "4294967295" both become 0xFFFFFFFF. The test comes before parsing, so text
            // decrypted with a wrong key is stopped here.
            if (static_cast<uint32_t>(stored) != XmlChecksum(plain)) {
                ReportDamage(0, "the older XML form fails its checksum");
            } else if (!document.Read(plain.c_str(), plain.length())) {
                ReportDamage(0, "the older XML form is broken");
            }
        }
    }

    str installText;
    int install = ReadInstallFile(&installText);
    if (install > 0) {
        mInstallKey = Lower(installText);
    } else if (install == 0) {
        // With an empty install file the first "install" element decides the key in force.
        for (auto const& element : document.Elements()) {
            if (element->GetName() == str("install")) {
                mInstallKey = Lower(element->GetAttribute("qzinstallkey"));
                break;
            }
        }
    }
    // Also runs after a damage report, so the elements the reader does hold are still taken over.
    for (auto const& element : document.Elements()) {
        if (element->GetName() != str("install")) continue;
        TSlotList& slots = mInstallTable[Lower(element->GetAttribute("qzinstallkey"))];
        // Slots have no number in this form; their order decides. The first child is the global
        // slot and the second is profile 0. Skipped comments do not advance the index, or they
        // would shift the profiles.
        unsigned int index = 0;
        TXmlNode* slotElement = nullptr;
        element->ResetChildren();
        str slotName;
        while (element->GetNextChild(&slotName, &slotElement)) {
            if (slotName.c_str()[0] == '!' || slotName.c_str()[0] == '?') continue;  // comments and the like
            EnsureSlot(slots, index);
            str name;
            str value;
            slotElement->ResetAttributes();
            while (slotElement->GetNextAttribute(&name, &value)) slots[index][name] = ToVec(value);
            ++index;
        }
    }
    // The key may have changed above, and mCurrent still points at the list of the former one.
    UseInstallKey(mInstallKey);
}

// The length written is that of the payload as given, so an encrypted payload must be encrypted
// before it comes here.
void TPrefs::AppendChunk(std::vector<unsigned char>& out, char const* tag, TValue const& payload) {
    out.insert(out.end(), tag, tag + 4);
    uint32_t length = static_cast<uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(length >> (8 * i)));
    out.insert(out.end(), payload.begin(), payload.end());
}

void TPrefs::AppendEncrypted(std::vector<unsigned char>& out, TValue const& payload) {
    std::vector<unsigned char> cipher;
    mCipher->AppendEncrypted(payload.data(), static_cast<unsigned int>(payload.size()), &cipher);
    out.insert(out.end(), cipher.begin(), cipher.end());
}

void TPrefs::GetChunk(TSlot const& slot, std::vector<unsigned char>& out) {
    for (auto const& entry : slot) {
        // Counts the terminating zero that ToVec adds, since LoadPrefs uses this length to find
        // where the value begins.
        unsigned int keyBytes = entry.first.length() + 1;
        TValue payload;
        payload.push_back(static_cast<signed char>(keyBytes & 0xFF));
        payload.push_back(static_cast<signed char>(keyBytes >> 8));
        TValue key = ToVec(entry.first);
        payload.insert(payload.end(), key.begin(), key.end());
        payload.insert(payload.end(), entry.second.begin(), entry.second.end());
        std::vector<unsigned char> encrypted;
        AppendEncrypted(encrypted, payload);
        AppendChunk(out, "KVPR", TValue(encrypted.begin(), encrypted.end()));
    }
}

// Answers true without writing anything when saving is switched off. Otherwise the steps have a
// fixed order: build the content, keep the old file if it is owed a backup, ask the watcher, then
// replace.
bool TPrefs::SavePrefs() {
    if (!mSave) return true;
    std::vector<unsigned char> out;
    auto appendKey = [&](str const& key) {
        std::vector<unsigned char> encrypted;
        AppendEncrypted(encrypted, ToVec(key));
        AppendChunk(out, "IKEY", TValue(encrypted.begin(), encrypted.end()));
    };
    // The first key chunk carries the install key in force, which LoadPrefs can adopt; each group
    // then follows under a key chunk of its own.
    appendKey(mInstallKey);
    for (auto const& install : mInstallTable) {
        appendKey(install.first);
        for (size_t i = 0; i < install.second.size(); ++i) {
            TValue number = {static_cast<signed char>(i & 0xFF), static_cast<signed char>((i >> 8) & 0xFF)};
            AppendChunk(out, "USER", number);
            GetChunk(install.second[i], out);
        }
    }
    // If the backup fails the flag stays set, so every later save tries it again before touching
    // the file.
    if (mKeepBackup) {
        if (!TSafeSave::KeepBackup(mFileName)) {
            WriteDbg("Prefs: the unreadable %s could not be kept; not saving over it", mFileName.c_str());
            return false;
        }
        // Cleared so that later saves do not overwrite the ".bak" with a newer file.
        mKeepBackup = false;
    }
    // Comes after the backup because a refusal here ends the save, and AfterReplace is then not
    // called.
    if (mWatcher && !mWatcher->BeforeReplace(out)) {
        WriteDbg("Prefs: %s is not replaced; its checksum record cannot accept the new content",
                 mFileName.c_str());
        return false;
    }
    // A refused write is logged by the save itself.
    bool const written = TSafeSave::WriteFile(mFileName, out.data(), out.size());
    if (mWatcher) mWatcher->AfterReplace(written);
    return written;
}
