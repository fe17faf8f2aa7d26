#include "frontend/settings.h"

#include "commander/supercommander.h"
#include "core/base/debug.h"
#include "core/gamestate/gamestate.h"
#include "core/hiscore/hiscores.h"
#include "core/platform/platform.h"
#include "core/prefs/prefs.h"
#include "core/prefs/safesave.h"
#include "core/sound/soundmanager.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "cursor/overlaycursor.h"
#include "frontend/prefsrecordkeeper.h"

TSettings* gSettings = nullptr;
bool __bPrefsDatCorrupted = false;
char const* const QZGAMEMODENAMES[2] = {"velmora_gamemode1", "velmora_gamemode2"};
char const* const QZGAMEMEDALNAMES[2] = {"velmora_medal1", "velmora_medal2"};

int TSettings::FlipSwitch(int value) {
    return value % 2 == 0 ? 1 : 0;
}

TSoundManager* TSettings::SoundManager() {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetSoundManager() : nullptr;
}

TSettings* TSettings::CreateSettings() {
    DeleteSettings();
    gSettings = new TSettings();
    TPlayerPrefs::SetCurrent(gSettings);
    return gSettings;
}

TSettings* TSettings::GetInstance() {
    return gSettings;
}

void TSettings::DeleteSettings() {
    TSettings* old = gSettings;
    gSettings = nullptr;
    if (old && TPlayerPrefs::Find() == old) TPlayerPrefs::SetCurrent(nullptr);
    delete old;
}

bool TSettings::IsFullScreen() {
    TPlatform* platform = TPlatform::GetInstance();
    return platform && platform->IsFullscreen();
}

lua_State* TSettings::WindowScriptState() {
    TWindowManager* windows = TWindowManager::GetInstance();
    TWindowScript* script = windows ? windows->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
}

TSettings::TSettings() {
    if (lua_State* L = WindowScriptState()) RegisterLuaFunctions(L);
    // A save of the record that a kill cut short left its new content beside it, never used.
    TSafeSave::RemoveStaleTemp(kRecordFileName);
    // Before the preferences are read: the record describes the file as the game last left it.
    __bPrefsDatCorrupted = !CheckPrefsDatCrc();
    // Every write of the preferences from here on, the rewrite of an older form while they are
    // read included, renews the record through the keeper.
    mRecordKeeper = std::make_unique<TPrefsRecordKeeper>();
    mPrefs = std::make_unique<TPrefs>(true, mRecordKeeper.get());
    // A file that does not read whole is reported as well when its record is missing.
    if (mPrefs->WasDamaged()) __bPrefsDatCorrupted = true;
    mHiscores = std::make_unique<TQzHiscores>(true);
    SetCurrentGameMode(0);
    // A stored choice that names no profile (one a crash left half made, or deleted) is no
    // choice: it is stored as -1, so that every reader of "curuser" sees nobody chosen and the
    // start asks who plays.
    int const stored = mPrefs->GetInt("curuser", -1, kGlobalSlot);
    if (stored != GetCurrentUser()) {
        WriteDbg("Settings: the stored current profile %d names none of the %d profiles; nobody is chosen",
                 stored, GetNumUsers());
    }
    // Stored at once: this write also makes the record accept the file as the game now has it.
    SetCurrentUser(GetCurrentUser());
}

TSettings::~TSettings() {
    // The Lua closures point at this object.
    mLuaGlobals.Release(WindowScriptState());
    mPrefs.reset();
    mHiscores.reset();
}

bool TSettings::SavePrefs() {
    return mPrefs->SavePrefs();
}

int TSettings::GetCurrentUser() {
    int const user = mPrefs->GetInt("curuser", -1, kGlobalSlot);
    return user >= 0 && user < GetNumUsers() ? user : -1;
}

str TSettings::GetCurrentUserName() {
    return mPrefs->GetStr("name", "", mPrefs->GetInt("curuser", 0, kGlobalSlot));
}

