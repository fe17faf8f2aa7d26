#include "core/hiscore/hiscores.h"

#include <cstring>
#include <vector>

#include "core/base/debug.h"
#include "core/crypto/encrypt.h"
#include "core/io/file.h"
#include "core/platform/machineid.h"
#include "core/platform/platform.h"
#include "core/prefs/safesave.h"
#include "core/prefs/xmlbridge.h"

char const* const TQzHiscores::kFileName = "user:hiscore.dat";
char const* const TQzHiscores::kDefaultLanguage = "en";

namespace {

// No hiscore service is built in: the address is empty unless "hiscoreserver.txt" names one.
char const* const kDefaultServerAddress = "";

void ChecksumOf(unsigned char const* bytes, size_t n, unsigned char* sum) {
    std::memset(sum, 0, 4);
    for (size_t i = 0; i < n; ++i) sum[i % 4] ^= bytes[i];
}

bool ReadLogicalFile(str name, std::vector<unsigned char>* bytes) {
    TFile in;
    if (!in.Open(name, kFileRead)) return false;
    bytes->resize(in.Size());
    unsigned long got = bytes->empty() ? 0 : in.Read(bytes->data(), bytes->size());
    bytes->resize(got);
    return true;
}

TXmlBridgeElement Element(char const* name) {
    TXmlBridgeElement element;
    element.name = name;
    return element;
}

void Attribute(TXmlBridgeElement& element, char const* name, str const& value) {
    element.attributes.emplace_back(str(name), value);
}

str Number(int value) {
    return str::getFormatted("%d", value);
}

}  // namespace

TQzHiscores::TQzHiscores(bool save) : mSave(save) {
    // The key text is a game setting: the cipher only keeps the file from being plain text
    // to edit (obfuscation kept for the file format, not protection). It is never logged.
    mKeyText = TPlatform::GetConfig(TPlatform::kEncryptionKey, str());
    if (mKeyText.empty()) WriteDbg("ERROR: No encryption key set before TQzHiscores construction!");
    mCipher = new TEncrypt(mKeyText);
    mServerAddress = kDefaultServerAddress;
    mGameHandle = TPlatform::GetConfig(TPlatform::kQZGameHandle, str());
    if (mGameHandle.empty()) mGameHandle = TPlatform::GetConfig(TPlatform::kGameName, str());
    mVersion = TPlatform::GetConfig(TPlatform::kGameVersion, str());
    mLanguage = kDefaultLanguage;
    LoadPreferences();
    LoadSettings();
    LoadServerAddress();
}

TQzHiscores::~TQzHiscores() {
    delete mCipher;
}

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

TQzHiscoreTable const* TQzHiscores::GetTable(str mode) const {
    auto found = mScoreTables.find(mode);
    return found == mScoreTables.end() ? nullptr : &found->second;
}

void TQzHiscores::KeepScore(int score, bool bestOnly, char const* gameData) {
    RecordScore(score, bestOnly, gameData, nullptr);
}

void TQzHiscores::RecordScore(int score, bool bestOnly, char const* gameData, char const* serverData) {
    TQzHiscoreRow row;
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
            if (score <= table.mRows[i].mScore) {
                SavePreferences();
                return;
            }
            row.mGUID = table.mRows[i].mGUID;
            table.mRows.erase(table.mRows.begin() + static_cast<long>(i));
            break;
        }
    }
    table.Insert(row);
    SavePreferences();
}

TQzMedalsTable* TQzHiscores::CurrentMedals() {
    auto found = mMedals.find(mPlayerName);
    return found == mMedals.end() ? nullptr : &found->second;
}

void TQzHiscores::KeepMedal(char const* name, EMedalType kind, str gameData) {
    TQzMedalsTable& medals = mMedals[mPlayerName];
    str type = kind == kGameMedal ? "game" : "type";
    str medalName = name ? name : "";
    for (auto const& medal : medals.mMedals) {
        if (medal.mName == medalName && medal.mType == type &&
            (kind == kGameMedal || medal.mMode == mGameMode))
            return;
    }
    medals.mMedals.push_back({medalName, type, mGameMode, gameData, false});
    SavePreferences();
}

