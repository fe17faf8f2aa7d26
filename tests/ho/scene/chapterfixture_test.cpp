// The chapter over two small fixture rooms, with a HUD in the registry that keeps what it is
// handed and the save system behind a saver that writes down the chapter's calls: what each
// room gives the HUD and in which order, the save restored before the start room is shown, the
// start room found by the level's name when the file names it otherwise, names shared by both
// rooms, and the first tick leaving the room alone.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/telement.h"
#include "base/tlevel.h"
#include "base/wiseguy.h"
#include "clues/cdb_carddeck.h"
#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "hints/hintlevels.h"
#include "hints/shinelevels.h"
#include "ho/support/gamedriver.h"
#include "ho/support/postsink.h"
#include "ho/support/recordingsaver.h"
#include "hud/gui.h"
#include "save/savesystem.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/scene.h"
#include "scene/zoom.h"

namespace {

// The level "start" is the parlour; both rooms have a vase, a lamp picture and a door zone.
char const kParlourRoom[] = R"(<scene name="parlour" text="" icon="">
  <pics>
    <pic name="lamp" layer="1" x="10" y="10"/>
    <pic name="vase_pic" layer="2" x="40" y="40"/>
    <pic name="door_pic" layer="5" x="80" y="80"/>
  </pics>
  <objects>
    <red_objects>
      <red_object name="cardA" list_type="0">
        <gray_object name="vase" list_name="obj_vase"/>
        <green_object name="ring" inv_name="ring" inv_text="obj_ring"/>
        <green_object name="coin" inv_name="coin"/>
      </red_object>
    </red_objects>
    <scripted_objects>
      <scripted_object name="door"><states first="shut"><state name="shut"/></states></scripted_object>
    </scripted_objects>
  </objects>
  <zoomwindows>
    <zoomwindow name="cupboard" x="100" y="100" appear_x="50" appear_y="50"/>
  </zoomwindows>
  <clickzones>
    <clickzone obj_name="cupboard" type="rect" x1="0" y1="0" x2="10" y2="10"/>
    <clickzone obj_name="vase" type="alpha" pic="vase_pic"/>
    <clickzone obj_name="door" type="alpha" pic="door_pic"/>
  </clickzones>
  <hints><hint name="vase" type="butterfly" strategy="pic_center" pic="vase_pic" x="1" y="1">h</hint></hints>
  <shines><shine name="vase" x="1" y="1"/></shines>
</scene>)";

char const kCellarRoom[] = R"(<scene name="cellar">
  <pics>
    <pic name="lamp" layer="1" x="10" y="10"/>
    <pic name="vase_pic" layer="1" x="40" y="40"/>
    <pic name="door_pic" layer="1" x="80" y="80"/>
  </pics>
  <objects>
    <red_objects>
      <red_object name="cardB" list_type="0"><gray_object name="vase" list_name="obj_vase"/></red_object>
    </red_objects>
    <scripted_objects>
      <scripted_object name="door"><states first="shut"><state name="shut"/></states></scripted_object>
    </scripted_objects>
  </objects>
  <clickzones>
    <clickzone obj_name="vase" type="alpha" pic="vase_pic"/>
    <clickzone obj_name="door" type="alpha" pic="door_pic"/>
  </clickzones>
</scene>)";

tLevel Level(char const* name, char const* file, bool open) {
    tLevel level;
    level.mName = name;
    level.mFile = file;
    level.mOpen = open;
    return level;
}

// Notes beside each room's correction how many rooms' clue cards the HUD held by then.
class THudWatchingSaver : public TRecordingSaver {
public:
    THudWatchingSaver(std::vector<std::string>* calls, TGui const* gui, std::unique_ptr<TChapterSaver> inner)
        : TRecordingSaver(calls, std::move(inner)), mCalls(calls), mGui(gui) {}
    void CorrectSceneBeforeSendingToGui(TScene* room) override {
        TRecordingSaver::CorrectSceneBeforeSendingToGui(room);
        mCalls->back() += " with " + std::to_string(mGui->GetClueDecks().size()) + " decks on the HUD";
    }

private:
    std::vector<std::string>* mCalls;
    TGui const* mGui;
};

