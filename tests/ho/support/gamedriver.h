// The headless game for tests: the engine entry runs in the test process (SDL's offscreen
// video driver, OpenAL's null device), on a private data folder and a virtual clock. A test
// starts the engine alone, the game's start-up, or the game's whole Main; while it runs, the
// test injects events in screen coordinates, runs Lua in the window script's state, steps the
// loop turn by turn and reads the presented frame back.
//
//     TGameDriver game;
//     game.RunGame([](TGameDriver& g) {
//         g.RunLua("CreateNewUser('Ann')");
//         g.Click(512, 500);
//         g.Turns(10);
//         EXPECT_EQ(0xFFFFFFu, g.Pixel(10, 10));
//         g.RunCommander("Wait(100); found = true", "obj1");
//     });
//
// Runs may follow one another on the same data folder: that is the game started again. The
// game starts on its main menu (the start-up splash is off unless a test configures "splash"
// 1); PlayFromMainMenu() presses its play entry and skips a new game's movie and cut-scene.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/event.h"

class TGameLoop;
class TPlatform;

class TGameDriver {
public:
    using TBody = std::function<void(TGameDriver&)>;

    // Milliseconds the virtual clock moves on before each turn.
    static constexpr uint32_t kTurnMs = 10;
    // The most turns a test waits for a level to come on top (the welcome dialog, the chapter
    // after its loading screen). The loading screen loads one asset per 13 ms tick, and the
    // sample chapter loads its own group and one group per puzzle, several hundred assets in
    // all; a wait ends as soon as its level comes, so the limit only bounds a run gone wrong.
    static constexpr int kLoadTurns = 1500;

    TGameDriver();
    ~TGameDriver();
    TGameDriver(TGameDriver const&) = delete;
    TGameDriver& operator=(TGameDriver const&) = delete;

    // A configuration value set at every start as if "settings.xml" held it (after the
    // program's own values and the file, before the game's Main). The driver sets "askprofile"
    // to 0 first: the game skips its first-start profile question unless a test sets it to 1;
    // and "scripttrace" to 1: the command script writes its calls to the log.
    void Configure(std::string const& key, std::string const& value);

    // The engine entry with body in place of the game's main routine: the headless engine
    // without the game (the platform, its window manager and window script, sound). The test
    // opens the display itself when it needs one.
    void RunEngine(TBody const& body);
    // The game's start-up, then body, which drives the loop, then the game's shutdown. A game
    // that cannot start runs no body.
    void RunGame(TBody const& body);
    // The game's own Main until it returns. onIdle runs on every idle turn of the loop (as a
    // task of the platform), after the clock moved on; it may inject events and look around.
    void RunMain(TBody const& onIdle);
    // A run that never reaches the game (the engine does not start, the game's display does not
    // open, its start-up fails, its Main returns before an idle turn) is a fatal failure of the
    // test that says why: a test that drove nothing must not pass.
    //
    // In RunEngine's body: the display opened as the game's start-up opens it (a window of
    // width x height). When it cannot open, a fatal failure naming why (SDL's answer, the video
    // driver, DISPLAY); check it with ASSERT_NO_FATAL_FAILURE.
    void OpenDisplay(unsigned width = 1024, unsigned height = 768);

    // ----- While a run is on.
    TPlatform* Platform() const;
    // The game's loop in RunGame; null otherwise.
    TGameLoop* Loop() const { return mLoop.get(); }

    // One turn of the game's loop after the clock moved on kTurnMs. False once the loop has
    // ended (a quit), and from then on.
    bool Turn();
    // While held, turns run everything but the drawing: no frame is drawn until the hold is
    // let go, except by DrawFrame() and DrawWithoutTurn(). A run that reads pixels only now and
    // then saves the cost of a frame a turn (minutes under the sanitizers).
    void HoldFrames(bool hold) { mHoldFrames = hold; }
    // n turns, fewer when the loop ends; false when it ended.
    bool Turns(int n);
    // One turn of a wait on a level to come: while a loading screen is on top, its loading step
    // runs alone (the clock moves on one step), without a frame drawn for every asset; other
    // levels take a Turn(). False once the loop has ended.
    bool WaitTurn();
    // WaitTurn() until the named level is on top; false when it does not come within turns.
    bool TurnUntilTop(std::string const& name, int turns = kLoadTurns);
    // WaitTurn() until done holds; false when it does not within turns.
    bool TurnUntil(std::function<bool()> const& done, int turns = kLoadTurns);
    // The name of the top modal level ("" without one).
    static std::string TopName();
    // The clock moves on ms, then the top modal level's tasks run once, as on an idle turn
    // but without messages or a frame: animation steps can be counted one by one.
    void RunTopModalTasks(uint32_t ms);
    // Queued events first, then a fresh frame of the window stack.
    void DrawFrame();
    // A frame of the window stack as it stands, without a turn: no event is taken and no
    // idle task runs (the clock moves on past the frame pace).
    void DrawWithoutTurn();
    // Frames the renderer finished since the program started.
    static uint32_t FramesDrawn();

    // Events, taken by the next turns in the order they are given.
    void Post(TEvent const& event);
    void MoveMouse(int x, int y);
    void Click(int x, int y);
    void PressKey(int code, int modifiers = 0);
    // Enter, Escape, Tab or Backspace as the platform reports a press of it: the key down, the
    // key's control character (which a dialog's default and cancel buttons and the text fields
    // take), then the key up.
    void PressControlKey(int code);
    void RequestClose();