int TQzHiscores::GetNumMedalsEarned() {
    TQzMedalsTable* medals = CurrentMedals();
    return medals ? static_cast<int>(medals->mMedals.size()) : 0;
}

int TQzHiscores::GetNumMedalsToSubmit() {
    TQzMedalsTable* medals = CurrentMedals();
    if (!medals) return 0;
    int count = 0;
    for (auto const& medal : medals->mMedals)
        if (!medal.mSubmitted) ++count;
    return count;
}

bool TQzHiscores::GetEarnedMedalInfo(int index, str* name, EMedalType* kind, str* mode, str* gameData) {
    TQzMedalsTable* medals = CurrentMedals();
    if (!medals || index < 0 || index >= static_cast<int>(medals->mMedals.size())) return false;
    TQzMedal const& medal = medals->mMedals[static_cast<size_t>(index)];
    if (name) *name = medal.mName;
    if (kind) *kind = medal.mType == str("game") ? kGameMedal : kModeMedal;
    if (mode) *mode = medal.mMode;
    if (gameData) *gameData = medal.mGameData;
    return true;
}

void TQzHiscores::LoadPreferences() {
    std::vector<unsigned char> file;
    if (!ReadLogicalFile(kFileName, &file)) {
        if (TSafeSave::ExistsOnDisk(kFileName)) {
            WriteDbg("HiScores: %s cannot be opened; it is not saved over.", kFileName);
            mKeepBackup = true;
        }
        return;
    }
    if (file.size() < 9) {
        WriteDbg("HiScores: %s is too short to hold scores; ignoring it.", kFileName);
        mKeepBackup = true;
        return;
    }
    size_t n = file.size() - 8;
    unsigned char computed[4];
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
    text.push_back(0);
    std::vector<TXmlBridgeElement> document;
    if (!ParseXmlBridge(reinterpret_cast<char const*>(text.data()),
                        std::strlen(reinterpret_cast<char const*>(text.data())), &document)) {
        WriteDbg("HiScores: the saved score data is damaged; keeping what could be read.");
        mKeepBackup = true;
    }
    for (auto const& element : document) {
        if (element.name == str("user")) {
            TQzHiscoreUserInfo user{element.Attribute("player"), element.Attribute("name"),
                                    element.Attribute("pass")};
            mRememberedUsers[user.mPlayer] = user;
        } else if (element.name == str("score")) {
            TQzHiscoreTable table;
            table.mName = element.Attribute("name");
            for (auto const& child : element.children) {
                if (child.name != str("row")) continue;
                TQzHiscoreRow row;
                row.mRank = child.Attribute("rank").to_int();
                row.mScore = child.Attribute("score").to_int();
                row.mSubmitted = child.Attribute("submit").to_int() >= 1;
                row.mGUID = child.Attribute("guid");
                row.mName = child.Attribute("name");
                row.mGameData = child.Attribute("gameData");
                row.mServerData = child.Attribute("serverData");
                row.mVersion = child.Attribute("version");
                row.mInUse = true;
                table.mRows.push_back(row);
            }
            if (!table.mRows.empty()) mScoreTables[table.mName] = table;
        } else if (element.name == str("medals")) {
            str user = element.Attribute("user");
            if (user.empty()) continue;
            TQzMedalsTable medals;
            for (auto const& child : element.children) {
                if (child.name != str("medal")) continue;
                medals.mMedals.push_back({child.Attribute("medalname"), child.Attribute("type"),
                                          child.Attribute("mode"), child.Attribute("gameData"),
                                          child.Attribute("submit").to_int() > 0});
            }
            mMedals[user] = medals;
        }
    }
}

