/*
 * Plays puzzles through the real window manager and keeps a record of the scripts, game messages
 * and sounds that result. EnterChapter has to succeed first: it finds the game window and places
 * the recorder under it. Opening a puzzle, stepping and mouse events all deliver what is queued,
 * act, deliver again and then look for new effects, so the record keeps the order of cause and
 * result. Scripts, messages and effects are kept in the driver, while the ids given to "PlaySound"
 * gather in a table in the commander's state until Sounds reads them.
 */
#include "ho/support/puzzledriver.h"

#include <algorithm>
#include <sstream>

#include "base/gamewindowmessage.h"
#include "base/supercommanderscript.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/widgets/image.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "game/gamemanager.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "scene/chapter.h"
#include "soundsystem/soundsystem.h"

namespace {

// The commander's "PlaySound" writes each id down before it plays.
char const* const kPuzzleDriverSoundTap =
    "if not __puzzleDriverSounds then "
    "  __puzzleDriverSounds = {} "
    "  local play = PlaySound "
    "  PlaySound = function(id, ...) "
    "    table.insert(__puzzleDriverSounds, tostring(id)) "
    "    if play then return play(id, ...) end "
    "  end "
    "end";

// The chapter level's default focus in place of the game window: every game message and
// commander script delivered to the level reaches it, is written down and handed to the game
// window; other messages go on as before.
class TPuzzleDriverRecorder : public TWindow {
public:
    TPuzzleDriverRecorder(TPuzzleDriver& driver, gamewindow& window) : mDriver(driver), mGameWindow(window) {
        SetName("PuzzleDriverRecorder");
        // With no size it covers no screen point, so mouse events go to the windows they are meant
        // for.
        SetWindowSize(0, 0);
    }
    bool OnMessage(TMessage* message) override {
        if (!TMessage::GetCast<GameWindowMessage>(message) &&
            !TMessage::GetCast<SuperCommanderScript>(message))
            return false;
        // Written down before the game window acts on it, so the record holds the cause ahead of
        // anything the handling sets off.
        mDriver.Write(message);
        mGameWindow.OnMessage(message);
        // Handled, whatever the game window answered: otherwise the message would bubble up to the
        // recorder's parent, the game window, a second time.
        return true;
    }

private:
    TPuzzleDriver& mDriver;
    gamewindow& mGameWindow;
};

}  // namespace

TPuzzleDriver::TPuzzleDriver(TGameDriver& game) : mGame(game) {}

// The recorder holds a reference to this driver, so it must go with it. If it was already
// destroyed along with its parents, there is nothing to undo.
TPuzzleDriver::~TPuzzleDriver() {
    if (!mRecorder.Alive()) return;
    TWindow* recorder = mRecorder.window;
    TWindowManager* windows = TWindowManager::GetInstance();
    // Both the focus and the level's default focus are moved off the recorder before the delete,
    // or they would point at a freed window.
    if (windows && windows->GetFocusWindow() == recorder) windows->SetFocusWindow(mWindow);
    if (TModalWindow* level = mWindow ? TWindow::GetCast<TModalWindow>(mWindow->GetParent()) : nullptr)
        if (level->GetDefaultFocus() == recorder) level->SetDefaultFocus(mWindow);
    if (TWindow* parent = recorder->GetParent()) parent->OrphanChild(recorder);
    delete recorder;
}

bool TPuzzleDriver::EnterChapter() {
    if (!mGame.PlayFromMainMenu()) return false;
    mGame.TurnUntilTop("ch1");
    // The cast gives null when the current element's window is of another kind, and the chapter
    // then counts as not reached.
    mWindow = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
    if (!mWindow || !mWindow->GetChapter()) return false;
    mGame.Turns(150);  // the HUD's fade-in is over
    auto* recorder = new TPuzzleDriverRecorder(*this, *mWindow);
    mWindow->AdoptChild(recorder, false);
    mRecorder = TWindowRef(recorder);
    if (auto* level = TWindow::GetCast<TModalWindow>(mWindow->GetParent())) level->SetDefaultFocus(recorder);
    // The tap wraps the PlaySound bound at this point. Its guard keeps a second run in the same
    // commander state from wrapping it again, which would list each id twice.
    mGame.RunCommander(kPuzzleDriverSoundTap);
    Forget();
    return true;
}

