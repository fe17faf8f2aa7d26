/*
 * Plays the game map one element at a time, opening for each a modal level with the window that
 * plays it. LoadNext takes the front of the queue and either starts its window at once or covers
 * it with a loading screen, after which NotifyLoadFinished starts it. An element that ends by
 * itself returns through NotifyElementFinished, which calls LoadNext again; one that is left goes
 * through NotifyElementQuit and loads nothing. The queue and mCurrentElement only point into
 * mElements, so a running chapter has to be ended before the map is flushed and reread.
 */
#include "game/gamemanager.h"

#include "base/gameelementinterface.h"
#include "base/resourcemanager.h"
#include "comics/animationengine.h"
#include "comics/flashcomics.h"
#include "commander/supercommander.h"
#include "core/base/debug.h"
#include "core/script/luabind.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "frontend/loadingscreen.h"
#include "frontend/playerprogress.h"
#include "game/mapxmlreader.h"
#include "game/savegamexmlreader.h"
#include "gamewindow/gamewindow.h"
#include "save/savesystem.h"
#include "soundsystem/soundsystem.h"

char const* const TGameManager::kGameMapFile = "gamemap.xml";
char const* const TGameManager::kPauseWithoutMenu = "__modalpausewithoutmenu";
char const* const TGameManager::kPauseWithoutMenuScript = "scripts/pause_without_menu.lua";
// PauseRequest compares this with the top modal level's name, so the credits level is recognised
// only while it is named after its script.
char const* const TGameManager::kCreditsModal = "scripts/credits.lua";

TGameManager* TGameManager::mInstance = nullptr;

TGameManager* TGameManager::GetInstance() {
    if (!mInstance) mInstance = new TGameManager();
    return mInstance;
}

// Deleting null does nothing, so a repeated call is harmless; a later GetInstance makes a new
// manager with an empty map.
void TGameManager::Shutdown() {
    delete mInstance;
    mInstance = nullptr;
}

TGameManager::TGameManager() {
    TGameHostInterface::SetCurrent(this);
}

TGameManager::~TGameManager() {
    // Withdraws only itself: a host set after this one stays in place.
    if (TGameHostInterface::Find() == this) TGameHostInterface::SetCurrent(nullptr);
    FlushAll();
}

void TGameManager::LoadXml(str file) {
    TMapXmlreader reader;
    if (!reader.ParseXml(file, &mElements, &mQueue))
        WriteDbg("Game map: \"%s\" is missing; the game has nothing to play", file.c_str());
}

void TGameManager::FlushAll() {
    // The queue and the current element point into the elements.
    mQueue.clear();
    mCurrentElement = nullptr;
    mElements.clear();
}

// The flag drops first, so a second notice does nothing. A window that quit while its resources
// were loading has left mCurrentElementWindow null, and nothing starts.
void TGameManager::NotifyLoadFinished() {
    if (!mLoading) return;
    mLoading = false;
    if (!mCurrentElementWindow) return;
    mCurrentElementWindow->Start();
    if (mLoadSnapshot) LoadSaveGame(CurrentGameWindow());
}

TModalWindow* TGameManager::PushElementModal(tElement* element, TWindow* window, bool focus) {
    auto* modal = new TModalWindow;
    modal->SetName(element->mName);
    modal->AdoptChild(window, false);
    TWindowManager* windows = TWindowManager::GetInstance();
    if (windows) windows->PushModal(modal);
    // The focus goes to whichever level is on top, so this has to follow the push.
    if (focus && windows) {
        if (TModalWindow* top = windows->GetTopModalWindow()) top->SetDefaultFocus(window);
    }
    return modal;
}