str TQzHiscores::BuildDocument() const {
    str text("<?xml version=\"1.0\"?>\n");
    for (auto const& entry : mRememberedUsers) {
        TXmlBridgeElement user = Element("user");
        Attribute(user, "player", entry.second.mPlayer);
        Attribute(user, "name", entry.second.mName);
        Attribute(user, "pass", entry.second.mPass);
        WriteXmlBridge(user, 0, &text);
    }
    for (auto const& entry : mScoreTables) {
        TXmlBridgeElement score = Element("score");
        Attribute(score, "name", entry.second.mName);
        for (auto const& row : entry.second.mRows) {
            TXmlBridgeElement element = Element("row");
            Attribute(element, "rank", Number(row.mRank));
            Attribute(element, "score", Number(row.mScore));
            Attribute(element, "submit", Number(row.mSubmitted ? 1 : 0));
            if (!row.mGUID.empty()) Attribute(element, "guid", row.mGUID);
            if (!row.mName.empty()) Attribute(element, "name", row.mName);
            if (!row.mGameData.empty()) Attribute(element, "gameData", row.mGameData);
            if (!row.mServerData.empty()) Attribute(element, "serverData", row.mServerData);
            if (!row.mVersion.empty()) Attribute(element, "version", row.mVersion);
            score.children.push_back(element);
        }
        WriteXmlBridge(score, 0, &text);
    }
    for (auto const& entry : mMedals) {
        if (entry.second.mMedals.empty()) continue;
        TXmlBridgeElement medals = Element("medals");
        Attribute(medals, "user", entry.first);
        for (auto const& medal : entry.second.mMedals) {
            TXmlBridgeElement element = Element("medal");
            Attribute(element, "medalname", medal.mName);
            Attribute(element, "type", medal.mType);
            Attribute(element, "mode", medal.mMode);
            Attribute(element, "gameData", medal.mGameData);
            Attribute(element, "submit", Number(medal.mSubmitted ? 1 : 0));
            medals.children.push_back(element);
        }
        WriteXmlBridge(medals, 0, &text);
    }
    return text;
}

bool TQzHiscores::SavePreferences() {
    if (!mSave) return true;
    str text = BuildDocument();
    std::vector<unsigned char> out;
    mCipher->AppendEncrypted(text.c_str(), text.length() + 1, &out);
    unsigned char sum[4];
    ChecksumOf(out.data(), out.size(), sum);
    mCipher->AppendEncrypted(sum, 4, &out);
    if (mKeepBackup) {
        if (!TSafeSave::KeepBackup(kFileName)) {
            WriteDbg("HiScores: the unreadable %s could not be kept; not saving over it", kFileName);
            return false;
        }
        mKeepBackup = false;
    }
    if (!TSafeSave::WriteFile(kFileName, out.data(), out.size())) {
        WriteDbg("HiScores: could not save %s", kFileName);
        return false;
    }
    return true;
}

void TQzHiscores::LoadSettings() {
    std::vector<unsigned char> file;
    if (!ReadLogicalFile("::hiscore.xml", &file)) return;
    std::vector<TXmlBridgeElement> document;
    if (!ParseXmlBridge(reinterpret_cast<char const*>(file.data()), file.size(), &document))
        WriteDbg("HiScores: hiscore.xml is broken; reading what it holds.");
    for (auto const& element : document) {
        if (element.name != str("hiscore")) continue;
        if (TXmlBridgeElement const* language = element.Child("language")) {
            mLanguage = language->content;
            mLanguageFixed = true;
        }
        if (TXmlBridgeElement const* error = element.Child("defaulterror")) mDefaultError = error->content;
        break;
    }
}

void TQzHiscores::LoadServerAddress() {
    std::vector<unsigned char> file;
    if (!ReadLogicalFile("::hiscoreserver.txt", &file)) return;
    size_t end = 0;
    while (end < file.size() && end < 511 && file[end] != '\n' && file[end] != '\r' && file[end] != 0) ++end;
    mServerAddress = str(reinterpret_cast<char const*>(file.data()), end);
}
