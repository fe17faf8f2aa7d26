// The sample chapter walked through headless, step by step, as a player would: "NewGame()" and
// its loading screen, the hall's card and candle, the drawer's close-up and its coin, the card's
// other finds, the key and the lantern into the bag, the study's exit (hidden until the card is
// collected), the door opened with the key, the cursor's penalty, the box opening
// the cube; then a close request with the cube still up (every level popped, the chapter saved
// once, the game's parts let go in order, status 0); and the game started again, where the
// menu's play entry continues in the same room with the same progress. Each step names itself
// when it fails and leaves the frame it read back as "<step>.png" in the test's output folder
// (output/ChapterWalkTest/ beside the test program).
//
// The walk checks what the rooms own (global states, rooms, close-ups and objects, the bag's
// contents, the scripts run, the windows up, the saves), not how the HUD draws them, and it runs
// in the sanitizer suite as well: it draws few frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "clues/card.h"
#include "clues/cardblueelement.h"
#include "clues/carddeck.h"
#include "clues/cardview.h"
#include "clues/cdb_element.h"
#include "clues/cluesystem.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "frontend/loadingscreen.h"
#include "game/gamemanager.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "ho/support/savewritelog.h"
#include "hud/gui.h"
#include "hud/inventory.h"
#include "hud/pickupwindow.h"
#include "hud/roomlist.h"
#include "puzzles/cube/cubepuzzle.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/object.h"
#include "scene/scene.h"
#include "scene/scriptedobject.h"
#include "scene/zoom.h"
#include "ui/puzzle_button.h"

namespace {

// Runs the walk's steps in order. A step that fails names itself, writes the frame last
// presented to "<number>-<step>.png" in the output folder, and ends the walk.
class TChapterWalkSteps {
public:
    explicit TChapterWalkSteps(TGameDriver& game) : mGame(game) {}

    bool Step(std::string const& name, std::function<void()> const& body) {
        ++mNumber;
        if (::testing::Test::HasFailure()) return false;
        {
            SCOPED_TRACE("walk step " + std::to_string(mNumber) + ", " + name);
            body();
        }
        if (!::testing::Test::HasFailure()) return true;
        std::string file = std::to_string(mNumber) + "-" + name + ".png";
        std::replace(file.begin(), file.end(), ' ', '_');
        std::filesystem::path const folder = OutputFolder();
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        std::string const path = (folder / file).string();
        if (mGame.WriteFramePng(path)) {
            ADD_FAILURE() << "walk step \"" << name << "\" failed; its frame is " << path;
        } else {
            ADD_FAILURE() << "walk step \"" << name << "\" failed; no frame could be written to " << path;
        }
        return false;
    }

    // output/ChapterWalkTest/ beside the test program.
    static std::filesystem::path OutputFolder() {
        std::error_code error;
        std::filesystem::path const program = std::filesystem::read_symlink("/proc/self/exe", error);
        std::filesystem::path const base =
            error ? std::filesystem::temp_directory_path() : program.parent_path();
        return base / "output" / "ChapterWalkTest";
    }

private:
    TGameDriver& mGame;
    int mNumber = 0;
};

gamewindow* ChapterWalkWindow() {
    return dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
}

// The middle of an object's click zone: on the screen for a room's zone, in its window for a close-up's.
TPoint ChapterWalkMiddle(chapter& played, char const* object) {
    TObject* found = played.GetObjectByName(object);
    TVec2 const middle = found ? found->GetClickZonePos(true) : TVec2(-100.0f, -100.0f);
    return TPoint(static_cast<int>(middle.x), static_cast<int>(middle.y));
}

void ChapterWalkClick(TGameDriver& g, TPoint const& at) {
    g.Click(at.x, at.y);
}

// Whether the card's entry for the object is struck off.
bool ChapterWalkStruck(TGui& gui, char const* cardName, char const* object) {
    for (auto const& deck : gui.GetClueSystem()->GetDecks()) {
        for (auto const& card : deck->GetCards()) {
            if (card->GetName() != cardName) continue;
            for (auto const& element : card->GetCardView()->GetElements()) {
                auto* line = dynamic_cast<TCardBlueElement*>(element.get());
                if (!line) continue;
                for (auto const& record : line->GetRecords())
                    if (record->mName == object) return record->mFound;
            }
        }
    }
    return false;
}

TCard* ChapterWalkCard(TGui& gui, char const* cardName) {
    for (auto const& deck : gui.GetClueSystem()->GetDecks())
        for (auto const& card : deck->GetCards())
            if (card->GetName() == cardName) return card.get();
    return nullptr;
}

bool ChapterWalkFindable(chapter& played, char const* object) {
    TObject* found = played.GetObjectByName(object);
    return found && found->GetClickZone() && found->GetClickZone()->IsActive();
}

std::string ChapterWalkState(chapter& played, char const* name) {
    return played.GetGlobalState(name, "").c_str();
}

std::string ChapterWalkObjectState(chapter& played, char const* name) {
    auto* object = dynamic_cast<TScriptedObject*>(played.GetObjectByName(name));
    return object ? object->GetCurStateName().c_str() : "(none)";
}

std::string ChapterWalkRoom(chapter& played) {
    return played.GetCurrentScene() ? played.GetCurrentScene()->GetName().c_str() : "";
}

bool ChapterWalkLogged(TGameDriver& g, std::string const& text) {
    return g.Log().find(text) != std::string::npos;
}

// The room buttons the HUD holds locked.
bool ChapterWalkRoomLocked(TGui& gui, char const* room) {
    std::map<str, bool> const rooms = gui.GetRoomList()->GetRoomList();
    auto const found = rooms.find(room);
    return found == rooms.end() || found->second;
}

}  // namespace