class ChapterFixtureTest : public ::testing::Test {
protected:
    // The two rooms in memory files, a HUD in the registry, a chapter built on a pushed level.
    // The start level and the second level's file may be changed.
    void Run(std::function<void(chapter&, TGui&, TPostSink&)> const& body, char const* start = "start",
             char const* secondFile = "rooms/fixture_cellar.xml") {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            TFile::AddMemoryFile("rooms/fixture_parlour.xml", const_cast<char*>(kParlourRoom),
                                 static_cast<unsigned>(std::strlen(kParlourRoom)));
            TFile::AddMemoryFile("rooms/fixture_cellar.xml", const_cast<char*>(kCellarRoom),
                                 static_cast<unsigned>(std::strlen(kCellarRoom)));
            auto* view = new TModalWindow;
            view->SetWindowSize(1024, 768);
            TWindowManager::GetInstance()->PushModal(view);
            auto* gui = new TGui;
            TWiseGuy::GetInstance()->mGui = gui;
            {
                TPostSink sink;
                tElement element;
                element.mName = "fx";
                element.mStartLevel = start;
                element.mLevels = {Level("start", "rooms/fixture_parlour.xml", true),
                                   Level("cellar", secondFile, false)};
                chapter played(view);
                saveCalls.clear();
                played.Init(&element, [&](chapter* owner) -> std::unique_ptr<TChapterSaver> {
                    return std::make_unique<THudWatchingSaver>(&saveCalls, gui, TSaveSystem::MakeFor(owner));
                });
                body(played, *gui, sink);
            }
            TWiseGuy::Shutdown();
            delete gui;
            TWindowManager::GetInstance()->PopModal(view->GetIdText());
            g.Turns(2);
        });
    }

    TGameDriver game;
    // What the chapter asked of its save, in order.
    std::vector<std::string> saveCalls;
};

std::vector<std::string> ZoneOrder(TScene const& room) {
    std::vector<std::string> names;
    for (auto const& zone : room.GetClickZones()) names.push_back(zone->GetName().c_str());
    return names;
}

}  // namespace

TEST_F(ChapterFixtureTest, EachRoomHandsTheHudItsPartsThenTheSaveAndTheStartRoom) {
    Run([&](chapter& played, TGui& gui, TPostSink& sink) {
        ASSERT_EQ(2u, played.GetScenes().size());
        // Room buttons in level order, locked where the level is not open.
        ASSERT_EQ(2u, gui.GetRoomButtons().size());
        EXPECT_STREQ("parlour", gui.GetRoomButtons().front().room.c_str());
        EXPECT_FALSE(gui.GetRoomButtons().front().locked);
        EXPECT_STREQ("cellar", gui.GetRoomButtons().back().room.c_str());
        EXPECT_TRUE(gui.GetRoomButtons().back().locked);
        // One deck, hint and shine tree per room, in the same order.
        ASSERT_EQ(2u, gui.GetClueDecks().size());
        EXPECT_STREQ("cardA", gui.GetClueDecks().front()->mCards.front()->mName.c_str());
        EXPECT_STREQ("cardB", gui.GetClueDecks().back()->mCards.front()->mName.c_str());
        ASSERT_EQ(2u, gui.GetHintLists().size());
        EXPECT_STREQ("parlour", gui.GetHintLists().front()->mName.c_str());
        ASSERT_EQ(2u, gui.GetShineLists().size());
        EXPECT_STREQ("cellar", gui.GetShineLists().back()->mName.c_str());
        // One inventory item per green object; an untranslated text keeps its label's mark.
        std::vector<std::string> items;
        for (TGui::TInventoryItem const* item : gui.GetInventoryItems()) {
            items.push_back(std::string(item->name.c_str()) + ":" + item->object.c_str());
        }
        EXPECT_EQ((std::vector<std::string>{"ring:ring", "coin:coin"}), items);

        // The zones of each room sorted: alpha zones by falling layer, then rectangles.
        EXPECT_EQ((std::vector<std::string>{"door", "vase", "cupboard"}),
                  ZoneOrder(*played.GetScenes().front()));

        // Each room corrected by the save before the HUD saw it; then scripts and one load.
        EXPECT_EQ(
            (std::vector<std::string>{"CorrectScene with 0 decks on the HUD",
                                      "CorrectScene with 1 decks on the HUD", "RegisterScripts", "Load"}),
            saveCalls);

        // The level "start" names the file's "parlour": it is the room shown.
        EXPECT_STREQ("parlour", played.GetLocation().c_str());
        EXPECT_EQ(played.GetScene("parlour"), played.GetCurrentScene());
        EXPECT_EQ((std::vector<std::string>{"Action/Gui/SetActiveRoom(parlour,,)",
                                            "Action/Chapter/SetGlobalState(player.location,parlour,)"}),
                  sink.Collect());
    });
}