    // ----- The game's front end (RunGame and RunMain).
    // The level the main menu opens in, as scripts/mainloop.lua names it.
    static char const* const kMainMenuLevel;
    // Turns until the main menu's level is on top and the menu takes clicks: the first menu
    // of a run holds them through its 3 s opening move, which runs on the menu's animation
    // steps alone (no frames drawn). False when the menu never comes.
    bool TurnUntilMainMenu(int turns = 600);
    // The main menu's play entry pressed (a new game without a save, the saved chapter with
    // one); turns until the menu has started it and left the top (a new game plays its curtain
    // and the play sound first). False when the menu never takes the click or never leaves.
    bool StartFromMainMenu();
    // While the game map's opening elements play (the movie, the cut-scene and its loading
    // screen), skips them as a player does: a click on the movie, the cut-scene's Skip button
    // until it fades out. True once a chapter is the element being played (its loading screen
    // may still run); false when none comes within turns.
    bool PassOpening(int turns = kLoadTurns);
    // The centre of a cut-scene's Skip button.
    static constexpr int kCutSceneSkipX = 958;
    static constexpr int kCutSceneSkipY = 750;
    // StartFromMainMenu(), then PassOpening(): the way into the chapter, new or continued.
    bool PlayFromMainMenu();

    // Lua text run in the window script's state.
    void RunLua(std::string const& text);
    // The value of a Lua expression there, through tostring ("nil" for nothing); also while a
    // dialog waits (a text run by RunLua then goes to the waiting dialog).
    std::string EvalLua(std::string const& expression);

    // Lua text run by the script commander as a script of the owner (empty: no quota check).
    void RunCommander(std::string const& text, std::string const& owner = std::string());
    // The value of a Lua expression in the script commander's state, through tostring
    // ("" without a commander).
    std::string EvalCommander(std::string const& expression);
    // Wait(ms) and StartWait(ms) in the commander's state (ho/support/commanderwait.h), their
    // waits run by the platform's task list on the driver's clock.
    void BindCommanderWaits();

    // The presented frame at screen point (x, y) as 0xRRGGBB, wherever the picture sits in
    // the window (letter-boxed in full screen).
    uint32_t Pixel(int x, int y) const;
    // The whole presented frame the same way, row by row from the top left, in the screen's
    // width and height (empty without a display).
    std::vector<uint32_t> ReadFrame(int* width, int* height) const;
    // A frame read back whole, 0xRRGGBB row by row from the top left.
    struct TFrame {
        std::vector<uint32_t> pixels;
        int width = 0;
        int height = 0;
        uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    };
    // A frame drawn afresh and read back (empty without a display).
    TFrame DrawAndReadFrame();
    // The presented frame written as a PNG file; false when there is none or it cannot be written.
    bool WriteFramePng(std::string const& path) const;
    // In a real X window: what is wrong with the framing of the presented picture, "" when
    // nothing is: the game draws for the size the X server gives its window (not a size it
    // merely asked for, which would crop the frame), and in full screen that window covers its
    // display. Headless there is nothing to compare: "".
    std::string FramingFault() const;

    // In a real X display the game takes the test's input only: the window system's focus
    // changes never reach it, and its pointer (moves, clicks, the wheel, entering and leaving the
    // window) only while a test uses it, as one that moves and clicks the display's own pointer
    // does. Headless there is no such input.
    void UseDisplayPointer(bool use);

    // The next switch between full screen and a window is refused as the system would.
    void FailNextDisplaySwitch();
    // Option-Return as the player presses it: the platform switches between full screen and
    // a window, and the next turn takes the event that reports the switch.
    void ToggleDisplay();

    // ----- At any time.
    static uint32_t Now();
    static void Advance(uint32_t ms);

    // The private data folder and the game's user folder ("user:") in it.
    std::string const& DataHome() const { return mDataHome; }
    std::string UserFolder() const;
    std::string UserPath(std::string const& name) const { return UserFolder() + name; }

    // What the engine entry returned at the end of the last run (the program's exit status).
    int ExitStatus() const { return mExitStatus; }

    // Every line logged since the driver was made.
    std::string const& Log() const { return mLog; }
    void ClearLog() { mLog.clear(); }

private:
    enum class EMode { kEngine, kGame, kMain };
    void Run(EMode mode, TBody const& body);
    // One turn; drawn unless the frames are held and draw is false.
    bool TurnDrawing(bool draw);
    // The turn itself.
    bool TurnAlone();
    static void Entry(TPlatform* platform, char const* commandLine);
    void Enter(TPlatform* platform, char const* commandLine);
    // A fatal failure of the test, the first time in a run: the run did not reach the game.
    void FailRun(std::string const& why);

    std::string mDataHome;
    std::string mOldDataHome;
    bool mHadDataHome = false;
    std::string mLog;
    std::vector<std::pair<std::string, std::string>> mConfig;
    EMode mMode = EMode::kEngine;
    TBody const* mBody = nullptr;
    TPlatform* mPlatform = nullptr;
    std::unique_ptr<TGameLoop> mLoop;
    bool mEnded = false;
    bool mHoldFrames = false;
    bool mDisplayPointer = false;
    bool mEntered = false;
    bool mRunFailed = false;
    int mIdleTurns = 0;
    int mExitStatus = 0;
};
