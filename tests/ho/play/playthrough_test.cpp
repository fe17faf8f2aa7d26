// The sample game played from a fresh install to the end of its chapter, as a player plays it,
// with input events only: the splash and the coded logo skipped by clicks, a profile "Ann"
// typed in the name entry, the main menu's play entry (the opening movie and cut-scene
// skipped); the hall, whose way to the study is hidden and whose study door says it is locked,
// its card's eleven finds among the clutter (each flies to its card; one in the drawer's
// close-up, the key and the lantern into the bag) and the painting's close-up with the year; a
// hint and a shine; the study's story, its in-game cut-scene over the room (the keeper's face
// flying across) watched and skipped, its silhouette card of nine finds (the matches into the
// bag), its card of eight picture pieces, the keeper's journal in the comic strip window, the
// locked door's message, the matches used on the lantern in the bag, the key used on the door;
// the cellar: the stones falling over it, the dark searched with the flashlight, the lit
// lantern hung on its hook (a new backdrop) and the keeper's note of codes; the puzzle room:
// the shelf's caption of what it gave, the code lock typed with the painting's year and the
// chest turned to the note's code, each leaving its "Solved" plate; "Main menu" from the pause
// dialog, the program ended and started again on the same user folder, "Continue": the same
// room, cards, bag, global states, plates and lit cellar; then through the open door to the
// chapter's end, its closing movie, the epilogue's last page and the main menu with the game
// finished.
//
// Each checkpoint compares the game's state and draws a frame; a failing one writes that frame
// as "<checkpoint>.png" into the test's temporary folder (or $VELMORA_PLAYTHROUGH_SHOTS) and
// names itself. With $VELMORA_PLAYTHROUGH_SHOTS set every checkpoint's frame is written there
// (tools/play-demo shows the run in a real window that way).
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/prefs/prefs.h"
#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "core/text/textsprite.h"
#include "core/widgets/text.h"
#include "core/xml/xmlnode.h"
#include "effects/fx_screen.h"
#include "frontend/settings.h"
#include "frontend/splashwindow.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/chaptersteps.h"
#include "ho/support/frontenddialog.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "hud/gui.h"
#include "hud/inventory.h"
#include "hud/photoalbum.h"
#include "hud/roomlist.h"
#include "mainmenu/mainmenu.h"
#include "puzzles/chest/chestpuzzle.h"
#include "puzzles/codelock/warehouse_code.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzle_skip_button.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/object.h"
#include "scene/scene.h"
#include "tasks/idtask.h"
#include "tasks/messagetask.h"

namespace {

// The progress a save must bring back.
struct TPlaythroughProgress {
    std::string room;
    std::string activeCard;
    std::vector<std::string> bag;
    std::map<std::string, std::string> states;
    std::vector<std::string> found;

    bool operator==(TPlaythroughProgress const& o) const {
        return room == o.room && activeCard == o.activeCard && bag == o.bag && states == o.states &&
               found == o.found;
    }
};

char const* const kPlaythroughStates[] = {
    "card_state.card1", "card_state.card2",     "card_state.card3", "door.open",
    "study.flower",     "comics/inchapter.lua", "tutorial.hall",    "story.study",
    "cellar.stones",    "cellar.light",         "sundukpuzzle",     "puzzle.warehouse_code.condition"};
char const* const kPlaythroughObjects[] = {"card1",     "candle",  "candle2", "book",
                                           "key",       "coin",    "lantern", "padlock",
                                           "magnifier", "matches", "anchor",  "clock_pendulum"};
// The hall's card (after the candle), the study's two: the finds in the order the play-through
// takes them.
char const* const kPlaythroughHallFinds[] = {"candle2",  "book",   "spectacles", "pocket_watch",
                                             "scissors", "teacup", "padlock"};
char const* const kPlaythroughStudyFinds[] = {"globe",     "quill",    "magnifier", "inkwell",
                                              "hourglass", "spyglass", "bell",      "anchor"};
char const* const kPlaythroughStudyPieces[] = {"lamp_base",   "lamp_stem", "lamp_shade",   "clock_case",
                                               "clock_hands", "vase_body", "vase_flowers", "clock_pendulum"};

TPlaythroughProgress PlaythroughProgress() {
    TPlaythroughProgress progress;
    chapter* played = TChapterSteps::Chapter();
    TGui* gui = TChapterSteps::Gui();
    if (!played || !gui) return progress;
    progress.room = TChapterSteps::Room();
    progress.activeCard = gui->GetActiveClue().c_str();
    if (TInventory* bag = gui->GetInventory())
        for (TInventory::stObject const* item : bag->GetActiveItemList())
            progress.bag.push_back(item->name.c_str());
    for (char const* name : kPlaythroughStates)
        progress.states[name] = played->GetGlobalState(name, "").c_str();
    for (char const* name : kPlaythroughObjects) {
        TObject* object = played->GetObjectByName(name);
        if (object && object->GetClickZone() && !object->GetClickZone()->IsActive())
            progress.found.push_back(name);
    }
    for (char const* name : {"plate_warehouse_code", "plate_Chest", "hung_lantern_pic"}) {
        boost::shared_ptr<TSprite> const pic = played->GetPic(name);
        progress.states[name] = pic && pic->mVisible ? "shown" : "hidden";
    }
    if (TScene* cellar = played->GetScene("cellar"))
        progress.states["cellar backdrop"] = cellar->GetBackground().c_str();
    return progress;
}

std::string PlaythroughDescribe(TPlaythroughProgress const& p) {
    std::string text = "room " + p.room + ", card " + p.activeCard + ", bag:";
    for (auto const& item : p.bag) text += " " + item;
    text += ", found:";
    for (auto const& name : p.found) text += " " + name;
    for (auto const& [name, value] : p.states) text += ", " + name + "=" + value;
    return text;
}

// The checkpoints: each draws a frame; the frame is kept when the check fails (or always, for
// the demo).
class TPlaythroughCheckpoints {
public:
    explicit TPlaythroughCheckpoints(TGameDriver& game) : mGame(game) {
        char const* shots = std::getenv("VELMORA_PLAYTHROUGH_SHOTS");
        mAll = shots != nullptr;
        mFolder = shots ? shots : ::testing::TempDir();
        if (!mFolder.empty() && mFolder.back() != '/') mFolder += '/';
    }

