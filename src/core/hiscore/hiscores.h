// The local hiscore and medal store: a ranked score table per game mode and the medals each
// player earned, written encrypted and checksummed to "user:hiscore.dat" after every change.
// No online service is contacted: the values kept for one (game handle, server address,
// language, remembered account data) are only carried along.
#pragma once

#include <map>

#include "core/base/str.h"
#include "core/hiscore/hiscoretable.h"

class TEncrypt;

class TQzHiscores {
public:
    enum EProperty { kLanguage = 0, kPlayerName = 1, kGameMode = 2 };
    enum EMedalType { kGameMedal = 0, kModeMedal = 1 };

    static char const* const kFileName;
    static char const* const kDefaultLanguage;

    explicit TQzHiscores(bool save);
    ~TQzHiscores();
    TQzHiscores(TQzHiscores const&) = delete;
    TQzHiscores& operator=(TQzHiscores const&) = delete;

    void SetProperty(EProperty property, str value);
    void KeepScore(int score, bool bestOnly, char const* gameData);
    void RecordScore(int score, bool bestOnly, char const* gameData, char const* serverData);
    void KeepMedal(char const* name, EMedalType kind, str gameData);
    int GetNumMedalsEarned();
    int GetNumMedalsToSubmit();
    bool GetEarnedMedalInfo(int index, str* name, EMedalType* kind, str* mode, str* gameData);

    // The table of a game mode, or null.
    TQzHiscoreTable const* GetTable(str mode) const;
    str GetLanguage() const { return mLanguage; }
    str GetServerAddress() const { return mServerAddress; }
    str GetDefaultError() const { return mDefaultError; }
    str GetGameHandle() const { return mGameHandle; }

private:
    void LoadPreferences();
    // False (with a log line) when the file could not be replaced; the old one then stays.
    bool SavePreferences();
    void LoadSettings();
    void LoadServerAddress();
    str BuildDocument() const;
    TQzMedalsTable* CurrentMedals();

    str mGameHandle;
    str mKeyText;
    str mLanguage;
    str mVersion;
    str mPlayerName;
    str mGameMode;
    str mServerAddress;
    std::map<str, TQzHiscoreTable> mScoreTables;
    std::map<str, TQzMedalsTable> mMedals;
    std::map<str, TQzHiscoreUserInfo> mRememberedUsers;
    bool mLanguageFixed = false;
    str mDefaultError;
    TEncrypt* mCipher;
    bool mSave;
    // Set when the file on the disk could not be read: the next save keeps it as ".bak".
    bool mKeepBackup = false;
};
