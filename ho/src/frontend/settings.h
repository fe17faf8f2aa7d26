// The game's settings singleton: the player profiles kept in the preferences (creating,
// choosing, renaming and deleting them), each profile's volumes, mute and cursor switches
// applied to the engine, the display mode, the current game mode, scores and medals, and
// the checksum record that guards the preferences file. Main makes it right after the cursor
// overlay and deletes it at shutdown; the front-end scripts reach it through its Lua
// functions in the window script's state. While it exists it is the registered TPlayerPrefs,
// through which the folders below it reach the preferences.
#pragma once

#include <memory>
#include <vector>

#include "base/luaglobals.h"
#include "base/playerprefs.h"
#include "core/base/str.h"

class TPrefs;
class TPrefsRecordKeeper;
class TQzHiscores;
class TSoundManager;
struct lua_State;

class TSettings : public TPlayerPrefs {
public:
    // The sound types a profile's levels go to.
    static constexpr int kInterfaceSounds = 1000;  // typing and menu sounds
    static constexpr int kUngroupedSounds = 0;     // sounds that name no group
    static constexpr int kMusic = 1001;
    static constexpr int kGameSounds = 1002;  // the game's named sounds
    static constexpr int kAmbience = 1003;

    // The results of the display switches.
    enum EDisplaySwitch { kSwitchDone = 0, kFullScreenFailed = 1, kWindowFailed = 2 };

    static char const* const kRecordFileName;  // "user:ternwickgames.dat"

    // Deletes an existing instance first; the new one is the registered TPlayerPrefs until
    // DeleteSettings.
    static TSettings* CreateSettings();
    static TSettings* GetInstance();
    static void DeleteSettings();
    static bool IsFullScreen();

    // The checksum record of "user:prefs.dat" (settingsrecord.cpp). The record keeper renews it
    // around every write of the preferences, which all go through TPrefs::SavePrefs; nobody
    // else writes it. The check runs once, before the preferences are loaded, and passes when
    // there is no record yet.
    static bool SavePrefsDatCrc();
    static bool CheckPrefsDatCrc();
    // A record that accepts both the file as it is and the content about to replace it;
    // written before every replacement of the file, renewed by SavePrefsDatCrc after it.
    static bool SavePrefsDatCrcAccepting(std::vector<unsigned char> const& next);

    ~TSettings() override;
    TSettings(TSettings const&) = delete;
    TSettings& operator=(TSettings const&) = delete;

    // Profiles. User -1 is the global slot of the preferences; "curuser" -1 means no profile.
    // The current profile: "curuser", or -1 when it names none of the profiles.
    int GetCurrentUser() override;
    str GetCurrentUserName();
    str GetUserName(int index);
    int GetNumUsers();
    // Appends a profile and makes it current, in one write of the preferences.
    void CreateNewUser(str name);
    void SetCurrentUser(int index);
    void ChangeCurrentUserName(str name);
    void DeleteUser(int index);
    bool IsNameInUse(str name);

    // Sound and cursor of the current profile.
    void SetSoundForCurrentUser();
    void ToggleSoundMute();
    void ToggleSystemCursor();

    // The display (settingsdisplay.cpp). "fullscreen" is the wanted mode; "previus_fullscreen"
    // the mode in force before the last switch, so that a switch reported afterwards can be
    // judged. The two switches return an EDisplaySwitch.
    void InitGameToSettings();
    int ToggleFullScreen();
    int CheckAfterFullScreen();

    // Game mode, scores and medals.
    void SetCurrentGameMode(int mode);
    int GetCurrentGameMode() const { return mCurrentGameMode; }
    void LogHighScore(int score, bool medal1, bool medal2);
    int NumMedalsToSubmit();
    int NumEarnedMedals();
    str GetMedalName(int index);
    int GetMedalType(int index);
    str GetMedalGameMode(int index);
    str GetMedalGameData(int index);
    str GetQZGameModeName(int index);
    str GetQZMedalName(int index);

    // Leaves the game for the main menu: closes every modal level above the screen root.
    void QuitToMainMenu();

    TQzHiscores* GetHiscores() const { return mHiscores.get(); }

    // The player's preferences as the folders below see them.
    TPrefs* GetPrefs() override { return mPrefs.get(); }
    bool SavePrefs() override;

    // The preferences store. Public: the game flow and the comics players read and write it
    // directly (the save system and the cursor overlay through TPlayerPrefs); the checksum
    // record follows every write by itself.
    std::unique_ptr<TPrefs> mPrefs;

    // The Lua functions' liveness and the names bound (settingslua.cpp).
    TLuaGlobals const& GetLuaGlobals() const { return mLuaGlobals; }

private:
    // The current profile's "systemcursor" switch, on the cursor overlay there is.
    void ApplySystemCursor();

    static constexpr int kGlobalSlot = -1;
    static constexpr int kDefaultLevel = 750;  // a level never stored reads as 0.75

    TSettings();
    // (value + 1) modulo 2, for any stored integer.
    static int FlipSwitch(int value);
    static TSoundManager* SoundManager();
    void RegisterLuaFunctions(lua_State* L);
    static lua_State* WindowScriptState();

    std::unique_ptr<TQzHiscores> mHiscores;
    // Keeps the checksum record in step with every replacement of the preferences file; made
    // before the preferences, which it watches from their first write.
    std::unique_ptr<TPrefsRecordKeeper> mRecordKeeper;
    int mCurrentGameMode = 0;
    TLuaGlobals mLuaGlobals{"the settings"};
};

// The instance; null before CreateSettings and after DeleteSettings.
extern TSettings* gSettings;
// Set when the preferences do not match their checksum record at start-up; the main menu
// shows its warning once and clears it.
extern bool __bPrefsDatCorrupted;
// The game modes' and the medals' names, as the hiscore store keeps them.
extern char const* const QZGAMEMODENAMES[2];
extern char const* const QZGAMEMEDALNAMES[2];