void TGameManager::LoadNext() {
    if (mQueue.empty()) {
        // The player has played the whole game map.
        TPlayerProgress::MarkGameOver();
        return;
    }
    tElement* element = mQueue.front();
    // Popped before it plays: the queue holds only what comes after the current element.
    mQueue.pop_front();
    mCurrentElement = element;
    if (!element) return;

    // Stopped here for every kind of element, so that no sound of the previous one runs on under
    // the next window or its loading screen.
    TSoundSystem::GetInstance()->StopAmbient();
    TSoundSystem::GetInstance()->StopMusic();

    if (element->mType == str("chapter")) {
        auto* game = new gamewindow;
        PushElementModal(element, game, false);
        // Set before the loading screen is shown, since NotifyLoadFinished starts whatever window
        // is recorded here.
        mCurrentElementWindow = game;
        game->CInit();
        game->SendString(mLoadSnapshot ? str("load") : str());
        game->SendChapterData(element);
        // With no groups to load there is no loading screen to wait for. The window starts first
        // and the snapshot is filled in after, the same order NotifyLoadFinished keeps.
        if (element->mResources.empty()) {
            game->Start();
            if (mLoadSnapshot) LoadSaveGame(game);
            return;
        }
        ShowLoadingScreen(element, 0);
    } else if (element->mType == str("comics")) {
        auto* player = new TAnimationEngine;
        PushElementModal(element, player, true);
        mCurrentElementWindow = player;
        // The comics player gets its element and file before CInit, while a chapter's window gets
        // its data after CInit.
        player->SendChapterData(element);
        player->SendString(element->mFile);
        player->CInit();
        if (element->mResources.empty()) {
            player->Start();
            return;
        }
        // A first game shows the black loading picture; a continued one the bar.
        ShowLoadingScreen(element, CurrentUserHasSave() ? 0 : 1);
    } else if (element->mType == str("flash")) {
        auto* player = new TFlashComics;
        PushElementModal(element, player, true);
        mCurrentElementWindow = player;
        player->SendString(element->mFile);
        player->SendChapterData(element);
        player->CInit();
        // No loading screen here: the map reader gives a movie no resource groups.
        player->Start();
    } else {
        WriteDbg("Game map: element \"%s\" has the unknown type \"%s\"; nothing is played",
                 element->mName.c_str(), element->mType.c_str());
    }
}

void TGameManager::ShowLoadingScreen(tElement* element, int mode) {
    // Raised before the screen starts, because NotifyLoadFinished ignores a finish that arrives
    // while it is down.
    mLoading = true;
    auto* modal = new TModalWindow;
    modal->SetName("Loading Modal");
    auto* screen = new TLoadingScreen(mode);
    modal->AdoptChild(screen, false);
    if (TWindowManager* windows = TWindowManager::GetInstance()) windows->PushModal(modal);
    screen->CInit();
    TResourceManager* resources = TResourceManager::GetInstance();
    for (tRes const& group : element->mResources) {
        ResGroup* found = resources->GetResGroup(group.mName);
        if (!found)
            WriteDbg("Game map: element \"%s\" names the resource group \"%s\", which resources.xml lacks",
                     element->mName.c_str(), group.mName.c_str());
        screen->AddResGroup(found);
    }
    screen->Start();
}

gamewindow* TGameManager::CurrentGameWindow() const {
    return dynamic_cast<gamewindow*>(mCurrentElementWindow);
}

// Without a window manager or its script the text is only logged and the caller carries on, so
// NewGame still rereads the map.
void TGameManager::RunWindowScript(char const* text) {
    TWindowManager* windows = TWindowManager::GetInstance();
    TWindowScript* script = windows ? windows->GetScript() : nullptr;
    if (script) {
        script->DoLuaString(text, -1, 0);
    } else {
        WriteDbg("Game flow: no window script to run %s", text);
    }
}

void TGameManager::EndLeftChapter(gamewindow* left) {
    if (left && left->IsRunning()) left->EndChapter();
}

void TGameManager::NewGame() {
    // Remembered before the script runs: a NotifyElementQuit on the way to the menu clears
    // mCurrentElementWindow, and the chapter could no longer be found.
    gamewindow* left = CurrentGameWindow();
    RunWindowScript("QuitToMainMenu();");
    // Must come before FlushAll, which deletes the element whose pointer the window was given by
    // SendChapterData.
    EndLeftChapter(left);
    // LoadXml appends, so without this the old queue would play first and every element would be
    // there twice.
    FlushAll();
    LoadXml(kGameMapFile);
    // A new game starts fresh; only continuing resumes a chapter's save.
    for (auto const& element : mElements) {
        // Goes through the elements and not the queue, so chapters that the level map leaves out
        // lose their saves too.
        if (element && element->mType == str("chapter")) TSaveSystem::EraseStored(element->mName);
    }
    LoadNext();
}

void TGameManager::LoadGame(str level) {
    gamewindow* left = CurrentGameWindow();
    RunWindowScript("QuitToMainMenu();");
    EndLeftChapter(left);
    FlushAll();
    LoadXml(kGameMapFile);
    CleanQueueUntil(level);
    LoadNext();
}

