// The sample game played from a fresh install to the end of its chapter, as a player plays it,
// with input events only: the splash and the coded logo skipped by clicks, a profile "Ann"
// typed in the name entry, the main menu's play entry (the opening movie and cut-scene
// skipped), the hall's card and objects (one in the drawer's close-up, the key into the bag),
// a hint and a shine, the study's story, its in-game cut-scene watched and skipped, the key
// used on the door, the code lock solved by its keys and the chest skipped; "Main menu" from
// the pause dialog, the program ended and started again on the same user folder, "Continue":
// the same room, cards, bag, global states and puzzle results; then through the open door to
// the chapter's end, its closing movie and the main menu with the game finished.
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
#include "core/text/textgraphic.h"
#include "core/text/textsprite.h"
#include "core/widgets/text.h"
#include "core/xml/xmlnode.h"
#include "frontend/settings.h"
#include "frontend/splashwindow.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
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
    "card_state.card1", "door.open",   "study.flower", "comics/inchapter.lua",
    "tutorial.hall",    "story.study", "sundukpuzzle", "puzzle.warehouse_code.condition"};
char const* const kPlaythroughObjects[] = {"card1", "candle", "candle2", "book", "key", "coin"};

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
            // A picture, not the black window before the player's first frame.
            if (grabbed && std::atof(mean) > 0.08) {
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

        // The hall: its tutorial, its card, the objects (the coin in the drawer), the key.
        ASSERT_TRUE(checkpoints.Step("hall tutorial", DismissHallTutorial(g, TChapterSteps::Window())));
        ASSERT_TRUE(checkpoints.Check("hall", steps.Room() == "hall" && PlaythroughRoomShows(g)));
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

        for (char const* object : {"candle", "candle2", "book"})
            ASSERT_TRUE(checkpoints.Step(object, steps.FindObject(object)));
        ASSERT_TRUE(checkpoints.Step("open the drawer", steps.OpenZoom("drawer", 560, 470)));
        TRoomList* rooms = steps.Gui()->GetRoomList();
        ASSERT_TRUE(checkpoints.Step("find the coin", steps.FindObject("coin")));
        ASSERT_TRUE(checkpoints.Step("close the drawer", steps.CloseZoom("drawer")));
        ASSERT_TRUE(checkpoints.Step("take the key", steps.FindItem("key", "key")));
        chapter* played = TChapterSteps::Chapter();
        ASSERT_TRUE(checkpoints.Check("hall cleared",
                                      played->GetGlobalState("card_state.card1", "") == str("collected") &&
                                          steps.Gui()->IsItemInInventory("key"),
                                      PlaythroughDescribe(PlaythroughProgress())));

        // The study: its story, the flower's cut-scene watched a while, then skipped.
        ASSERT_TRUE(checkpoints.Step("into the study", steps.GoTo("study", 970, 626)));
        ASSERT_TRUE(checkpoints.Step("read the study story", steps.ReadMessagePanel()));
        ASSERT_TRUE(checkpoints.Step("touch the flower", steps.ClickObject("flower")));
        ASSERT_TRUE(g.TurnUntilTop(kPlaythroughCutScene, 30));
        g.Turns(60);
        ASSERT_TRUE(checkpoints.Check("cut-scene", TGameDriver::TopName() == kPlaythroughCutScene));
        g.Click(TGameDriver::kCutSceneSkipX, TGameDriver::kCutSceneSkipY);
        ASSERT_TRUE(g.TurnUntilTop("ch1", 200));
        g.Turns(5);
        ASSERT_EQ(str("finished"), played->GetGlobalState("comics/inchapter.lua", ""));
        ASSERT_EQ(str("seen"), played->GetGlobalState("study.flower", ""));

        // The key from the bag on the door.
        ASSERT_TRUE(checkpoints.Step("key into the hand", steps.TakeFromBag("key")));
        ASSERT_TRUE(checkpoints.Step("key on the door", steps.ClickObject("door", 30)));
        ASSERT_TRUE(checkpoints.Check("door open", played->GetGlobalState("door.open", "") == str("yes") &&
                                                       !steps.Gui()->IsItemInInventory("key")));

        // The puzzle room: the shelf, the code lock typed, the chest skipped.
        ASSERT_TRUE(checkpoints.Step("back to the hall", steps.GoTo("hall", 220, 620)));
        ASSERT_TRUE(checkpoints.Step("into the puzzle room", steps.GoTo("puzzles", 945, 115)));
        g.Turns(60);
        g.Click(950, 300);  // the supply shelf
        g.Turns(20);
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
        for (int digit : {1, 2, 3, 4}) {
            TPoint const key = lock->GetKeyPlace(digit);
            g.Click(288 + key.x + 36, 144 + key.y + 23);
            g.Turns(3);
        }
        ASSERT_TRUE(g.TurnUntil([] { return TChapterSteps::Puzzle() == nullptr; }, 600));
        ASSERT_TRUE(checkpoints.Check(
            "code lock solved",
            played->GetGlobalState("puzzle.warehouse_code.condition", "") == str("solved")));

        g.Click(445, 210);  // the chest's plaque
        ASSERT_TRUE(g.TurnUntil([] { return TChapterSteps::Puzzle() != nullptr; }, 30));
        auto* chest = TWindow::GetCast<TChestPuzzle>(TChapterSteps::Puzzle());
        ASSERT_NE(nullptr, chest);
        TPuzzle_Skip_Button* skip = chest->GetFrame()->GetSkipButton();
        for (int i = 0; i < 200 && !skip->mCharged; ++i) PlaythroughWait(g, 0.5f);
        ASSERT_TRUE(skip->mCharged);
        g.Click(254 + 636 + 60, 115 + 469 + 24);
        ASSERT_TRUE(g.TurnUntil([] { return TChapterSteps::Puzzle() == nullptr; }, 600));
        ASSERT_TRUE(
            checkpoints.Check("chest skipped", played->GetGlobalState("sundukpuzzle", "") == str("solved")));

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
        // game finished and the main menu back.
        ASSERT_TRUE(
            checkpoints.Step("from the puzzle room to the hall", steps.GoTo("hall", 180 + 40, 590 + 30)));
        ASSERT_TRUE(checkpoints.Step("into the study", steps.GoTo("study", 970, 626)));
        ASSERT_TRUE(checkpoints.Step("through the open door", steps.ClickObject("doorway", 5)));
        ASSERT_TRUE(g.TurnUntilTop("ending", 200));
        g.Click(512, 384);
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
