// The full-screen window a chapter is played in ("GameWindow"). The game manager makes it on a
// modal level of its own and drives it as a game element; on Start it builds the chapter, the
// game screen that runs it, the HUD and the two effect layers, and the chapter's task manager.
// It turns Escape and pause requests into the pause dialog, passes the commander's scripts on,
// and when the chapter ends saves it (left during play or at quit) or clears its save
// (finished through QuitToMainMenu).
//
// Ending a chapter is one step (EndChapter) that runs once: QuitToMainMenu runs it before the
// next element starts, the game manager runs it for a game window it leaves behind when a new
// game begins, and the destructor runs it only when nothing did. A next element started at
// once therefore keeps its music, registry and script queue.
#pragma once

#include <cstdint>
#include <memory>

#include "base/gameelementinterface.h"
#include "base/gametime.h"
#include "core/base/str.h"
#include "core/math/vec2.h"
#include "core/window/window.h"

class chapter;
class gamescreen;
class GameWindowMessage;
class TObject;
class TLuaGlobalBinder;
struct TLuaLiveness;
struct lua_State;
class TBlockSystem;
class TFX_Screen;
class TGui;
class TTaskManager;

TWindow* gamewindowDynamicCreate();

class gamewindow : public TWindow, public TGameElementInterface {
    VELMORA_IDENTITY_WITH_FACTORY(gamewindow, TWindow)

public:
    // The period of its animation, in milliseconds.
    static constexpr int kStepMs = kGameTickMs;
    // The Lua text that shows the pause dialog in the window script's state.
    static char const* const kPauseDialog;  // "DisplayDialog{\"scripts/pause.lua\"};"
    // A picked object flies to its card's place on the HUD plus this.
    static TVec2 const kCardTargetOffset;  // (19.0, 27.5)
    // The button texture a picked clue card is drawn with.
    static char const* const kRedPickUpButton;  // "Clue_Button_Inactive"

    gamewindow();
    ~gamewindow() override;

    // ----- Game element.
    void AddResGroup(ResGroup*) override {}
    void SendChapterData(tElement* element) override { mElement = element; }
    void CInit() override {}
    // Default focus of its modal level, the 13 ms animation, then the chapter.
    void Start() override;
    void SendString(str text) override { mElementString = text; }
    void Suicide() override { QuitToMainMenu(); }

    // ----- Window.
    void Init(TWindowStyle&) override {}
    void Draw() override;
    void PostDraw() override;
    // The game's message protocol: the commander's scripts go to the commander, the game
    // messages to the chapter, the HUD, the cursor overlay and the game screen. True when the
    // type, target and command name a request of the protocol, even when it found nothing.
    bool OnMessage(TMessage* message) override;
    // Shows a pause dialog that is due.
    bool OnTaskAnimate() override;
    // Escape shows the pause dialog unless the pause block is held; never consumes the key.
    bool OnKeyDown(char key, unsigned modifiers) override;

    // ----- The chapter.
    // Builds the chapter and everything that serves it.
    void LoadChapter(tElement* element);
    // The chapter element is finished: stores it as the saved level, ends the chapter with its
    // save cleared, and lets the game manager load the next element.
    void QuitToMainMenu();
    // Saves or clears the chapter's progress and lets go of what serves it; the first call
    // only. The chapter itself and the windows stay until the window is destroyed.
    void EndChapter();
    bool IsChapterEnded() const { return mChapterEnded; }
    // The chapter's Lua functions in the script commander's state and 3 in the window
    // script's. Those bound to this window and its parts go inert once the window is gone.
    void RegisterScripts();
    // A binder whose closures live as long as this window (see luaglobalbinder.h).
    TLuaGlobalBinder MakeLuaBinder(lua_State* L) const;

    // ----- Puzzles.
    // Opens the puzzle window of that name over the room (Lua "Puzzle"). One puzzle at a time:
    // while another is open, or closing until its window has gone, the name is logged and
    // nothing opens.
    void CreatePuzzleWindow(str name);
    // A puzzle window is open, or closing and not yet gone.
    bool IsPuzzleShown() const { return mPuzzleBackdrop.Alive(); }

    // ----- Player progress (the current player's preferences).
    void SaveCurrentLevel(str name);
    void StartedNewGame();

