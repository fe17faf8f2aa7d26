/*
 * Keeps scores and medals in memory and mirrors them to one encrypted file. The constructor builds
 * the cipher and the defaults, then reads the saved data, the settings and the server address.
 * RecordScore and KeepMedal change the maps and then write the whole document again through
 * SavePreferences. The player name and game mode held at that moment decide where a new score or
 * medal goes, so SetProperty has to come first. When saved data could not be fully read, a flag
 * makes the next save put the old file aside before replacing it.
 */
#include "core/hiscore/hiscores.h"

#include <cstring>
#include <vector>

#include "core/base/debug.h"
#include "core/crypto/encrypt.h"
#include "core/io/file.h"
#include "core/platform/machineid.h"
#include "core/platform/platform.h"
#include "core/prefs/safesave.h"
#include "core/prefs/xmlelementreader.h"
#include "core/xml/xmlnode.h"

char const* const TQzHiscores::kFileName = "user:hiscore.dat";
char const* const TQzHiscores::kDefaultLanguage = "en";

namespace {

// No hiscore service is built in: the address is empty unless "hiscoreserver.txt" names one.
char const* const kDefaultServerAddress = "";

// Folds the input into four bytes by XOR, byte i going into sum[i % 4]. The bytes 1, 2, 3, 4, 5
// give 4, 2, 3, 4, because 1 ^ 5 is 4. Empty input gives four zeros.
void ChecksumOf(unsigned char const* bytes, size_t n, unsigned char* sum) {
    std::memset(sum, 0, 4);
    for (size_t i = 0; i < n; ++i) sum[i % 4] ^= bytes[i];
}

// False means that the file did not open. An empty file still returns true with an empty vector,
// so callers must check the size themselves.
bool ReadLogicalFile(str name, std::vector<unsigned char>* bytes) {
    TFile in;
    if (!in.Open(name, kFileRead)) return false;
    bytes->resize(in.Size());
    unsigned long got = bytes->empty() ? 0 : in.Read(bytes->data(), bytes->size());
    // Shrinks to the count really read, so a short read leaves no zero bytes at the end that would
    // look like file content.
    bytes->resize(got);
    return true;
}

// Each top-level element is written on its own, starting at the left margin.
void AppendElement(TXmlNode& element, str* text) {
    *text += element.AsString();
}

}  // namespace

// The settings read through TPlatform::GetConfig must be in place before construction, since they
// are copied here once. The three loads come last because they use or replace the values set above
// them.
TQzHiscores::TQzHiscores(bool save) : mSave(save) {
    // The key text is a game setting: the cipher only keeps the file from being plain text
    // to edit (obfuscation kept for the file format, not protection). It is never logged.
    mKeyText = TPlatform::GetConfig(TPlatform::kEncryptionKey, str());
    if (mKeyText.empty()) WriteDbg("ERROR: No encryption key set before TQzHiscores construction!");
    // LoadPreferences decrypts with this cipher, so it has to exist before that call.
    mCipher = new TEncrypt(mKeyText);
    mServerAddress = kDefaultServerAddress;
    mGameHandle = TPlatform::GetConfig(TPlatform::kQZGameHandle, str());
    // The game name stands in when no handle is configured.
    if (mGameHandle.empty()) mGameHandle = TPlatform::GetConfig(TPlatform::kGameName, str());
    mVersion = TPlatform::GetConfig(TPlatform::kGameVersion, str());
    mLanguage = kDefaultLanguage;
    LoadPreferences();
    LoadSettings();
    LoadServerAddress();
}

// Nothing is saved here: RecordScore and KeepMedal have already written their changes.
TQzHiscores::~TQzHiscores() {
    delete mCipher;
}

// Changes the context for later records and saves nothing itself. A language taken from the
// settings file wins: once mLanguageFixed is set, a new language is silently ignored.
void TQzHiscores::SetProperty(EProperty property, str value) {
    switch (property) {
        case kLanguage:
            if (!mLanguageFixed) mLanguage = value;
            break;
        case kPlayerName:
            mPlayerName = value;
            break;
        case kGameMode:
            mGameMode = value;
            break;
    }
}

// The pointer leads into the map, so the table behind it changes when a later score is recorded
// for that mode. Looking up an unknown mode does not create a table.
TQzHiscoreTable const* TQzHiscores::GetTable(str mode) const {
    auto found = mScoreTables.find(mode);
    return found == mScoreTables.end() ? nullptr : &found->second;
}

void TQzHiscores::KeepScore(int score, bool bestOnly, char const* gameData) {
    RecordScore(score, bestOnly, gameData, nullptr);
}