chapter* TPuzzleDriver::Chapter() const {
    return mWindow ? mWindow->GetChapter() : nullptr;
}

TWindow* TPuzzleDriver::Open(str const& name) {
    if (!mWindow) return nullptr;
    Deliver();
    mWindow->CreatePuzzleWindow(name);
    Deliver();
    NoteEffects();
    return Puzzle();
}

TImage* TPuzzleDriver::Backdrop() const {
    if (!mWindow || !mWindow->GetGameScreen()) return nullptr;
    TWindowManager* windows = TWindowManager::GetInstance();
    for (TWindow* child : mWindow->GetGameScreen()->GetChildren()) {
        auto* image = TWindow::GetCast<TImage>(child);
        // A closed puzzle's backdrop can remain a child of the game screen until destroyed windows
        // are cleared, so one queued for destruction does not count as open.
        if (image && !image->GetChildren().empty() && !windows->IsQueuedForDestruction(image)) return image;
    }
    return nullptr;
}

TWindow* TPuzzleDriver::Puzzle() const {
    TImage* backdrop = Backdrop();
    return backdrop ? backdrop->GetChildren().front() : nullptr;
}

void TPuzzleDriver::Write(TMessage* message) {
    if (auto* game = message->GetCast<GameWindowMessage>()) {
        // Empty parameters keep their commas, as in
        // "Action/GameWindow/GrObjectTest(card1,candle,)"; CountMessages needs lines in exactly
        // this form.
        mMessages.push_back(std::string(game->type.c_str()) + "/" + game->target.c_str() + "/" +
                            game->command.c_str() + "(" + game->param1.c_str() + "," + game->param2.c_str() +
                            "," + game->param3.c_str() + ")");
    } else if (auto* script = message->GetCast<SuperCommanderScript>()) {
        mScripts.push_back(script->script.c_str());
    }
}

// The game window's focus goes to the recorder. A puzzle holding the focus (its messages would
// bubble through its parents to the game window unseen) lends it to the recorder for the work
// and has it back afterwards.
void TPuzzleDriver::WithRecorderFocus(std::function<void()> const& work) {
    TWindowManager* windows = TWindowManager::GetInstance();
    // This move is not undone after the work, unlike the loan below: the recorder stands in for
    // the game window from here on.
    if (mRecorder.Alive() && windows->GetFocusWindow() == mWindow) windows->SetFocusWindow(mRecorder.window);
    TWindow* const focus = windows->GetFocusWindow();
    if (!mRecorder.Alive() || !focus || focus == mRecorder.window) {
        work();
        return;
    }
    // Held as a reference that knows whether its window lives, because the work may destroy the
    // lender.
    TWindowRef lender(focus);
    windows->SetFocusWindow(mRecorder.window);
    work();
    // The focus goes back only if the recorder still has it; a window that took the focus during
    // the work keeps it.
    if (lender.Alive() && windows->GetFocusWindow() == mRecorder.window)
        windows->SetFocusWindow(lender.window);
}

// What is queued goes out.
void TPuzzleDriver::Deliver() {
    WithRecorderFocus([] { TWindowManager::GetInstance()->DispatchMessages(); });
}

void TPuzzleDriver::Step() {
    TWindowManager* windows = TWindowManager::GetInstance();
    Deliver();
    // Follows the delivery, so windows the delivered messages queued for destruction are gone
    // before the tasks run.
    windows->ClearDestroyedWindows();
    mGame.RunTopModalTasks(kStepMs);
    Deliver();
    NoteEffects();
}

void TPuzzleDriver::Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
}

// The condition is tested before the first step and after each one: with a limit of 3 it is tested
// up to four times around three steps, and one that holds at once gives 0.
int TPuzzleDriver::StepUntil(std::function<bool()> const& done, int limit) {
    for (int n = 0; n <= limit; ++n) {
        if (done()) return n;
        if (n < limit) Step();
    }
    return -1;
}