    bool Check(char const* name, bool ok, std::string detail = std::string()) {
        mGame.DrawFrame();
        // In a real window the frame must be the whole picture the player sees, not a crop.
        std::string const framing = mGame.FramingFault();
        if (!framing.empty()) {
            ok = false;
            detail += " " + framing;
        }
        ++mCount;
        char number[16];
        std::snprintf(number, sizeof number, "%02d-", mCount);
        std::string const file = mFolder + (mAll ? number : "") + FileName(name);
        if (mAll || !ok) mGame.WriteFramePng(file);
        if (!ok) ADD_FAILURE() << "checkpoint \"" << name << "\" failed (frame: " << file << ") " << detail;
        return ok;
    }

    // Every checkpoint's frame is kept (the demo).
    bool KeepsAll() const { return mAll; }

    // The demo's picture of the movie on top (the flash element of that name), taken from the
    // screen: the movie plays in a window of its own, which the game's frame does not hold. The
    // game turns on meanwhile, so the movie is polled as in play; the first grab with a picture
    // on it is kept. Without a movie window (no display, no player) the screen stays black and
    // no picture is kept.
    void MoviePicture(char const* name, std::string const& element) {
        if (!mAll || !std::getenv("DISPLAY")) return;
        std::string const grab = mFolder + "movie-grab.png";
        std::string const command = "import -window root " + grab +
                                    " 2>/dev/null && identify -format '%[fx:mean]' " + grab + " 2>/dev/null";
        for (int tries = 0; tries < 600 && TGameDriver::TopName() == element; ++tries) {
            mGame.Turns(5);
            FILE* pipe = popen(command.c_str(), "r");
            if (!pipe) return;
            char mean[64] = {};
            size_t const got = std::fread(mean, 1, sizeof mean - 1, pipe);
            bool const grabbed = pclose(pipe) == 0 && got > 0;
            // A picture, not the black window nor the blank white page before the player's first frame.
            double const brightness = grabbed ? std::atof(mean) : 0.0;
            if (brightness > 0.08 && brightness < 0.9) {
                ++mCount;
                char number[16];
                std::snprintf(number, sizeof number, "%02d-", mCount);
                std::rename(grab.c_str(), (mFolder + number + FileName(name)).c_str());
                return;
            }
        }
        std::remove(grab.c_str());
        std::printf("no picture of the movie \"%s\" was seen on the screen\n", element.c_str());
    }

    // A step whose frame is drawn and kept only when it fails.
    bool Step(char const* name, bool ok) {
        if (ok) return true;
        mGame.DrawFrame();
        std::string const file = mFolder + FileName(name);
        mGame.WriteFramePng(file);
        ADD_FAILURE() << "step \"" << name << "\" failed (frame: " << file << ")";
        return false;
    }

private:
    // "code lock solved" is kept as "code-lock-solved.png".
    static std::string FileName(char const* name) {
        std::string file = name;
        for (char& c : file)
            if (c == ' ') c = '-';
        return file + ".png";
    }