// Adds a score for the current player to the table of the current mode and saves. With bestOnly it
// must beat the first row carrying the player's name, which is the player's best while the rows
// run from highest to lowest, and it replaces that row. With rows of 900 and 700, a score of 800
// changes nothing, while 950 replaces the 900 and leaves the 700.
void TQzHiscores::RecordScore(int score, bool bestOnly, char const* gameData, char const* serverData) {
    TQzHiscoreRow row;
    // Right for the first row of a new table; in an existing table Insert works the ranks out
    // again.
    row.mRank = 1;
    row.mScore = score;
    row.mName = mPlayerName;
    row.mGameData = gameData ? gameData : "";
    row.mServerData = serverData ? serverData : "";
    row.mVersion = mVersion;
    row.mInUse = true;
    row.mSubmitted = false;
    row.mGUID = qzGenerateGUIDStr();

    auto found = mScoreTables.find(mGameMode);
    if (found == mScoreTables.end()) {
        TQzHiscoreTable& table = mScoreTables[mGameMode];
        table.mName = mGameMode;
        table.mRows.push_back(row);
        SavePreferences();
        return;
    }
    TQzHiscoreTable& table = found->second;
    if (bestOnly) {
        for (size_t i = 0; i < table.mRows.size(); ++i) {
            if (table.mRows[i].mName != mPlayerName) continue;
            // An equal score is no improvement, so the older row stays with its game data and
            // version.
            if (score <= table.mRows[i].mScore) {
                SavePreferences();
                return;
            }
            // The better score takes over the identifier of the row it replaces, so the entry
            // keeps its identity. The other fields come from the new score, and it counts as not
            // submitted.
            row.mGUID = table.mRows[i].mGUID;
            // Erasing shifts the later rows down, so the loop must end here and not go on with the
            // old index.
            table.mRows.erase(table.mRows.begin() + static_cast<long>(i));
            break;
        }
    }
    table.Insert(row);
    SavePreferences();
}

// Uses find and not operator[], so asking about a player without medals adds no empty list to the
// map.
TQzMedalsTable* TQzHiscores::CurrentMedals() {
    auto found = mMedals.find(mPlayerName);
    return found == mMedals.end() ? nullptr : &found->second;
}

// Records a medal once. A game medal is unique per player by name, whatever the mode; a mode medal
// is unique per player, name and mode. Earned in two modes, the same name gives one record as a
// game medal and two as a mode medal. A repeat returns without saving and keeps the first record's
// game data.
void TQzHiscores::KeepMedal(char const* name, EMedalType kind, str gameData) {
    TQzMedalsTable& medals = mMedals[mPlayerName];
    str type = kind == kGameMedal ? "game" : "type";
    str medalName = name ? name : "";
    for (auto const& medal : medals.mMedals) {
        if (medal.mName == medalName && medal.mType == type &&
            (kind == kGameMedal || medal.mMode == mGameMode))
            return;
    }
    // The mode is stored for game medals too, although the duplicate check above ignores it for
    // them.
    medals.mMedals.push_back({medalName, type, mGameMode, gameData, false});
    SavePreferences();
}

int TQzHiscores::GetNumMedalsEarned() {
    TQzMedalsTable* medals = CurrentMedals();
    return medals ? static_cast<int>(medals->mMedals.size()) : 0;
}

// KeepMedal adds medals as not submitted, so a difference from GetNumMedalsEarned comes from
// medals read from the file with a submit value above 0.
int TQzHiscores::GetNumMedalsToSubmit() {
    TQzMedalsTable* medals = CurrentMedals();
    if (!medals) return 0;
    int count = 0;
    for (auto const& medal : medals->mMedals)
        if (!medal.mSubmitted) ++count;
    return count;
}

// The index runs from 0 to GetNumMedalsEarned() - 1 for the current player, in stored order. Null
// output pointers are skipped, and nothing is written when the answer is false.
bool TQzHiscores::GetEarnedMedalInfo(int index, str* name, EMedalType* kind, str* mode, str* gameData) {
    TQzMedalsTable* medals = CurrentMedals();
    if (!medals || index < 0 || index >= static_cast<int>(medals->mMedals.size())) return false;
    TQzMedal const& medal = medals->mMedals[static_cast<size_t>(index)];
    if (name) *name = medal.mName;
    // A stored type other than "game" is reported as a mode medal.
    if (kind) *kind = medal.mType == str("game") ? kGameMedal : kModeMedal;
    if (mode) *mode = medal.mMode;
    if (gameData) *gameData = medal.mGameData;
    return true;
}