void TGameManager::NotifyElementFinished(bool flushScripts) {
    if (SuperCommander* commander = SuperCommander::GetExisting()) {
        commander->SetStop(true);
        if (flushScripts) {
            commander->PauseRunningScript();
            commander->FlushQueue();
        }
    }
    // Needs mCurrentElement, so it comes before the reset; LoadNext comes last because it records
    // the next element in the same fields.
    UnloadResources(mCurrentElement);
    mCurrentElement = nullptr;
    mCurrentElementWindow = nullptr;
    LoadNext();
}

void TGameManager::NotifyElementQuit(TGameElementInterface* window) {
    // A late notice from a window already replaced must not unload the groups of the element now
    // playing.
    if (!window || window != mCurrentElementWindow) return;
    UnloadResources(mCurrentElement);
    mCurrentElement = nullptr;
    mCurrentElementWindow = nullptr;
}

void TGameManager::NotifyInGameComicsFinish(str name) {
    if (gamewindow* game = CurrentGameWindow()) game->ComicsDoneNotify(name);
}

void TGameManager::UnloadResources(tElement* element) {
    if (!element) return;
    TResourceManager* resources = TResourceManager::PeekInstance();
    if (!resources) return;
    for (tRes const& group : element->mResources) {
        // Groups without the flag stay loaded for later elements.
        if (group.mUnload) resources->UnloadResGroup(group.mName);
    }
}

// The named element counts as played. With a, b, c queued, "b" leaves c and returns 1; "c" or an
// unknown name leaves nothing and returns 0, after which LoadNext in LoadGame marks the game as
// over.
int TGameManager::CleanQueueUntil(str name) {
    while (!mQueue.empty() && !(mQueue.front() && mQueue.front()->mName == name)) mQueue.pop_front();
    if (!mQueue.empty()) mQueue.pop_front();
    if (!mQueue.empty()) return static_cast<int>(mQueue.size());
    TPlayerProgress::ForgetGame();
    return 0;
}

void TGameManager::LoadSaveGame(gamewindow* window) {
    // Cleared first so that the snapshot fills one chapter only. The reader does all its work in
    // its constructor.
    mLoadSnapshot = false;
    TSaveGameXmlReader reader(TSaveGameXmlReader::kFile, window);
}

str TGameManager::GetCurrentUserSavedLevel() {
    return TPlayerProgress::GetSavedLevel();
}

bool TGameManager::CurrentUserHasSave() {
    return TPlayerProgress::HasSavedLevel();
}

bool TGameManager::IsGameFinishedBefore() {
    return TPlayerProgress::IsGameFinished();
}

void TGameManager::PauseRequest(bool pause) {
    gamewindow* game = CurrentGameWindow();
    TWindowManager* windows = TWindowManager::GetInstance();
    TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
    str const topName = top ? top->GetName() : str();
    // A chapter pauses itself unless it is still loading or lies under the credits or the pause
    // level. If the pause level was pushed during loading, the return finds it on top and so takes
    // the path below, which pops it.
    if (game && !mLoading && topName != str(kCreditsModal) && topName != str(kPauseWithoutMenu)) {
        game->SetRequestToPause(pause, false);
        return;
    }
    if (!windows) return;
    if (pause) {
        // A second pause request must not stack another level, since the return pops the name
        // once.
        if (topName == str(kPauseWithoutMenu)) return;
        auto* modal = new TModalWindow;
        modal->SetName(kPauseWithoutMenu);
        modal->SetWindowSize(1024, 768);
        windows->PushModal(modal);
        windows->RunScript(modal, kPauseWithoutMenuScript);
    } else {
        windows->PopModal(kPauseWithoutMenu);
    }
}

void TGameManager::LuaNewGame() {
    GetInstance()->NewGame();
}

void TGameManager::LuaLoadGame(str level) {
    GetInstance()->LoadGame(level);
}

void TGameManager::RegisterLuaFunctions() {
    TWindowManager* windows = TWindowManager::GetInstance();
    TWindowScript* script = windows ? windows->GetScript() : nullptr;
    lua_State* L = script ? script->GetState() : nullptr;
    // Nothing is bound without a script state, so the window manager and its script have to exist
    // before this call.
    if (!L) return;
    LuaBindFunction(L, "NewGame", &TGameManager::LuaNewGame);
    LuaBindFunction(L, "LoadGame", &TGameManager::LuaLoadGame);
    LuaBindFunction(L, "CurrentUserHasSave", &TGameManager::CurrentUserHasSave);
    LuaBindFunction(L, "GetCurrentUserSavedLevel", &TGameManager::GetCurrentUserSavedLevel);
}