str TSettings::GetUserName(int index) {
    return mPrefs->GetStr("name", "", index);
}

int TSettings::GetNumUsers() {
    return static_cast<int>(mPrefs->GetNumUsers());
}

void TSettings::CreateNewUser(str name) {
    // The profile's values are kept in memory and written with its choice as the current one,
    // in one replacement of the file: a crash leaves the file before the profile or after it,
    // never a profile that nobody has chosen.
    int const from = GetCurrentUser();
    int const user = GetNumUsers();
    mPrefs->SetStr("name", name, user, false);
    // The new profile starts with the levels in force: the current profile's, or the global
    // slot's when nobody is chosen.
    for (char const* key : {"soundlevel", "musiclevel", "ambientlevel"}) {
        mPrefs->SetInt(key, mPrefs->GetInt(key, kDefaultLevel, from), user, false);
    }
    mPrefs->SetInt("soundoff", mPrefs->GetInt("soundoff", 0, from), user, false);
    mPrefs->SetStr("isgamefinished", "no", user, false);
    mPrefs->SetStr("punished", "no", user, false);
    SetCurrentUser(user);
}

void TSettings::SetCurrentUser(int index) {
    if (index < -1 || index >= GetNumUsers()) {
        WriteDbg("Settings: there is no profile %d (%d profiles); the current profile stays", index,
                 GetNumUsers());
        return;
    }
    mPrefs->SetInt("curuser", index, kGlobalSlot, true);
    if (index >= 0) {
        mHiscores->SetProperty(TQzHiscores::kPlayerName, GetCurrentUserName());
        SetSoundForCurrentUser();
    }
}

void TSettings::ChangeCurrentUserName(str name) {
    int const user = mPrefs->GetInt("curuser", 0, kGlobalSlot);
    if (user < 0 || user >= GetNumUsers()) {
        WriteDbg("Settings: no profile is chosen; there is nothing to rename");
        return;
    }
    mPrefs->SetStr("name", name, user, true);
}

void TSettings::DeleteUser(int index) {
    if (index < 0 || index >= GetNumUsers()) {
        WriteDbg("Settings: there is no profile %d to delete (%d profiles)", index, GetNumUsers());
        return;
    }
    mPrefs->DeleteUser(static_cast<unsigned int>(index));
    // The profile before it becomes current; after the first, the last one (or none).
    SetCurrentUser(index - 1 >= 0 ? index - 1 : GetNumUsers() - 1);
}

bool TSettings::IsNameInUse(str name) {
    int const count = GetNumUsers();
    for (int user = 0; user < count; ++user) {
        if (mPrefs->GetStr("name", "", user) == name) return true;
    }
    return false;
}

void TSettings::SetSoundForCurrentUser() {
    int const user = GetCurrentUser();
    float const sounds = static_cast<float>(mPrefs->GetInt("soundlevel", kDefaultLevel, user) / 1000.0);
    float const music = static_cast<float>(mPrefs->GetInt("musiclevel", kDefaultLevel, user) / 1000.0);
    float const ambience = static_cast<float>(mPrefs->GetInt("ambientlevel", kDefaultLevel, user) / 1000.0);
    bool const soundOff = mPrefs->GetInt("soundoff", 0, user) != 0;
    if (TSoundManager* sound = SoundManager()) {
        sound->SetTypeVolume(kInterfaceSounds, sounds);
        sound->SetTypeVolume(kUngroupedSounds, sounds);
        sound->SetTypeVolume(kGameSounds, sounds);
        sound->SetTypeVolume(kAmbience, ambience);
        sound->SetTypeVolume(kMusic, music);
        sound->SetVolume(soundOff ? 0.0f : 1.0f);
    }
    ApplySystemCursor();
}