// Reads what SavePreferences wrote: the encrypted document followed by 8 bytes that hold the
// encrypted 4-byte checksum. Each failure on a file that exists sets mKeepBackup, so the next save
// does not destroy data that might still be recovered.
void TQzHiscores::LoadPreferences() {
    std::vector<unsigned char> file;
    if (!ReadLogicalFile(kFileName, &file)) {
        if (TSafeSave::ExistsOnDisk(kFileName)) {
            WriteDbg("HiScores: %s cannot be opened; it is not saved over.", kFileName);
            mKeepBackup = true;
        }
        return;
    }
    // Eight bytes belong to the checksum, so at least one more is needed for a document. A file of
    // 24 bytes splits into 16 of document and 8 of checksum.
    if (file.size() < 9) {
        WriteDbg("HiScores: %s is too short to hold scores; ignoring it.", kFileName);
        mKeepBackup = true;
        return;
    }
    size_t n = file.size() - 8;
    unsigned char computed[4];
    // The checksum covers the encrypted bytes, so it can be compared before the document is
    // decrypted.
    ChecksumOf(file.data(), n, computed);
    std::vector<unsigned char> stored;
    std::vector<unsigned char> text;
    if (!mCipher->DecryptChecked(file.data() + n, 8, &stored) || stored.size() != 4 ||
        std::memcmp(stored.data(), computed, 4) != 0 ||
        !mCipher->DecryptChecked(file.data(), static_cast<unsigned int>(n), &text)) {
        WriteDbg("HiScores: Checksum did not match! Ignoring saved score data.\n");
        mKeepBackup = true;
        return;
    }
    // Makes sure the text ends in a zero even if the decrypted data does not bring its own.
    text.push_back(0);
    TXmlElementReader document;
    // Damage in the text does not end the load: the elements that could be read are still taken
    // over below.
    if (!document.Read(reinterpret_cast<char const*>(text.data()), text.size())) {
        WriteDbg("HiScores: the saved score data is damaged; keeping what could be read.");
        mKeepBackup = true;
    }
    for (auto const& element : document.Elements()) {
        str const name = element->GetName();
        if (name == str("user")) {
            TQzHiscoreUserInfo user{element->GetAttribute("player"), element->GetAttribute("name"),
                                    element->GetAttribute("pass")};
            // A later element for the same player replaces the earlier one.
            mRememberedUsers[user.mPlayer] = user;
        } else if (name == str("score")) {
            TQzHiscoreTable table;
            table.mName = element->GetAttribute("name");
            str childName;
            TXmlNode* child = nullptr;
            element->ResetChildren();
            while (element->GetNextChild(&childName, &child)) {
                if (childName != str("row")) continue;
                TQzHiscoreRow row;
                row.mRank = child->GetAttribute("rank").to_int();
                row.mScore = child->GetAttribute("score").to_int();
                row.mSubmitted = child->GetAttribute("submit").to_int() >= 1;
                row.mGUID = child->GetAttribute("guid");
                row.mName = child->GetAttribute("name");
                row.mGameData = child->GetAttribute("gameData");
                row.mServerData = child->GetAttribute("serverData");
                row.mVersion = child->GetAttribute("version");
                row.mInUse = true;
                // Rows keep the order and ranks of the file and are not sorted here. Insert
                // depends on that order being highest score first.
                table.mRows.push_back(row);
            }
            // A table without rows is dropped, so GetTable answers null for its mode.
            if (!table.mRows.empty()) mScoreTables[table.mName] = table;
        } else if (name == str("medals")) {
            str user = element->GetAttribute("user");
            if (user.empty()) continue;
            TQzMedalsTable medals;
            str childName;
            TXmlNode* child = nullptr;
            element->ResetChildren();
            while (element->GetNextChild(&childName, &child)) {
                if (childName != str("medal")) continue;
                medals.mMedals.push_back({child->GetAttribute("medalname"), child->GetAttribute("type"),
                                          child->GetAttribute("mode"), child->GetAttribute("gameData"),
                                          child->GetAttribute("submit").to_int() > 0});
            }
            mMedals[user] = medals;
        }
    }
}