void TPuzzleDriver::SendMouse(int32_t type, int x, int y) {
    Deliver();
    TEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    // Mouse events do not go by the focus; the messages they post are delivered at their end.
    WithRecorderFocus([&event] { TWindowManager::GetInstance()->HandleEvent(&event); });
    Deliver();
    NoteEffects();
}

void TPuzzleDriver::NoteEffects() {
    TSoundSystem* sounds = TSoundSystem::PeekInstance();
    if (!sounds) return;
    // An instance that went may leave its address to a new one: only live ones count as seen.
    mEffectsSeen.erase(
        std::remove_if(mEffectsSeen.begin(), mEffectsSeen.end(),
                       [](boost::weak_ptr<TSoundInstance> const& seen) { return seen.expired(); }),
        mEffectsSeen.end());
    for (auto const& entry : sounds->GetPlayingSounds()) {
        TSoundInstance* instance = entry.second.mInstance.get();
        if (!instance) continue;
        // Compared by instance, not by id: "chime" started twice as two instances is listed twice,
        // while one instance still playing at the next look is not listed again.
        bool const known = std::any_of(mEffectsSeen.begin(), mEffectsSeen.end(),
                                       [instance](boost::weak_ptr<TSoundInstance> const& seen) {
                                           return seen.lock().get() == instance;
                                       });
        if (known) continue;
        // Held weakly, so that remembering a sound does not keep its instance alive.
        mEffectsSeen.push_back(entry.second.mInstance);
        mEffects.push_back(entry.second.mSoundId.c_str());
    }
}

void TPuzzleDriver::Click(int x, int y) {
    Move(x, y);
    Press(x, y);
    Release(x, y);
}

void TPuzzleDriver::Press(int x, int y) {
    SendMouse(TEvent::kMouseDown, x, y);
}

void TPuzzleDriver::Release(int x, int y) {
    SendMouse(TEvent::kMouseUp, x, y);
}

void TPuzzleDriver::Move(int x, int y) {
    SendMouse(TEvent::kMouseMove, x, y);
}

void TPuzzleDriver::PutInHand(str const& item) {
    OverlayCursor::GetInstance()->PickUpItem(item, boost::shared_ptr<TSprite>());
}

std::vector<std::string> TPuzzleDriver::Sounds() const {
    std::vector<std::string> ids;
    // The commander hands back one string, so the ids travel joined by line breaks: "a" and "b"
    // come as two lines and are split again below. An empty table, or none before the tap ran,
    // gives an empty list.
    std::string const all = mGame.EvalCommander("table.concat(__puzzleDriverSounds or {}, '\\n')");
    std::istringstream lines(all);
    for (std::string id; std::getline(lines, id);)
        if (!id.empty()) ids.push_back(id);
    return ids;
}

// Only a script whose whole text is equal counts, not one that merely contains it.
int TPuzzleDriver::CountScripts(std::string const& text) const {
    return static_cast<int>(std::count(mScripts.begin(), mScripts.end(), text));
}

int TPuzzleDriver::CountMessages(std::string const& line) const {
    return static_cast<int>(std::count(mMessages.begin(), mMessages.end(), line));
}

void TPuzzleDriver::Forget() {
    mScripts.clear();
    mMessages.clear();
    mEffects.clear();
    // Marks the effects still playing as seen, and the second clear drops the entries this made.
    // Without it, a sound started before the call would show up as new after the next step.
    NoteEffects();
    mEffects.clear();
    // The table is emptied only where it exists: creating it here before the tap ran would make
    // the tap's guard take itself for installed.
    mGame.RunCommander("if __puzzleDriverSounds then __puzzleDriverSounds = {} end");
}

std::string TPuzzleDriver::State(str const& name) const {
    chapter* played = Chapter();
    // No chapter and an unset state both read as "".
    return played ? played->GetGlobalState(name, "").c_str() : "";
}