void TSettings::ToggleSoundMute() {
    int const user = GetCurrentUser();
    int const muted = FlipSwitch(mPrefs->GetInt("soundoff", 0, user));
    TGameState* state = TGameState::GetInstance();
    if (state) state->SetState(TGameState::kMute, muted);
    mPrefs->SetInt("soundoff", muted, user, true);
    if (TSoundManager* sound = SoundManager()) {
        bool const silent = state ? state->QueryMuteGame() : muted != 0;
        sound->SetVolume(silent ? 0.0f : 1.0f);
    }
}

void TSettings::ToggleSystemCursor() {
    int const user = GetCurrentUser();
    int const systemCursor = FlipSwitch(mPrefs->GetInt("systemcursor", 0, user));
    mPrefs->SetInt("systemcursor", systemCursor, user, true);
    ApplySystemCursor();
}

void TSettings::ApplySystemCursor() {
    OverlayCursor* cursor = OverlayCursor::overlayCursor;
    if (cursor) cursor->SetSystemMode(mPrefs->GetInt("systemcursor", 0, GetCurrentUser()) != 0);
}

void TSettings::SetCurrentGameMode(int mode) {
    if (mode != 0 && mode != 1) return;
    mCurrentGameMode = mode;
    mHiscores->SetProperty(TQzHiscores::kGameMode, QZGAMEMODENAMES[mode]);
}

void TSettings::LogHighScore(int score, bool medal1, bool medal2) {
    mHiscores->KeepScore(score, mCurrentGameMode != 1, nullptr);
    if (medal1) mHiscores->KeepMedal(QZGAMEMEDALNAMES[0], TQzHiscores::kGameMedal, "12345");
    if (medal2) mHiscores->KeepMedal(QZGAMEMEDALNAMES[1], TQzHiscores::kModeMedal, "12345");
    if (TGameState* state = TGameState::GetInstance()) state->SetState("LastGameHiScore", score);
}

int TSettings::NumMedalsToSubmit() {
    return mHiscores->GetNumMedalsToSubmit();
}

int TSettings::NumEarnedMedals() {
    return mHiscores->GetNumMedalsEarned();
}

str TSettings::GetMedalName(int index) {
    str name;
    mHiscores->GetEarnedMedalInfo(index, &name, nullptr, nullptr, nullptr);
    return name;
}

int TSettings::GetMedalType(int index) {
    TQzHiscores::EMedalType kind = TQzHiscores::kGameMedal;
    if (!mHiscores->GetEarnedMedalInfo(index, nullptr, &kind, nullptr, nullptr)) {
        WriteDbg("Settings: there is no earned medal %d (%d earned)", index, NumEarnedMedals());
        return 0;
    }
    return kind == TQzHiscores::kGameMedal ? 0 : 1;
}

str TSettings::GetMedalGameMode(int index) {
    str mode;
    mHiscores->GetEarnedMedalInfo(index, nullptr, nullptr, &mode, nullptr);
    return mode;
}

str TSettings::GetMedalGameData(int index) {
    str data;
    mHiscores->GetEarnedMedalInfo(index, nullptr, nullptr, nullptr, &data);
    return data;
}

str TSettings::GetQZGameModeName(int index) {
    return index == 0 || index == 1 ? str(QZGAMEMODENAMES[index]) : str();
}

str TSettings::GetQZMedalName(int index) {
    return index == 0 || index == 1 ? str(QZGAMEMEDALNAMES[index]) : str();
}

void TSettings::QuitToMainMenu() {
    // In-game scripts waiting for their tasks are not resumed any more.
    if (SuperCommander* commander = SuperCommander::GetExisting()) commander->SetStop(true);
    TWindowManager* windows = TWindowManager::GetInstance();
    while (windows) {
        TModalWindow* top = windows->GetTopModalWindow();
        if (!top || !top->GetParent()) break;  // the screen root stays
        windows->PopModal(top->GetIdText());
        if (windows->GetTopModalWindow() == top) break;  // it would not go: do not spin
    }
}