TEST_F(ChapterFixtureTest, SharedNamesAndTheSceneSwitch) {
    Run([&](chapter& played, TGui&, TPostSink& sink) {
        sink.Collect();
        TScene* parlour = played.GetScene("parlour");
        TScene* cellar = played.GetScene("cellar");

        // The vase of the room on screen first.
        EXPECT_EQ(parlour->GetObjectByName("vase"), played.GetObjectByName("vase"));
        played.SetScene("nosuch");
        EXPECT_TRUE(sink.Collect().empty());
        EXPECT_EQ(parlour, played.GetCurrentScene());
        played.SetScene("cellar");
        EXPECT_EQ((std::vector<std::string>{"Action/Gui/SetActiveRoom(cellar,,)",
                                            "Action/Chapter/SetGlobalState(player.location,cellar,)"}),
                  sink.Collect());
        EXPECT_EQ(cellar->GetObjectByName("vase"), played.GetObjectByName("vase"));

        // Zones of that name in every room; a picture in the first room that has it.
        played.SetClickZone("door", false);
        for (TScene* room : {parlour, cellar}) {
            for (auto const& zone : room->GetClickZones()) {
                if (zone->GetName() == "door") {
                    EXPECT_FALSE(zone->IsActive());
                }
            }
        }
        parlour->GetPic("lamp")->mVisible = false;
        cellar->GetPic("lamp")->mVisible = false;
        played.ShowPic("lamp");
        EXPECT_TRUE(parlour->GetPic("lamp")->mVisible);
        EXPECT_FALSE(cellar->GetPic("lamp")->mVisible);

        // Global states fall back to the default until set.
        EXPECT_STREQ("none", played.GetGlobalState("door.open", "none").c_str());
        played.SetGlobalState("door.open", "1");
        EXPECT_STREQ("1", played.GetGlobalState("door.open", "none").c_str());
    });
}

TEST_F(ChapterFixtureTest, TheFirstTickLeavesTheRoomAlone) {
    Run([&](chapter& played, TGui&, TPostSink&) {
        TZoom* cupboard = played.GetZoomByName("cupboard");
        ASSERT_NE(nullptr, cupboard);
        played.SetZoom("cupboard", true);
        ASSERT_TRUE(cupboard->IsStartOpening());
        played.Update(0.1f);
        EXPECT_TRUE(cupboard->IsStartOpening());
        played.Update(0.1f);
        EXPECT_FALSE(cupboard->IsStartOpening());
        EXPECT_TRUE(cupboard->IsOpening() || cupboard->IsOpen());
    });
}

// A start that names none of the rooms is logged and the first room is shown, not a dead screen;
// two rooms of one name are logged too (the second is never found by its name).
TEST_F(ChapterFixtureTest, AStartNamingNoRoomShowsTheFirstAndTwoRoomsOfOneNameAreLogged) {
    game.ClearLog();
    Run(
        [&](chapter& played, TGui&, TPostSink&) {
            EXPECT_EQ(played.GetScene("parlour"), played.GetCurrentScene());
            EXPECT_STREQ("parlour", played.GetLocation().c_str());
        },
        "hal");
    EXPECT_NE(std::string::npos,
              game.Log().find("Chapter \"fx\": the start room \"hal\" is none of its rooms; the first one, "
                              "\"parlour\", is shown"))
        << game.Log();

    game.ClearLog();
    Run([&](chapter& played, TGui&, TPostSink&) { EXPECT_EQ(2u, played.GetScenes().size()); }, "start",
        "rooms/fixture_parlour.xml");
    EXPECT_NE(std::string::npos,
              game.Log().find("Chapter \"fx\": two rooms are named \"parlour\" (the second in "
                              "rooms/fixture_parlour.xml)"))
        << game.Log();
    EXPECT_EQ(std::string::npos, game.Log().find("start room")) << game.Log();
}