    TGameDriver& mGame;
    std::string mFolder;
    bool mAll = false;
    int mCount = 0;
};

TSplashWindow* PlaythroughSplash() {
    return frontendtest::Find<TSplashWindow>("splash");
}

// The splash's two entries and the title movie skipped by a click each; true once the main
// menu takes clicks.
bool PlaythroughSkipSplash(TGameDriver& g) {
    if (!g.TurnUntil([] { return PlaythroughSplash() != nullptr; }, 100)) return false;
    for (int kind : {1, 2}) {
        if (!g.TurnUntil([&] { return PlaythroughSplash() && PlaythroughSplash()->GetKind() == kind; }, 300))
            return false;
        g.Turns(10);
        g.Click(500, 400);
    }
    if (!g.TurnUntil([] { return PlaythroughSplash() == nullptr; }, 300)) return false;
    // The title movie after them, skipped by a click as well.
    if (!g.TurnUntilTop("DisplaySplash", 100)) return false;
    g.Turns(10);
    g.Click(500, 400);
    return g.TurnUntil([] { return TGameDriver::TopName() != "DisplaySplash"; }, 50);
}

std::string PlaythroughGreeting() {
    TMainMenu* menu = frontendtest::Find<TMainMenu>("mainmenu");
    if (!menu || !menu->mWelcomeText || !menu->mWelcomeText->mTextGraphic) return "";
    return menu->mWelcomeText->mTextGraphic->mText.c_str();
}

// Half-second steps of play: the hint button's charge and the shines' timers run on.
void PlaythroughWait(TGameDriver& g, float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.5f) {
        TGameDriver::Advance(490);
        g.Turn();
    }
}

// Escape, then the pause dialog's "Main menu": the chapter is saved and the menu comes back.
bool PlaythroughSaveAndQuit(TGameDriver& g) {
    g.PressKey(TEvent::kEscape);
    if (!g.TurnUntilTop("scripts/pause.lua", 20)) return false;
    g.Turns(60);
    g.Click(272 + 260 + 80, 224 + 240 + 22);
    return g.TurnUntilMainMenu();
}

// The room is drawn: its picture, not the black of a fade, at two points of the room area.
bool PlaythroughRoomShows(TGameDriver& g) {
    g.DrawFrame();
    return g.Pixel(600, 300) != 0x000000u && g.Pixel(400, 600) != 0x000000u;
}

// Tasks of the chapter's task manager of that type.
size_t PlaythroughTasks(char const* type) {
    gamewindow* window = TChapterSteps::Window();
    TTaskManager* tasks = window ? window->GetTaskManager() : nullptr;
    return tasks ? tasks->FindTasks(type).size() : 0;
}

// Whether the newest message board shows the label's text.
bool PlaythroughBoardSays(char const* label) {
    gamewindow* window = TChapterSteps::Window();
    TTaskManager* tasks = window ? window->GetTaskManager() : nullptr;
    std::vector<TIDTask*> const boards =
        tasks ? tasks->FindTasks("Overlay_Message") : std::vector<TIDTask*>();
    auto* board = boards.empty() ? nullptr : dynamic_cast<TMessageTask*>(boards.back());
    return board && board->GetText() == TMessageTask::LabelText(label);
}

bool PlaythroughPicShown(char const* name) {
    chapter* played = TChapterSteps::Chapter();
    boost::shared_ptr<TSprite> const pic = played ? played->GetPic(name) : boost::shared_ptr<TSprite>();
    return pic && pic->mVisible;
}

// A named sprite of the effect layer over the HUD (gui) or over the room screen.
bool PlaythroughEffectSprite(bool gui, char const* name) {
    gamewindow* window = TChapterSteps::Window();
    TFX_Screen* layer = window ? (gui ? window->GetGuiEffects() : window->GetSceneEffects()) : nullptr;
    return layer && layer->GetSprite(name);
}

// A click on the object, then turns until the message board says something.
bool PlaythroughObjectSays(TGameDriver& g, TChapterSteps& steps, char const* object) {
    return steps.ClickObject(object) &&
           g.TurnUntil([] { return PlaythroughTasks("Overlay_Message") > 0; }, 60);
}

// An in-game cut-scene on top, watched a while: true when the room still shows around it (it
// plays over the room, not on black) at a point it leaves free.
bool PlaythroughCutSceneOverTheRoom(TGameDriver& g, char const* level, int x, int y) {
    if (!g.TurnUntilTop(level, 60)) return false;
    g.Turns(120);
    g.DrawFrame();
    return TGameDriver::TopName() == level && g.Pixel(x, y) != 0x000000u;
}

// The in-game cut-scene's Skip button pressed until the chapter is on top again.
bool PlaythroughSkipCutScene(TGameDriver& g) {
    for (int i = 0; i < 20 && TGameDriver::TopName() != "ch1"; ++i) {
        g.Click(TGameDriver::kCutSceneSkipX, TGameDriver::kCutSceneSkipY);
        g.Turns(10);
    }
    return g.TurnUntilTop("ch1", 200);
}

constexpr char const* kPlaythroughCutScene = "comics/inchapter.lua_from_gamewindow";

