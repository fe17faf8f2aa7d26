// The sample chapter played headless, the program closed and started again on the same profile:
// the clue card, the struck objects, the bag, the room buttons, the room shown and the door
// opened by the replayed achievement all come back, and the stored save is the golden file
// tests/data/ho/save/sample_chapter.xml (on a mismatch the text stored is written to the test's
// temporary folder as "sample_chapter.actual.xml").
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "clues/card.h"
#include "clues/cardblueelement.h"
#include "clues/carddeck.h"
#include "clues/cardview.h"
#include "clues/cdb_element.h"
#include "clues/cluesystem.h"
#include "core/platform/platform.h"
#include "core/prefs/prefs.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "frontend/settings.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "hud/gui.h"
#include "hud/inventory.h"
#include "hud/roomlist.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/object.h"
#include "scene/scene.h"
#include "scene/scriptedobject.h"
#include "testpaths.h"

namespace {

std::string ChapterSaveTop() {
    TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
    return top ? top->GetName().c_str() : "";
}

bool ChapterSaveUntilTop(TGameDriver& g, std::string const& name) {
    for (int i = 0; i < TGameDriver::kLoadTurns && ChapterSaveTop() != name; ++i) {
        if (!g.Turn()) return false;
    }
    return ChapterSaveTop() == name;
}

gamewindow* ChapterSaveWindow() {
    return dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
}

void ChapterSaveClick(TGameDriver& g, chapter& played, char const* object, int turns) {
    TVec2 const middle = played.GetObjectByName(object)->GetClickZonePos(true);
    g.Click(static_cast<int>(middle.x), static_cast<int>(middle.y));
    g.Turns(turns);
}

// The hall's card: each object it lists, with "*" when found.
std::string ChapterSaveCard(TGui& gui) {
    std::string listed;
    for (auto const& deck : gui.GetClueSystem()->GetDecks()) {
        for (auto const& card : deck->GetCards()) {
            if (card->GetName() != "card1") continue;
            for (auto const& element : card->GetCardView()->GetElements()) {
                auto* line = dynamic_cast<TCardBlueElement*>(element.get());
                if (!line) continue;
                for (auto const& record : line->GetRecords())
                    listed += std::string(record->mName.c_str()) + (record->mFound ? "* " : " ");
            }
            listed += card->IsOpen() ? "open" : "closed";
        }
    }
    return listed;
}

bool ChapterSaveFindable(chapter& played, char const* object) {
    TObject* found = played.GetObjectByName(object);
    return found && found->GetClickZone() && found->GetClickZone()->IsActive();
}

std::string ChapterSaveStored() {
    TPrefs* prefs = TSettings::GetInstance()->mPrefs.get();
    return prefs->GetStr("ch1.save", "", prefs->GetInt("curuser", -1, -1)).c_str();
}

}  // namespace

TEST(ChapterSavePlayTest, SampleProgressComesBackAfterARestart) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(ChapterSaveUntilTop(g, "ch1"));
        gamewindow* window = ChapterSaveWindow();
        ASSERT_NE(nullptr, window);
        chapter& played = *window->GetChapter();
        TGui& gui = *window->GetGui();
        ASSERT_TRUE(DismissHallTutorial(g, window));

        // The card, two of its objects and the key through its pick-up window.
        ChapterSaveClick(g, played, "card1", 100);
        ChapterSaveClick(g, played, "candle", 30);
        ChapterSaveClick(g, played, "book", 30);
        ChapterSaveClick(g, played, "key", 60);
        g.Click(10, 10);
        g.Turns(60);
        ASSERT_TRUE(gui.IsItemInInventory("key"));
        EXPECT_NE("", ChapterSaveStored()) << "the scripts save after each find";

        // The study unlocked and entered (its story told), the key used on its door.
        g.RunCommander("SetRoomButtonActive('study', true); SetGlobalState('story.study', 'told')");
        g.RunCommander("FadeAndSetScene('study')");
        ASSERT_TRUE(g.TurnUntil([&] { return played.GetCurrentScene()->GetName() == str("study"); }, 200));
        g.Turns(60);  // the study fades in
        g.Click(93, 686);
        g.Turns(60);
        g.Click(189, 703);
        g.Turns(3);
        ASSERT_STREQ("key", OverlayCursor::GetInstance()->GetItemInHand().c_str());
        ChapterSaveClick(g, played, "door", 30);
        auto* door = dynamic_cast<TScriptedObject*>(played.GetObjectByName("door"));
        ASSERT_NE(nullptr, door);
        ASSERT_STREQ("open", door->GetCurStateName().c_str());
        // The game's shutdown closes the window, which saves.
    });

    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        std::string const stored = ChapterSaveStored();
        std::ifstream in(VELMORA_TEST_DATA "/ho/save/sample_chapter.xml");
        std::string const golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(golden, stored);
        if (golden != stored) {
            std::string const actual = ::testing::TempDir() + "sample_chapter.actual.xml";
            std::ofstream(actual) << stored;
            ADD_FAILURE() << "the text stored is in " << actual;
        }

        // The menu's play entry with a saved chapter enters it again.
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(ChapterSaveUntilTop(g, "ch1"));
        gamewindow* window = ChapterSaveWindow();
        ASSERT_NE(nullptr, window);
        chapter& played = *window->GetChapter();
        TGui& gui = *window->GetGui();
        g.Turns(5);

        EXPECT_STREQ("study", played.GetCurrentScene()->GetName().c_str());
        EXPECT_EQ(
            "candle* candle2 coin book* spectacles pocket_watch scissors teacup padlock key* lantern open",
            ChapterSaveCard(gui));
        EXPECT_FALSE(ChapterSaveFindable(played, "candle"));
        EXPECT_FALSE(ChapterSaveFindable(played, "book"));
        EXPECT_TRUE(ChapterSaveFindable(played, "candle2"));
        EXPECT_FALSE(ChapterSaveFindable(played, "card1"));
        // The key went into the door: the bag is empty.
        EXPECT_FALSE(gui.IsItemInInventory("key"));
        std::map<str, bool> rooms = gui.GetRoomList()->GetRoomList();
        EXPECT_FALSE(rooms["study"]) << "unlocked";
        // The door's achievement replayed: open again, its open picture shown.
        auto* door = dynamic_cast<TScriptedObject*>(played.GetObjectByName("door"));
        ASSERT_NE(nullptr, door);
        EXPECT_STREQ("open", door->GetCurStateName().c_str());
    });
}