    // ----- Pause.
    // A false request also forgets the time waited.
    void SetRequestToPause(bool request, bool delayed);
    void StartAnimation();
    void StopAnimation();
    void PauseAllSound(bool pause);
    // A front-end dialog over the chapter, by its script's name ("scripts/strip.lua"): the
    // window script's DisplayDialog opens it on a level of its own, over the game.
    void ShowDialog(str script);

    // ----- Wide text effect.
    // While the wide effect covers the screen the room takes no clicks.
    void Wide_FX(bool on);
    // The text of the label (or "Not_String.XML_<label>" when the string table lacks it); a
    // click on it resumes the script running now.
    void Wide_FX_ResumeText(str label);

    // ----- Small services for the scripts.
    void ComicsDoneNotify(str name);
    void ScriptQuitToMainMenu();
    str GetThisString(str label);
    str GetHeroName() { return "Lady"; }
    // A number from lo to hi, both included; swapped bounds are put in order.
    int GetRandomRange(int lo, int hi);
    bool CheckStr(str a, str b) { return a == b; }

    // ----- Parts, for the game's classes and tests.
    chapter* GetChapter() const { return mChapter.get(); }
    gamescreen* GetGameScreen() const { return mGameScreen; }
    TGui* GetGui() const { return mGui; }
    TTaskManager* GetTaskManager() const { return mTaskManager.get(); }
    TFX_Screen* GetSceneEffects() const { return mSceneEffects; }
    TFX_Screen* GetGuiEffects() const { return mGuiEffects; }
    TBlockSystem* GetBlockSystem() const { return mBlockSystem.get(); }
    tElement* GetElement() const { return mElement; }
    str const& GetElementString() const { return mElementString; }
    bool IsRunning() const { return mRunning; }
    bool IsPauseRequested() const { return mPauseRequested; }
    bool IsPauseDelayed() const { return mPauseDelayed; }
    float GetPauseTimer() const { return mPauseTimer; }

private:
    // The message dispatch, one group of the protocol each; true when the command is known.
    bool DispatchMouseEvent(GameWindowMessage& message);
    bool DispatchCursorAction(GameWindowMessage& message);
    bool DispatchGuiAction(GameWindowMessage& message);
    bool DispatchChapterAction(GameWindowMessage& message);
    bool DispatchGameWindowAction(GameWindowMessage& message);
    // Untargeted, or aimed at this window or a window inside it.
    bool IsMeantForThisWindow(TMessage const& message) const;
    TObject* FindObjectOrZoom(str const& name) const;
    // A click on a gray or green object: the pick-up script on a find, else a counted miss.
    void HiddenObjectTest(GameWindowMessage const& message, bool green);
    // A click on a clue card: always picked up.
    void ClueCardPickUp(GameWindowMessage const& message);
    // Where the picked object starts from: its zoom offset, its zone's corner and half its
    // picture's texture.
    static TVec2 PickUpObjectPoint(TObject const& object, TVec2 zoomOffset);
    TVec2 PickUpCardPoint(str const& card) const;
    void ShowPauseDialog();
    // Lua text run in the window script's state; what names it in the log when there is none.
    void RunInWindowScript(str const& text, char const* what);
    uint32_t Now();

    bool mPauseRequested = false;
    bool mPauseDelayed = false;
    bool mClockStarted = false;
    float mPauseDelay = 1.0f;
    float mPauseTimer = 0.0f;
    uint32_t mLastTick = 0;
    std::unique_ptr<chapter> mChapter;
    gamescreen* mGameScreen = nullptr;  // child
    // The black backdrop the open puzzle sits on (a child of the game screen until it closes).
    TWindowRef mPuzzleBackdrop;
    TGui* mGui = nullptr;  // child
    std::unique_ptr<TTaskManager> mTaskManager;
    TFX_Screen* mSceneEffects = nullptr;  // child of the game screen
    TFX_Screen* mGuiEffects = nullptr;    // child of the HUD
    tElement* mElement = nullptr;
    std::unique_ptr<TBlockSystem> mBlockSystem;
    str mElementString;
    bool mRunning = true;
    bool mChapterEnded = false;
    // Released first when the window goes: the Lua functions bound to it go inert.
    std::shared_ptr<TLuaLiveness> mLiveness;
};