// The play-throughs of the memory run (a few, to stay within the suite's time per test; set
// $VELMORA_PLAYTHROUGH_LOOPS=20 for the long run), and how far its resident memory may grow
// after the second: a flat run grows about 125 kB over four more (the allocator's and the file
// pages' swings), a GL driver loaded afresh at each of the two starts a play-through makes
// left about 330 kB a play-through, and a chapter's pictures or a game window lost each run
// would add up to megabytes.
constexpr int kPlaythroughLoops = 5;
constexpr long kPlaythroughGrowthKb = 512;

// The whole play-through on the driver's fresh user folder: two runs of the game, the second
// continuing the first's save. Turns draw no frame but at the checkpoints (every turn draws in
// the demo, which shows the run in a window).
void PlayThrough(TGameDriver& game) {
    game.Configure("splash", "1");
    game.Configure("askprofile", "1");
    TPlaythroughCheckpoints checkpoints(game);
    game.HoldFrames(!checkpoints.KeepsAll());
    TPlaythroughProgress saved;

    game.RunGame([&](TGameDriver& g) {
        TChapterSteps steps(g);
        // The studio picture and the logo, each skipped by a click; the first start asks for a
        // name over the menu.
        ASSERT_TRUE(checkpoints.Check("splash", PlaythroughSkipSplash(g)));
        ASSERT_TRUE(g.TurnUntilTop("scripts/profiles.lua", 600));
        g.Turns(50);
        ASSERT_TRUE(frontendtest::ClickOn(g, "nameedit"));
        frontendtest::TypeText(g, "Ann");
        g.Turns(5);
        ASSERT_TRUE(frontendtest::ClickOn(g, "new"));
        g.Turns(3);
        ASSERT_TRUE(frontendtest::ClickOn(g, "choose"));
        ASSERT_TRUE(g.TurnUntilMainMenu());
        ASSERT_TRUE(
            checkpoints.Check("main menu", PlaythroughGreeting() == "Welcome, Ann!", PlaythroughGreeting()));

        // A new game: the opening movie and the cut-scene skipped, the chapter's loading screen.
        ASSERT_TRUE(g.StartFromMainMenu());
        if (checkpoints.KeepsAll()) {
            ASSERT_TRUE(g.TurnUntilTop("opening", 300));
            checkpoints.MoviePicture("opening movie", "opening");
        }
        ASSERT_TRUE(g.PassOpening());
        ASSERT_TRUE(g.TurnUntilTop("ch1"));

        // The hall: its tutorial; the way to the study hidden and its door locked, which it says.
        ASSERT_TRUE(checkpoints.Step("hall tutorial", DismissHallTutorial(g, TChapterSteps::Window())));
        ASSERT_TRUE(checkpoints.Check("hall", steps.Room() == "hall" && PlaythroughRoomShows(g) &&
                                                  !PlaythroughPicShown("arrow_study")));
        ASSERT_TRUE(checkpoints.Check(
            "study door locked", PlaythroughObjectSays(g, steps, "study_door") && steps.Room() == "hall"));
        ASSERT_TRUE(checkpoints.Step("pick the hall card", steps.PickCard("card1")));
        // A hint once the button has charged; the shines come by themselves meanwhile (both show
        // the card's objects still to find).
        g.ClearLog();
        PlaythroughWait(g, 41.0f);
        g.Click(94, 30);
        g.Turns(20);
        ASSERT_TRUE(checkpoints.Check(
            "hint and shine",
            (g.Log().find("Hint1(") != std::string::npos || g.Log().find("Hint2(") != std::string::npos) &&
                g.Log().find("Shine1(") != std::string::npos,
            g.Log()));

        // The finds among the clutter; the first one flies to its card.
        ASSERT_TRUE(checkpoints.Step("candle", steps.FindObject("candle")));
        ASSERT_TRUE(
            checkpoints.Check("the candle flies to its card", PlaythroughEffectSprite(true, "found.candle")));
        for (char const* object : kPlaythroughHallFinds)
            ASSERT_TRUE(checkpoints.Step(object, steps.FindObject(object)));
        ASSERT_TRUE(checkpoints.Step("open the drawer", steps.OpenZoom("drawer", 560, 470)));
        TRoomList* rooms = steps.Gui()->GetRoomList();
        ASSERT_TRUE(checkpoints.Step("find the coin", steps.FindObject("coin")));
        ASSERT_TRUE(checkpoints.Step("close the drawer", steps.CloseZoom("drawer")));
        // The painting up close: its plate gives the code lock's year.
        ASSERT_TRUE(checkpoints.Step("open the painting", steps.OpenZoom("painting", 520, 215)));
        ASSERT_TRUE(checkpoints.Check("painting close-up", TChapterSteps::Chapter()->GetGlobalState(
                                                               "zoom.painting", "") == str("open")));
        ASSERT_TRUE(checkpoints.Step("close the painting", steps.CloseZoom("painting")));
        ASSERT_TRUE(checkpoints.Step("take the lantern", steps.FindItem("lantern", "lantern")));
        ASSERT_TRUE(checkpoints.Step("take the key", steps.FindItem("key", "key")));
        chapter* played = TChapterSteps::Chapter();
        ASSERT_TRUE(g.TurnUntil([] { return PlaythroughPicShown("arrow_study"); }, 100));
        ASSERT_TRUE(checkpoints.Check("hall cleared",
                                      played->GetGlobalState("card_state.card1", "") == str("collected") &&
                                          steps.Gui()->IsItemInInventory("key") &&
                                          steps.Gui()->IsItemInInventory("lantern"),
                                      PlaythroughDescribe(PlaythroughProgress())));

        // The study: its story, the flower's cut-scene over the room watched a while, then
        // skipped.
        ASSERT_TRUE(checkpoints.Step("into the study", steps.GoTo("study", 970, 626)));
        ASSERT_TRUE(checkpoints.Step("read the study story", steps.ReadMessagePanel()));
        ASSERT_TRUE(checkpoints.Check("study", steps.Room() == "study" && PlaythroughRoomShows(g)));
        ASSERT_TRUE(checkpoints.Step("touch the flower", steps.ClickObject("flower")));
        ASSERT_TRUE(checkpoints.Check("cut-scene",
                                      PlaythroughCutSceneOverTheRoom(g, kPlaythroughCutScene, 300, 200)));
        ASSERT_TRUE(checkpoints.Step("skip the cut-scene", PlaythroughSkipCutScene(g)));
        g.Turns(5);
        ASSERT_EQ(str("finished"), played->GetGlobalState("comics/inchapter.lua", ""));
        ASSERT_EQ(str("seen"), played->GetGlobalState("study.flower", ""));

        // The silhouette card, the matches into the bag; the card of picture pieces.
        ASSERT_TRUE(checkpoints.Step("pick the silhouette card", steps.PickCard("card2")));
        for (char const* object : kPlaythroughStudyFinds)
            ASSERT_TRUE(checkpoints.Step(object, steps.FindObject(object)));
        ASSERT_TRUE(checkpoints.Step("take the matches", steps.FindItem("matches", "matches")));
        ASSERT_TRUE(checkpoints.Step("pick the pieces card", steps.PickCard("card3")));
        // The card shows one picture's pieces at a time and turns to the next when one is whole.
        std::vector<std::string> pieces(std::begin(kPlaythroughStudyPieces),
                                        std::end(kPlaythroughStudyPieces));
        while (!pieces.empty()) {
            auto listed = pieces.end();
            ASSERT_TRUE(g.TurnUntil(
                [&] {
                    listed = std::find_if(pieces.begin(), pieces.end(), [&](std::string const& piece) {
                        return steps.Gui()->ClueInList("card3", piece.c_str());
                    });
                    return listed != pieces.end();
                },
                300));
            ASSERT_TRUE(checkpoints.Step(listed->c_str(), steps.FindObjectAtHint(listed->c_str())));
            pieces.erase(listed);
        }
        ASSERT_TRUE(g.TurnUntil(
            [&] { return played->GetGlobalState("card_state.card3", "") == str("collected"); }, 300));

        // The keeper's journal: his sketches in the comic strip window; a click closes it.
        ASSERT_TRUE(checkpoints.Step("open the journal", steps.ClickObject("journal")));
        ASSERT_TRUE(g.TurnUntilTop("scripts/strip.lua", 60));
        g.Turns(100);  // the first sketch slides in
        ASSERT_TRUE(checkpoints.Check("journal", TGameDriver::TopName() == "scripts/strip.lua"));
        g.Click(512, 384);
        ASSERT_TRUE(g.TurnUntilTop("ch1", 100));

        // The door says it is locked; the matches used on the lantern in the bag light it; the
        // key opens the door.
        ASSERT_TRUE(checkpoints.Check("door locked", PlaythroughObjectSays(g, steps, "door")));
        ASSERT_TRUE(checkpoints.Step("matches into the hand", steps.TakeFromBag("matches")));
        ASSERT_TRUE(checkpoints.Step("matches on the lantern", steps.UseHandOnBagItem("lantern")));
        ASSERT_TRUE(
            checkpoints.Check("lantern lit", g.TurnUntil(
                                                 [&] {
                                                     return steps.Gui()->IsItemInInventory("lit_lantern") &&
                                                            !steps.Gui()->IsItemInInventory("lantern") &&
                                                            !steps.Gui()->IsItemInInventory("matches");
                                                 },
                                                 100)));
        ASSERT_TRUE(checkpoints.Step("key into the hand", steps.TakeFromBag("key")));
        ASSERT_TRUE(checkpoints.Step("key on the door", steps.ClickObject("door", 30)));
        ASSERT_TRUE(checkpoints.Check("door open", played->GetGlobalState("door.open", "") == str("yes") &&
                                                       !steps.Gui()->IsItemInInventory("key")));

        // The cellar: stones fall over the room, then the dark and the flashlight; the lit
        // lantern on the hook lights it with a new backdrop, and the keeper's note can be read.
        ASSERT_TRUE(checkpoints.Step("back to the hall", steps.GoTo("hall", 220, 620)));
        ASSERT_TRUE(checkpoints.Step("down to the cellar", steps.GoTo("cellar", 724, 631)));
        ASSERT_TRUE(checkpoints.Check(
            "stones fall", PlaythroughCutSceneOverTheRoom(g, "comics/cellar.lua_from_gamewindow", 900, 300)));
        ASSERT_TRUE(checkpoints.Step("after the stones", PlaythroughSkipCutScene(g)));
        ASSERT_TRUE(g.TurnUntil([] { return PlaythroughTasks("Scene_Fonarik") == 1; }, 100));
        g.MoveMouse(300, 300);
        g.Turns(10);
        g.DrawFrame();
        ASSERT_TRUE(checkpoints.Check("dark cellar", g.Pixel(900, 600) == 0x000000u));
        ASSERT_TRUE(checkpoints.Step("lit lantern into the hand", steps.TakeFromBag("lit_lantern")));
        ASSERT_TRUE(checkpoints.Step("lantern on the hook", steps.ClickObject("lamp_hook", 30)));
        ASSERT_TRUE(
            g.TurnUntil([&] { return played->GetGlobalState("cellar.light", "") == str("on"); }, 100));
        ASSERT_TRUE(checkpoints.Check(
            "lit cellar", PlaythroughTasks("Scene_Fonarik") == 0 &&
                              played->GetScene("cellar")->GetBackground() == str("cellar_lit_bg") &&
                              PlaythroughRoomShows(g)));
        ASSERT_TRUE(checkpoints.Step("open the note", steps.OpenZoom("note", 706, 267)));
        ASSERT_TRUE(
            checkpoints.Check("the keeper's note", played->GetGlobalState("zoom.note", "") == str("open")));
        ASSERT_TRUE(checkpoints.Step("close the note", steps.CloseZoom("note")));

        // The puzzle room: the shelf tells what it gave (all but its last item: the bag keeps
        // room for the floor's three table pieces, still to be found), the code lock typed with
        // the painting's year, the chest turned to the note's code; each leaves its "Solved" plate.
        ASSERT_TRUE(checkpoints.Step("up to the hall", steps.GoTo("hall", 220, 620)));
        ASSERT_TRUE(checkpoints.Step("into the puzzle room", steps.GoTo("puzzles", 945, 115)));
        g.Turns(60);
        ASSERT_TRUE(checkpoints.Check("puzzle room", steps.Room() == "puzzles" && PlaythroughRoomShows(g)));
        g.Click(950, 300);  // the supply shelf
        ASSERT_TRUE(checkpoints.Check(
            "the shelf's report", g.TurnUntil([] { return PlaythroughBoardSays("shelf_kept_rest"); }, 60)));
        g.Click(270, 320);  // the code lock's plaque
        ASSERT_TRUE(g.TurnUntil([] { return TChapterSteps::Puzzle() != nullptr; }, 30));
        auto* lock = TWindow::GetCast<TWarehouse_code>(TChapterSteps::Puzzle());
        ASSERT_NE(nullptr, lock);
        ASSERT_TRUE(g.TurnUntil([&] { return lock->IsOpen(); }, 200));
        // The pointer over the room list under the puzzle lifts no photo.
        g.MoveMouse(120, 510);
        g.Turns(10);
        EXPECT_FALSE(rooms->mButtonsActive);
        EXPECT_EQ(-1, rooms->GetAlbum()->GetHoveredIndex());
        for (int digit : {1, 8, 6, 7}) {
            TPoint const key = lock->GetKeyPlace(digit);
            g.Click(288 + key.x + 36, 144 + key.y + 23);
            g.Turns(3);
        }
        ASSERT_TRUE(g.TurnUntil([] { return TChapterSteps::Puzzle() == nullptr; }, 600));
        ASSERT_TRUE(g.TurnUntil([] { return PlaythroughPicShown("plate_warehouse_code"); }, 100));
        ASSERT_TRUE(checkpoints.Check(
            "code lock solved",
            played->GetGlobalState("puzzle.warehouse_code.condition", "") == str("solved")));

        g.Click(445, 210);  // the chest's plaque
        ASSERT_TRUE(g.TurnUntil([] { return TChapterSteps::Puzzle() != nullptr; }, 30));
        auto* chest = TWindow::GetCast<TChestPuzzle>(TChapterSteps::Puzzle());
        ASSERT_NE(nullptr, chest);
        ASSERT_TRUE(g.TurnUntil([&] { return chest->IsOpen(); }, 200));
        // The drums' faces from the play field's corner at (288, 144); each click turns one on.
        struct TDrum {
            int x, y, turns;
        };
        for (TDrum const drum : {TDrum{203, 258, 3}, TDrum{286, 240, 4}, TDrum{365, 226, 9}}) {
            for (int i = 0; i < drum.turns; ++i) {
                g.Click(288 + drum.x + 32, 144 + drum.y + 42);
                g.Turns(3);
            }
        }
        ASSERT_TRUE(g.TurnUntil([] { return TChapterSteps::Puzzle() == nullptr; }, 600));
        ASSERT_TRUE(g.TurnUntil([] { return PlaythroughPicShown("plate_Chest"); }, 100));
        ASSERT_TRUE(
            checkpoints.Check("chest opened", played->GetGlobalState("sundukpuzzle", "") == str("solved")));

        // Saved and left for the main menu; the program ends.
        saved = PlaythroughProgress();
        ASSERT_TRUE(PlaythroughSaveAndQuit(g));
        ASSERT_TRUE(checkpoints.Check("saved and quit", g.EvalLua("CurrentUserHasSave()") == "true"));
        g.RequestClose();
        EXPECT_FALSE(g.Turn());
    });
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(0, game.ExitStatus());

    // Started again on the same user folder: "Continue" brings the chapter back as it was left.
    game.RunGame([&](TGameDriver& g) {
        TChapterSteps steps(g);
        ASSERT_TRUE(PlaythroughSkipSplash(g));
        ASSERT_TRUE(g.TurnUntilMainMenu());
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(g.TurnUntilTop("ch1"));
        g.Turns(120);  // the chapter fades in
        TPlaythroughProgress const resumed = PlaythroughProgress();
        ASSERT_TRUE(checkpoints.Check(
            "continued", resumed == saved && PlaythroughRoomShows(g),
            "saved: " + PlaythroughDescribe(saved) + "\nresumed: " + PlaythroughDescribe(resumed)));

        // Through the open door: the chapter ends, the closing movie (skipped by a click), the
        // epilogue's last page, the game finished and the main menu back.
        ASSERT_TRUE(
            checkpoints.Step("from the puzzle room to the hall", steps.GoTo("hall", 180 + 40, 590 + 30)));
        ASSERT_TRUE(checkpoints.Step("into the study", steps.GoTo("study", 970, 626)));
        ASSERT_TRUE(checkpoints.Step("through the open door", steps.ClickObject("doorway", 5)));
        ASSERT_TRUE(g.TurnUntilTop("ending", 200));
        g.Click(512, 384);
        ASSERT_TRUE(g.TurnUntilTop("epilogue", TGameDriver::kLoadTurns));
        g.Turns(250);
        g.DrawFrame();
        ASSERT_TRUE(checkpoints.Check(
            "the end of the story", TGameDriver::TopName() == "epilogue" && g.Pixel(900, 300) != 0x000000u));
        for (int i = 0; i < 40 && TGameDriver::TopName() == "epilogue"; ++i) {
            g.Click(TGameDriver::kCutSceneSkipX, TGameDriver::kCutSceneSkipY);
            g.Turns(5);
        }
        ASSERT_TRUE(g.TurnUntilMainMenu());
        ASSERT_TRUE(checkpoints.Check(
            "the end", TGameManager::IsGameFinishedBefore() && g.EvalLua("CurrentUserHasSave()") == "false"));
        g.RequestClose();
        EXPECT_FALSE(g.Turn());
    });
    EXPECT_EQ(0, game.ExitStatus());
}

