// A puzzle played headless on the game driver: the sample chapter entered through the main menu,
// a puzzle opened by name through the game window's factory, the clock stepped by the puzzles'
// 13 ms, presses given at screen points, an item put in the cursor's hand; everything the game
// posts on the way is written down: each commander script's text, each game message, each
// sound asked for with "PlaySound", and the chapter's global states can be read at any time.
// Messages are written down as they are delivered: a window of the driver's stands as the
// chapter level's default focus, sees each one first and hands it to the game window (a puzzle
// that takes the keyboard focus lends it to that window while messages are delivered).
//
//     TGameDriver game;
//     game.RunGame([](TGameDriver& g) {
//         TPuzzleDriver puzzles(g);
//         ASSERT_TRUE(puzzles.EnterChapter());
//         auto* lock = puzzles.Open<TWarehouse_code>("warehouse_code");
//         puzzles.Steps(60);
//         puzzles.Click(...);
//         EXPECT_EQ(1, puzzles.CountScripts("SetGlobalState('puzzle.warehouse_code.condition','solved')"));
//     });
#pragma once

#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/base/str.h"
#include "core/window/window.h"

class chapter;
class gamewindow;
class TGameDriver;
class TImage;
class TSoundInstance;

class TPuzzleDriver {
public:
    static constexpr uint32_t kStepMs = 13;

    explicit TPuzzleDriver(TGameDriver& game);
    ~TPuzzleDriver();
    TPuzzleDriver(TPuzzleDriver const&) = delete;
    TPuzzleDriver& operator=(TPuzzleDriver const&) = delete;

    // The main menu's play entry pressed, turns until the sample chapter plays its first room
    // and its HUD has faded in, then the recording starts. False when the chapter does not come.
    bool EnterChapter();
    gamewindow* Window() const { return mWindow; }
    chapter* Chapter() const;

    // The game window opens the puzzle by name (as a room's "Puzzle" does); the window it
    // made, or null when none opened.
    TWindow* Open(str const& name);
    template <class T>
    T* Open(str const& name) {
        return TWindow::GetCast<T>(Open(name));
    }
    // The black backdrop the open puzzle sits on; null when no puzzle is open.
    TImage* Backdrop() const;
    // The puzzle window open now; null when none.
    TWindow* Puzzle() const;

    // One step: what is queued is written down and delivered, the clock moves on 13 ms and the
    // top level's tasks run once (the puzzle's tick among them), then what they posted is
    // written down and delivered. Windows queued for destruction go at the start of the next.
    void Step();
    void Steps(int n);
    // Steps until done() holds; the steps taken, or -1 when limit steps were not enough.
    int StepUntil(std::function<bool()> const& done, int limit = 1000);

    // A press and its release at a screen point, taken by the window stack at once (no time
    // passes); Press and Release alone for a press held over steps.
    void Click(int x, int y);
    void Press(int x, int y);
    void Release(int x, int y);
    void Move(int x, int y);

    // The item in the cursor's hand, as a pick-up from the bag puts it there.
    void PutInHand(str const& item);

    // What was written down since the recording started (or the last Forget).
    std::vector<std::string> const& Scripts() const { return mScripts; }
    // "type/target/command(param1,param2,param3)".
    std::vector<std::string> const& Messages() const { return mMessages; }
    // The sound ids asked for with "PlaySound", in order.
    std::vector<std::string> Sounds() const;
    // The effects the sound system started (by "PlaySound" or by a puzzle directly), in order,
    // as seen after each event and each step.
    std::vector<std::string> const& Effects() const { return mEffects; }
    int CountScripts(std::string const& text) const;
    int CountMessages(std::string const& line) const;
    void Forget();

    // A global state of the chapter ("" when unset).
    std::string State(str const& name) const;

    TGameDriver& Game() const { return mGame; }

    // Called by the recording window for each message delivered.
    void Write(TMessage* message);

private:
    void Deliver();
    void WithRecorderFocus(std::function<void()> const& work);
    void SendMouse(int32_t type, int x, int y);
    // Writes down the effects started since the last look.
    void NoteEffects();

    TGameDriver& mGame;
    gamewindow* mWindow = nullptr;
    TWindowRef mRecorder;
    std::vector<std::string> mScripts;
    std::vector<std::string> mMessages;
    std::vector<std::string> mEffects;
    std::vector<boost::weak_ptr<TSoundInstance>> mEffectsSeen;
};