TEST(ChapterWalkTest, HallToStudyToCubeThenClosedAndContinued) {
    TGameDriver game;
    game.Configure("verbosedebug", "1");
    // Installed as the close is asked for; it notes the writes of the game's way out.
    TSaveWriteLog saves("ch1");
    bool closed = false;

    game.RunGame([&](TGameDriver& g) {
        g.HoldFrames(true);
        TChapterWalkSteps walk(g);
        gamewindow* window = nullptr;
        chapter* played = nullptr;
        TGui* gui = nullptr;
        OverlayCursor* cursor = nullptr;

        if (!walk.Step("new game", [&] {
                ASSERT_TRUE(g.TurnUntilMainMenu());
                g.RunLua("NewGame()");
                // The opening movie and cut-scene come first; a player skips them.
                ASSERT_TRUE(g.PassOpening());
                ASSERT_TRUE(g.TurnUntilTop("Loading Modal", 20));
                TModalWindow* level = TWindowManager::GetInstance()->GetTopModalWindow();
                ASSERT_FALSE(level->GetChildren().empty());
                auto* loading = TWindow::GetCast<TLoadingScreen>(level->GetChildren().front());
                ASSERT_NE(nullptr, loading);
                ResGroup* group = TResourceManager::GetInstance()->GetResGroup("ch1");
                ASSERT_NE(nullptr, group);
                std::list<ResGroup*> const& queue = loading->GetQueue();
                EXPECT_NE(queue.end(), std::find(queue.begin(), queue.end(), group));
                // One asset a tick.
                ASSERT_TRUE(g.WaitTurn());
                int const loaded = loading->GetLoadedCount();
                ASSERT_TRUE(g.WaitTurn());
                EXPECT_EQ(loaded + 1, loading->GetLoadedCount());
                ASSERT_TRUE(g.TurnUntilTop("ch1"));
                EXPECT_TRUE(group->mLoaded);
                window = ChapterWalkWindow();
                ASSERT_NE(nullptr, window);
                played = window->GetChapter();
                gui = window->GetGui();
                cursor = OverlayCursor::GetInstance();
                ASSERT_TRUE(played && gui && cursor);
                EXPECT_EQ("hall", ChapterWalkRoom(*played));
                // The room's first tick publishes where the player is.
                EXPECT_TRUE(
                    g.TurnUntil([&] { return ChapterWalkState(*played, "player.location") == "hall"; }, 3));
                ASSERT_TRUE(DismissHallTutorial(g, window));
            }))
            return;

        TPoint candle;
        uint32_t withCandle = 0;
        if (!walk.Step("card before candle", [&] {
                candle = ChapterWalkMiddle(*played, "candle");
                g.DrawFrame();
                withCandle = g.Pixel(candle.x, candle.y);
                // The candle's body (240, 232, 210) in the middle of its picture.
                ASSERT_EQ(0xF0E8D2u, withCandle);
                cursor->mMissCount = 0;
                g.ClearLog();
                ChapterWalkClick(g, candle);
                g.Turns(3);
                EXPECT_EQ(1, cursor->mMissCount);
                EXPECT_FALSE(ChapterWalkLogged(g, "GrObjectPickUp")) << g.Log();
                EXPECT_TRUE(ChapterWalkFindable(*played, "candle"));

                ChapterWalkClick(g, ChapterWalkMiddle(*played, "card1"));
                g.Turns(3);
                EXPECT_TRUE(ChapterWalkLogged(g, "RedObjectPickUp(\"card1\"")) << g.Log();
                EXPECT_EQ(0, cursor->mMissCount);
                TCard* card = ChapterWalkCard(*gui, "card1");
                ASSERT_NE(nullptr, card);
                ASSERT_TRUE(g.TurnUntil([card] { return card->IsOpen(); }, 200));
                EXPECT_STREQ("card1", gui->GetActiveClue().c_str());
            }))
            return;

        if (!walk.Step("candle", [&] {
                ChapterWalkClick(g, candle);
                ASSERT_TRUE(g.TurnUntil([&] { return ChapterWalkStruck(*gui, "card1", "candle"); }, 30));
                EXPECT_TRUE(ChapterWalkLogged(g, "GrObjectPickUp(\"card1\",\"candle\"")) << g.Log();
                EXPECT_FALSE(ChapterWalkFindable(*played, "candle"));
                g.DrawFrame();
                EXPECT_NE(withCandle, g.Pixel(candle.x, candle.y)) << "the candle is still drawn";
            }))
            return;

        if (!walk.Step("drawer and coin", [&] {
                TZoom* drawer = played->GetZoomByName("drawer");
                ASSERT_NE(nullptr, drawer);
                // The cabinet's zone, (500, 430)-(620, 510) in the hall's file: the magnifier
                // over it, a click opens the drawer.
                g.MoveMouse(560, 470);
                g.Turns(2);
                EXPECT_STREQ("cur_magnify", cursor->GetCursorName().c_str());
                g.Click(560, 470);
                ASSERT_TRUE(
                    g.TurnUntil([&] { return ChapterWalkState(*played, "zoom.drawer") == "open"; }, 10));
                // It grows for half a second; then the coin inside is there to be found.
                g.Turns(50);
                EXPECT_FALSE(drawer->IsOpening());
                EXPECT_FLOAT_EQ(1.0f, drawer->GetScale());
                // The coin's zone lies in the close-up's own frame.
                TPoint const coin = ChapterWalkMiddle(*played, "coin");
                g.Click(coin.x + static_cast<int>(drawer->GetPosition().x),
                        coin.y + static_cast<int>(drawer->GetPosition().y));
                ASSERT_TRUE(g.TurnUntil([&] { return ChapterWalkStruck(*gui, "card1", "coin"); }, 30));
                EXPECT_FALSE(ChapterWalkFindable(*played, "coin"));
                // The close button in the window's border.
                TPuzzle_Button const& close = *drawer->GetCloseButton();
                TVec2 const border = drawer->GetPosition() + TZoom::kBorderOffset;
                g.Click(static_cast<int>(border.x) + close.mX + close.mRect[0] + close.mRect[2] / 2,
                        static_cast<int>(border.y) + close.mY + close.mRect[1] + close.mRect[3] / 2);
                ASSERT_TRUE(
                    g.TurnUntil([&] { return ChapterWalkState(*played, "zoom.drawer") == "close"; }, 100));
                EXPECT_FALSE(drawer->IsOpen());
            }))
            return;

        if (!walk.Step("key and the study's exit", [&] {
                ChapterWalkClick(g, ChapterWalkMiddle(*played, "candle2"));
                g.Turns(30);
                ChapterWalkClick(g, ChapterWalkMiddle(*played, "book"));
                ASSERT_TRUE(g.TurnUntil([&] { return ChapterWalkStruck(*gui, "card1", "book"); }, 30));
                ASSERT_TRUE(ChapterWalkStruck(*gui, "card1", "candle2"));
                // The card's other finds among the hall's clutter.
                for (char const* object : {"spectacles", "pocket_watch", "scissors", "teacup", "padlock"}) {
                    SCOPED_TRACE(object);
                    ChapterWalkClick(g, ChapterWalkMiddle(*played, object));
                    ASSERT_TRUE(g.TurnUntil([&] { return ChapterWalkStruck(*gui, "card1", object); }, 30));
                }

                // The exit is hidden and leads nowhere while the card is not collected.
                TPoint const exit = ChapterWalkMiddle(*played, "exit_study");
                ChapterWalkClick(g, exit);
                g.Turns(5);
                EXPECT_EQ("hall", ChapterWalkRoom(*played));
                EXPECT_TRUE(ChapterWalkRoomLocked(*gui, "study"));

                // The key and the lantern: each one's pick-up window, closed by a press outside its
                // panel, puts it in the bag.
                TTaskManager* tasks = window->GetTaskManager();
                auto pickUp = [tasks]() -> TPickUpWindow* {
                    std::vector<TIDTask*> const found = tasks->FindTasks("PickUpWindow");
                    return found.empty() ? nullptr : dynamic_cast<TPickUpWindow*>(found.front());
                };
                for (char const* item : {"key", "lantern"}) {
                    SCOPED_TRACE(item);
                    ChapterWalkClick(g, ChapterWalkMiddle(*played, item));
                    ASSERT_TRUE(g.TurnUntil([&] { return pickUp() && pickUp()->IsWaiting(); }, 100));
                    EXPECT_FALSE(gui->IsItemInInventory(item));
                    g.Click(10, 10);
                    ASSERT_TRUE(g.TurnUntil([&] { return gui->IsItemInInventory(item); }, 100));
                    EXPECT_TRUE(ChapterWalkStruck(*gui, "card1", item));
                    ASSERT_TRUE(g.TurnUntil([&] { return !pickUp(); }, 100));
                }

                // The card collected; the trigger opens the study on the next tick.
                ASSERT_TRUE(g.TurnUntil(
                    [&] { return ChapterWalkState(*played, "card_state.card1") == "collected"; }, 200));
                g.Turn();
                EXPECT_FALSE(ChapterWalkRoomLocked(*gui, "study"));

                g.RunCommander("SetGlobalState('story.study', 'told')");
                ChapterWalkClick(g, exit);
                ASSERT_TRUE(g.TurnUntil([&] { return ChapterWalkRoom(*played) == "study"; }, 100));
                EXPECT_EQ("study", ChapterWalkState(*played, "player.location"));
            }))
            return;

        if (!walk.Step("door opened with the key", [&] {
                TInventory* bag = gui->GetInventory();
                ASSERT_NE(nullptr, bag);
                TPoint const door = ChapterWalkMiddle(*played, "door");
                g.DrawFrame();
                uint32_t const closedDoor = g.Pixel(door.x, door.y);
                EXPECT_EQ("closed", ChapterWalkObjectState(*played, "door"));
                // The bag opens; the key goes into the hand and onto the door.
                g.Click(93, 686);
                ASSERT_TRUE(g.TurnUntil([&] { return bag->IsOpen(); }, 60));
                g.Turns(40);
                g.Click(189, 703);
                ASSERT_TRUE(g.TurnUntil([&] { return cursor->GetItemInHand() == str("key"); }, 10));
                ChapterWalkClick(g, door);
                ASSERT_TRUE(
                    g.TurnUntil([&] { return ChapterWalkObjectState(*played, "door") == "open"; }, 10));
                EXPECT_EQ("yes", ChapterWalkState(*played, "door.open"));
                EXPECT_FALSE(gui->IsItemInInventory("key"));
                EXPECT_STREQ("", cursor->GetItemInHand().c_str());
                g.DrawFrame();
                EXPECT_NE(closedDoor, g.Pixel(door.x, door.y)) << "the open door is drawn";
            }))
            return;

        if (!walk.Step("penalty", [&] {
                // A bare stretch of the study's wall.
                TPoint const wall(560, 150);
                cursor->mMissCount = 0;
                for (int i = 1; i <= 8; ++i) {
                    ChapterWalkClick(g, wall);
                    g.Turns(3);
                    ASSERT_EQ(i, cursor->mMissCount) << "click " << i;
                }
                EXPECT_FALSE(cursor->mInverted);
                ChapterWalkClick(g, wall);
                g.Turns(3);
                EXPECT_TRUE(cursor->mInverted);
                EXPECT_EQ(0, cursor->mMissCount);
                ChapterWalkClick(g, wall);
                g.Turns(3);
                EXPECT_EQ(0, cursor->mMissCount) << "a click during the penalty counts";
                // The penalty runs out on the first move after its four seconds.
                TGameDriver::Advance(4000);
                g.MoveMouse(500, 300);
                g.Turns(2);
                EXPECT_FALSE(cursor->mInverted);
            }))
            return;

        if (!walk.Step("box opens the cube", [&] {
                gamescreen* screen = window->GetGameScreen();
                g.DrawFrame();
                uint32_t const roomPixel = g.Pixel(1010, 650);
                ChapterWalkClick(g, ChapterWalkMiddle(*played, "box"));
                g.Turns(3);
                EXPECT_FALSE(screen->IsActive());
                ASSERT_FALSE(screen->GetChildren().empty());
                TWindow* underlay = screen->GetChildren().front();
                ASSERT_EQ(1u, underlay->GetChildren().size());
                auto* cube = TWindow::GetCast<TCubePuzzle>(underlay->GetChildren().front());
                ASSERT_NE(nullptr, cube);
                ASSERT_TRUE(g.TurnUntil([cube] { return cube->IsOpen(); }, 100));
                g.DrawFrame();
                EXPECT_NE(roomPixel, g.Pixel(1010, 650)) << "the underlay covers the room";
                // The room takes no clicks: its exit stays shut.
                ChapterWalkClick(g, ChapterWalkMiddle(*played, "exit_hall"));
                g.Turns(5);
                EXPECT_EQ("study", ChapterWalkRoom(*played));
                EXPECT_TRUE(cube->IsOpen());
            }))
            return;

        walk.Step("close request", [&] {
            saves.Install();
            g.ClearLog();
            g.RequestClose();
            EXPECT_FALSE(g.Turn()) << "the loop goes on after a close request";
            closed = true;
        });
        // The game's shutdown follows.
    });

    ASSERT_TRUE(closed);
    {
        SCOPED_TRACE("walk step, shutdown");
        EXPECT_EQ(0, game.ExitStatus());
        EXPECT_EQ(1, saves.Saves()) << "saved once on the way out";
        EXPECT_EQ(0, saves.Clears());
        std::vector<std::string> const steps = {
            "stop flags",      "modal levels",     "windows",          "particle task",
            "object registry", "resource manager", "sound system",     "ambience",
            "settings",        "cursor overlay",   "script commander", "game manager",
        };
        size_t at = 0;
        for (std::string const& step : steps) {
            size_t const found = game.Log().find("Game shutdown: " + step, at);
            ASSERT_NE(std::string::npos, found) << "\"" << step << "\" missing or out of order\n"
                                                << game.Log();
            at = found;
        }
    }

    game.RunGame([](TGameDriver& g) {
        g.HoldFrames(true);
        TChapterWalkSteps walk(g);
        walk.Step("continued", [&] {
            ASSERT_TRUE(g.TurnUntilMainMenu());
            // The play entry: the chapter left during play goes on where it was saved.
            ASSERT_TRUE(g.PlayFromMainMenu());
            ASSERT_TRUE(g.TurnUntilTop("ch1"));
            gamewindow* window = ChapterWalkWindow();
            ASSERT_NE(nullptr, window);
            chapter& played = *window->GetChapter();
            TGui& gui = *window->GetGui();
            g.Turns(3);
            EXPECT_EQ("study", ChapterWalkRoom(played));
            EXPECT_EQ("study", ChapterWalkState(played, "player.location"));
            EXPECT_EQ("collected", ChapterWalkState(played, "card_state.card1"));
            for (char const* found : {"candle", "candle2", "coin", "book", "key", "lantern", "padlock"}) {
                EXPECT_FALSE(ChapterWalkFindable(played, found)) << found;
            }
            EXPECT_FALSE(gui.IsItemInInventory("key")) << "the key went into the door";
            EXPECT_FALSE(ChapterWalkRoomLocked(gui, "study"));
            EXPECT_EQ("open", ChapterWalkObjectState(played, "door"));
            EXPECT_EQ("yes", ChapterWalkState(played, "door.open"));
        });
    });
}