std::vector<unsigned char> PlaythroughFileBytes(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PlaythroughWriteFile(std::string const& path, std::vector<unsigned char> const& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The current profile's stored value of key, from the running game's preferences.
std::string PlaythroughStored(char const* key) {
    TPrefs* prefs = gSettings ? gSettings->mPrefs.get() : nullptr;
    return prefs ? prefs->GetStr(key, "", prefs->GetInt("curuser", -1, -1)).c_str() : "";
}

// The resident memory of this process in kilobytes, as /proc/self/statm counts it.
long PlaythroughResidentKb() {
    long size = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

TEST(GameThrough, AFreshInstallPlayedToTheEndOfTheChapterWithASaveBetween) {
    TGameDriver game;
    PlayThrough(game);
}

// A user folder whose preferences file and chapter save are both damaged (the file cut inside its
// last value, the save inside its global states): the game starts with the message that the
// settings were damaged, plays on from what could be read, and keeps both damaged files aside.
TEST(GameThroughDamagedPlayTest, ADamagedPreferencesFileAndChapterSaveStartWithAMessageAndPlayOn) {
    TGameDriver game;
    std::string damagedSave;
    game.RunGame([&](TGameDriver& g) {
        g.HoldFrames(true);
        TChapterSteps steps(g);
        ASSERT_TRUE(g.TurnUntilMainMenu());
        g.RunLua("CreateNewUser('Ann')");
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(g.TurnUntilTop("ch1"));
        ASSERT_TRUE(DismissHallTutorial(g, TChapterSteps::Window()));
        ASSERT_TRUE(steps.PickCard("card1"));
        ASSERT_TRUE(steps.FindObject("candle"));
        ASSERT_TRUE(PlaythroughSaveAndQuit(g));
        std::string const whole = PlaythroughStored("ch1.save");
        size_t const states = whole.find("<globalstates");
        ASSERT_NE(std::string::npos, states) << whole;
        damagedSave = whole.substr(0, states + 40);
        gSettings->mPrefs->SetStr("ch1.save", damagedSave.c_str(), gSettings->GetCurrentUser(), true);
    });
    ASSERT_FALSE(HasFatalFailure());
    std::vector<unsigned char> damagedPrefs = PlaythroughFileBytes(game.UserPath("prefs.dat"));
    ASSERT_GT(damagedPrefs.size(), 16u);
    damagedPrefs.resize(damagedPrefs.size() - 5);
    PlaythroughWriteFile(game.UserPath("prefs.dat"), damagedPrefs);

    game.RunGame([&](TGameDriver& g) {
        g.HoldFrames(true);
        TChapterSteps steps(g);
        // The message over the main menu, closed by its OK.
        ASSERT_TRUE(g.TurnUntilTop("prefs.dat corrupted", 600));
        auto* message = frontendtest::Find<TText>("message");
        ASSERT_NE(nullptr, message);
        EXPECT_NE(std::string::npos, std::string(message->GetText().c_str()).find("settings"))
            << message->GetText().c_str();
        g.DrawFrame();
        EXPECT_NE(0x000000u, g.Pixel(512, 330));  // the panel
        ASSERT_TRUE(frontendtest::ClickOn(g, "ok"));
        ASSERT_TRUE(g.TurnUntilMainMenu());
        EXPECT_NE(std::string::npos, g.Log().find("Prefs: user:prefs.dat is damaged")) << g.Log();
        // The damaged file kept aside before the game wrote its own.
        EXPECT_EQ(damagedPrefs, PlaythroughFileBytes(game.UserPath("prefs.dat.bak")));
        EXPECT_EQ("Ann", std::string(gSettings->GetCurrentUserName().c_str()));

        // "Continue": the hall with what the save held before its damage; the game plays on.
        ASSERT_EQ("true", g.EvalLua("CurrentUserHasSave()"));
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(g.TurnUntilTop("ch1"));
        g.Turns(120);
        EXPECT_NE(std::string::npos, g.Log().find("Chapter save \"ch1.save\" is damaged")) << g.Log();
        ASSERT_EQ("hall", TChapterSteps::Room());
        EXPECT_EQ(str("card1"), TChapterSteps::Gui()->GetActiveClue());
        EXPECT_TRUE(PlaythroughRoomShows(g));
        ASSERT_TRUE(steps.FindObject("candle2"));
        ASSERT_TRUE(PlaythroughSaveAndQuit(g));
        // The damaged save kept aside, a whole one in its place.
        EXPECT_EQ(damagedSave, PlaythroughStored("ch1.save.bak"));
        TXmlNode reread("save");
        std::string const saved = PlaythroughStored("ch1.save");
        EXPECT_TRUE(reread.ParseString(saved.c_str(), saved.size()) && reread.GetChild("chapter")) << saved;
    });
}

// The same play-through again and again in one process, each on a fresh user folder: after the
// second, which settles the caches that live as long as the process (fonts, the GL driver's
// shaders), what the resident memory holds stays flat. $VELMORA_PLAYTHROUGH_LOOPS sets the count.
TEST(GameThroughLoopPlayTest, PlayedAgainAndAgainTheResidentMemoryStaysFlat) {
    char const* count = std::getenv("VELMORA_PLAYTHROUGH_LOOPS");
    int const loops = std::max(3, count ? std::atoi(count) : kPlaythroughLoops);
    std::vector<long> resident;
    std::string figures;
    for (int loop = 0; loop < loops; ++loop) {
        SCOPED_TRACE("loop " + std::to_string(loop + 1));
        {
            TGameDriver game;
            PlayThrough(game);
        }
        ASSERT_FALSE(HasFailure());
        // Memory the allocator holds free is not what the game keeps.
        malloc_trim(0);
        resident.push_back(PlaythroughResidentKb());
        figures += (figures.empty() ? "" : " ") + std::to_string(resident.back());
    }
    long const settled = resident[1];
    long const highest = *std::max_element(resident.begin() + 1, resident.end());
    RecordProperty("resident_kb", figures);
    std::printf("Resident memory after each of %d play-throughs (kB): %s; growth after the second: %ld kB\n",
                loops, figures.c_str(), highest - settled);
    EXPECT_LT(highest - settled, kPlaythroughGrowthKb) << figures;
}