// Writes the elements one after another with no common root, which is why loading goes through the
// list from TXmlElementReader::Elements. Rows and medals keep their order in memory, and
// LoadPreferences relies on that for the scores.
str TQzHiscores::BuildDocument() const {
    str text("<?xml version=\"1.0\"?>\n");
    for (auto const& entry : mRememberedUsers) {
        TXmlNode user("user");
        user.SetAttribute("player", entry.second.mPlayer.c_str());
        user.SetAttribute("name", entry.second.mName.c_str());
        user.SetAttribute("pass", entry.second.mPass.c_str());
        AppendElement(user, &text);
    }
    for (auto const& entry : mScoreTables) {
        TXmlNode score("score");
        score.SetAttribute("name", entry.second.mName.c_str());
        for (auto const& row : entry.second.mRows) {
            TXmlNode* element = score.CreateChild("row");
            element->SetAttribute("rank", row.mRank);
            element->SetAttribute("score", row.mScore);
            element->SetAttribute("submit", row.mSubmitted ? 1 : 0);
            if (!row.mGUID.empty()) element->SetAttribute("guid", row.mGUID.c_str());
            if (!row.mName.empty()) element->SetAttribute("name", row.mName.c_str());
            if (!row.mGameData.empty()) element->SetAttribute("gameData", row.mGameData.c_str());
            if (!row.mServerData.empty()) element->SetAttribute("serverData", row.mServerData.c_str());
            if (!row.mVersion.empty()) element->SetAttribute("version", row.mVersion.c_str());
        }
        AppendElement(score, &text);
    }
    for (auto const& entry : mMedals) {
        // A medals element that was read without medals leaves an empty list in the map; it is not
        // written back.
        if (entry.second.mMedals.empty()) continue;
        TXmlNode medals("medals");
        medals.SetAttribute("user", entry.first.c_str());
        for (auto const& medal : entry.second.mMedals) {
            TXmlNode* element = medals.CreateChild("medal");
            element->SetAttribute("medalname", medal.mName.c_str());
            element->SetAttribute("type", medal.mType.c_str());
            element->SetAttribute("mode", medal.mMode.c_str());
            element->SetAttribute("gameData", medal.mGameData.c_str());
            element->SetAttribute("submit", medal.mSubmitted ? 1 : 0);
        }
        AppendElement(medals, &text);
    }
    return text;
}

// With saving switched off this reports success and writes nothing, so the records last as long as
// the object. The recording methods ignore the result: after a failed write the new record is
// still in memory and goes out with the next save.
bool TQzHiscores::SavePreferences() {
    if (!mSave) return true;
    str text = BuildDocument();
    std::vector<unsigned char> out;
    // The extra byte takes the closing zero of the text into the encrypted document.
    mCipher->AppendEncrypted(text.c_str(), text.length() + 1, &out);
    unsigned char sum[4];
    // Must run before the next append, because LoadPreferences computes its checksum over the
    // document bytes without the checksum block.
    ChecksumOf(out.data(), out.size(), sum);
    mCipher->AppendEncrypted(sum, 4, &out);
    // The backup has to succeed before the file is replaced. The flag is cleared after that, so a
    // failed backup stops this save and is tried again at the next one.
    if (mKeepBackup) {
        if (!TSafeSave::KeepBackup(kFileName)) {
            WriteDbg("HiScores: the unreadable %s could not be kept; not saving over it", kFileName);
            return false;
        }
        mKeepBackup = false;
    }
    // A refused write is logged by the save itself.
    return TSafeSave::WriteFile(kFileName, out.data(), out.size());
}

// The settings file is optional; without it the defaults from the constructor stay. The first
// hiscore element is used and later ones are ignored.
void TQzHiscores::LoadSettings() {
    std::vector<unsigned char> file;
    if (!ReadLogicalFile("::hiscore.xml", &file)) return;
    TXmlElementReader document;
    if (!document.Read(reinterpret_cast<char const*>(file.data()), file.size()))
        WriteDbg("HiScores: hiscore.xml is broken; reading what it holds.");
    for (auto const& element : document.Elements()) {
        if (element->GetName() != str("hiscore")) continue;
        if (TXmlNode* language = element->GetChild("language")) {
            mLanguage = language->GetContent();
            // From here on SetProperty can no longer change the language.
            mLanguageFixed = true;
        }
        if (TXmlNode* error = element->GetChild("defaulterror")) mDefaultError = error->GetContent();
        break;
    }
}

// Takes the first line of the file, cut at a line break, a zero byte or 511 characters. A file
// holding "abc", a line break and "def" gives "abc". If the file does not open, the address from
// the constructor stays.
void TQzHiscores::LoadServerAddress() {
    std::vector<unsigned char> file;
    if (!ReadLogicalFile("::hiscoreserver.txt", &file)) return;
    size_t end = 0;
    while (end < file.size() && end < 511 && file[end] != '\n' && file[end] != '\r' && file[end] != 0) ++end;
    mServerAddress = str(reinterpret_cast<char const*>(file.data()), end);
}
