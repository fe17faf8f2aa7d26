// The sample chapter's rooms read from their files with the chapter's resource group loaded,
// drawn headless: the pictures show where the files place them, and the hall carries its
// zones, its drawer and the trigger that opens the study.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "ho/support/gamedriver.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/globalstates.h"
#include "scene/grayobject.h"
#include "scene/greenobject.h"
#include "scene/object.h"
#include "scene/redobject.h"
#include "scene/savedinfo.h"
#include "scene/scene.h"
#include "scene/scenexmlreader.h"
#include "scene/scriptedobject.h"
#include "scene/trigger.h"
#include "scene/zoom.h"

namespace {

// A full-screen window that draws one room.
class TSampleRoomView : public TModalWindow {
public:
    void Draw() override {
        TBegin2d block;
        if (room) room->Draw();
    }
    TScene* room = nullptr;
};

// Reads the room file into a room drawn by a pushed window, runs body, and takes it all down.
// The room's pictures come from the chapter's resource groups.
void WithSampleRoom(char const* file,
                    std::function<void(TGameDriver&, TScene&, chapter&, TSampleRoomView&)> body,
                    std::vector<char const*> const& groups = {"ch1"}) {
    TGameDriver game;
    game.RunEngine([&](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        for (char const* name : groups) {
            ResGroup* group = TResourceManager::GetInstance()->GetResGroup(name);
            ASSERT_NE(nullptr, group) << name;
            group->mAssets.mAutoLoad = true;
            group->mLoaded = true;
        }
        auto* view = new TSampleRoomView;
        view->SetWindowPos(0, 0);
        view->SetWindowSize(1024, 768);
        TWindowManager::GetInstance()->PushModal(view);
        {
            chapter played(nullptr);
            TScene room(view);
            TSceneXmlreader reader(file, &room, &played);
            view->room = &room;
            body(g, room, played, *view);
            view->room = nullptr;
        }
        TWindowManager::GetInstance()->PopModal(view->GetIdText());
        g.Turns(2);
        TResourceManager::Shutdown();
    });
}

// The pixel with the picture shown, and again with it hidden.
std::pair<uint32_t, uint32_t> ShownAndHidden(TGameDriver& g, TScene& room, char const* pic, int x, int y) {
    g.DrawWithoutTurn();
    uint32_t shown = g.Pixel(x, y);
    room.HidePic(pic);
    g.DrawWithoutTurn();
    uint32_t hidden = g.Pixel(x, y);
    room.ShowPic(pic);
    return {shown, hidden};
}

}  // namespace

TEST(SampleRoomsRead, HallIsBuiltAndDrawn) {
    WithSampleRoom("rooms/hall.xml", [](TGameDriver& g, TScene& room, chapter& played, TSampleRoomView&) {
        EXPECT_STREQ("hall", room.GetName().c_str());
        EXPECT_STREQ("Hall", room.GetText().c_str());
        ASSERT_TRUE(room.GetBackdrop()->mTexture);

        auto* card = dynamic_cast<TRedObject*>(room.GetObjectByName("card1"));
        ASSERT_NE(nullptr, card);
        EXPECT_EQ(11u, card->mGrayNames.size() + card->mGreenNames.size());
        auto* key = dynamic_cast<TGreenObject*>(room.GetObjectByName("key"));
        ASSERT_NE(nullptr, key);
        EXPECT_STREQ("Key", key->mInventoryText.c_str());
        EXPECT_TRUE(dynamic_cast<TScriptedObject*>(room.GetObjectByName("exit_study")));

        // Its objects', the drawer's, the painting's, the study arrow's and door's, the puzzle
        // room door's and the cellar hatch's.
        EXPECT_EQ(17u, room.GetClickZones().size());
        EXPECT_TRUE(dynamic_cast<TScriptedObject*>(room.GetObjectByName("door_puzzles")));
        TZoom* drawer = room.GetZoomByName("drawer");
        ASSERT_NE(nullptr, drawer);
        ASSERT_NE(nullptr, drawer->GetClickZone());
        EXPECT_FALSE(drawer->GetClickZone()->IsAlphaHit());
        ASSERT_EQ(1u, drawer->GetClickZones().size());
        EXPECT_EQ(drawer->GetClickZones().front().get(), room.GetObjectByName("coin")->GetClickZone());
        EXPECT_EQ(3u, room.GetHintItems().size());
        EXPECT_EQ(3u, room.GetShineItems().size());

        ASSERT_EQ(4u, played.GetGlobalStates()->GetTriggerCount());
        EXPECT_STREQ("open_study", played.GetGlobalStates()->GetTrigger(0)->GetName().c_str());
        EXPECT_STREQ("hall_tutorial", played.GetGlobalStates()->GetTrigger(1)->GetName().c_str());
        EXPECT_STREQ("light_lantern", played.GetGlobalStates()->GetTrigger(2)->GetName().c_str());
        EXPECT_STREQ("hall_sounds", played.GetGlobalStates()->GetTrigger(3)->GetName().c_str());
        // The way to the study shows once the card is collected.
        EXPECT_FALSE(room.GetPic("arrow_study")->mVisible);

        // The candle's and the card's pictures cover the backdrop where they stand.
        auto candle = ShownAndHidden(g, room, "candle_pic", 320, 435);
        EXPECT_NE(candle.first, candle.second);
        auto cardPixels = ShownAndHidden(g, room, "card1_pic", 242, 599);
        EXPECT_NE(cardPixels.first, cardPixels.second);
    });
}

TEST(SampleRoomsRead, StudyIsBuiltAndDrawn) {
    WithSampleRoom("rooms/study.xml", [](TGameDriver& g, TScene& room, chapter&, TSampleRoomView&) {
        EXPECT_STREQ("study", room.GetName().c_str());
        auto* door = dynamic_cast<TScriptedObject*>(room.GetObjectByName("door"));
        ASSERT_NE(nullptr, door);
        EXPECT_EQ(2u, door->GetStateCount());
        EXPECT_TRUE(room.GetObjectByName("box"));
        // Its silhouette card lists eight finds and the matches for the bag.
        auto* card = dynamic_cast<TRedObject*>(room.GetObjectByName("card2"));
        ASSERT_NE(nullptr, card);
        EXPECT_EQ(1, card->mListType);
        EXPECT_EQ((std::list<str>{"globe", "quill", "magnifier", "inkwell", "hourglass", "spyglass", "bell",
                                  "anchor"}),
                  card->mGrayNames);
        EXPECT_EQ((std::list<str>{"matches"}), card->mGreenNames);
        // Its part-picture card lists the pieces of three pictures, each piece with its group.
        auto* parts = dynamic_cast<TRedObject*>(room.GetObjectByName("card3"));
        ASSERT_NE(nullptr, parts);
        EXPECT_EQ(2, parts->mListType);
        EXPECT_EQ(8u, parts->mGrayNames.size());
        EXPECT_EQ(25u, room.GetClickZones().size());
        ASSERT_TRUE(room.GetSavedInfo());
        EXPECT_EQ(1u, room.GetSavedInfo()->mAchievements.size());

        auto doorPixels = ShownAndHidden(g, room, "door_closed_pic", 505, 365);
        EXPECT_NE(doorPixels.first, doorPixels.second);
    });
}

// Every clue card of the chapter lists 8 to 12 finds, and the chapter holds at least 24.
TEST(SampleRoomsRead, EveryCardListsEightToTwelveFinds) {
    size_t total = 0;
    for (char const* file : {"rooms/hall.xml", "rooms/study.xml", "rooms/puzzles.xml", "rooms/cellar.xml"}) {
        WithSampleRoom(file,
                       [&](TGameDriver&, TScene& room, chapter&, TSampleRoomView&) {
                           for (auto const& object : room.GetObjects()) {
                               auto* card = dynamic_cast<TRedObject*>(object.get());
                               if (!card) continue;
                               size_t const finds = card->mGrayNames.size() + card->mGreenNames.size();
                               EXPECT_LE(8u, finds) << file << " " << card->GetName().c_str();
                               EXPECT_GE(12u, finds) << file << " " << card->GetName().c_str();
                               total += finds;
                           }
                       },
                       {"ch1", "mishki", "bg3"});
    }
    EXPECT_LE(24u, total);
}

// Every find a clue card lists has a solid part a player hits at the first try: a square of at
// least 10 x 10 pixels where its click zone answers (alpha at the hit threshold), the way a thin
// tool drawn a few pixels wide has not.
TEST(SampleRoomsRead, EveryFindHasASolidSquareOfTenPixels) {
    int const kSide = 10;
    size_t checked = 0;
    for (char const* file : {"rooms/hall.xml", "rooms/study.xml", "rooms/puzzles.xml", "rooms/bg3.xml",
                             "rooms/bg4.xml", "rooms/cellar.xml"}) {
        WithSampleRoom(file,
                       [&](TGameDriver&, TScene& room, chapter&, TSampleRoomView&) {
                           for (auto const& object : room.GetObjects()) {
                               auto* card = dynamic_cast<TRedObject*>(object.get());
                               if (!card) continue;
                               std::list<str> finds = card->mGrayNames;
                               finds.insert(finds.end(), card->mGreenNames.begin(), card->mGreenNames.end());
                               for (str const& name : finds) {
                                   TObject* find = room.GetObjectByName(name);
                                   TClickZone* zone = find ? find->GetClickZone() : nullptr;
                                   // A find the shelf hands over has no zone; a rectangle is solid all over.
                                   if (!zone || !zone->IsAlphaHit() || !zone->GetSprite()) continue;
                                   zone->SetVisible(true);
                                   TRect const r = zone->GetSprite()->GetRect(
                                       TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1);
                                   // The side of the largest square of hits ending at each pixel, row by row.
                                   std::vector<int> above(static_cast<size_t>(r.right - r.left + 1), 0);
                                   int largest = 0;
                                   for (int y = r.top; y < r.bottom; ++y) {
                                       std::vector<int> row(above.size(), 0);
                                       for (int x = r.left; x < r.right; ++x) {
                                           if (!zone->HitTest(TPoint(x, y))) continue;
                                           size_t const i = static_cast<size_t>(x - r.left) + 1;
                                           row[i] = 1 + std::min({above[i], row[i - 1], above[i - 1]});
                                           largest = std::max(largest, row[i]);
                                       }
                                       above = row;
                                   }
                                   EXPECT_LE(kSide, largest) << file << " " << name.c_str();
                                   ++checked;
                               }
                           }
                       },
                       {"ch1", "mishki", "bg3"});
    }
    // The hall's, the study's and the puzzle room's finds.
    EXPECT_LE(40u, checked);
}

TEST(SampleRoomsRead, MissingRoomFileLeavesTheRoomEmpty) {
    TGameDriver game;
    game.RunEngine([](TGameDriver&) {
        chapter played(nullptr);
        TScene room(nullptr);
        TSceneXmlreader reader("rooms/no_such_room.xml", &room, &played);
        EXPECT_STREQ("", room.GetName().c_str());
        EXPECT_TRUE(room.GetObjects().empty());
    });
}

// What a player can click in each room lies where the room shows: right of the HUD's column and
// of the parts that reach past it (the clue card, the room list's photos, the location title),
// above its bottom band, inside the screen; and every zone can be hit somewhere.
TEST(SampleRoomsRead, EveryClickZoneLiesInTheRoomsVisiblePart) {
    int const kVisibleLeft = 180;
    int const kVisibleBottom = 668;
    for (char const* file : {"rooms/hall.xml", "rooms/study.xml", "rooms/puzzles.xml", "rooms/bg3.xml",
                             "rooms/bg4.xml", "rooms/cellar.xml"}) {
        WithSampleRoom(file,
                       [&](TGameDriver&, TScene& room, chapter&, TSampleRoomView&) {
                           ASSERT_FALSE(room.GetClickZones().empty()) << file;
                           for (auto const& zone : room.GetClickZones()) {
                               // Pictures a script shows later (the open door, a prize card) count.
                               zone->SetVisible(true);
                               int hits = 0;
                               TRect covered(1024, 768, -1, -1);
                               for (int y = 0; y < 768; y += 2) {
                                   for (int x = 0; x < 1024; x += 2) {
                                       if (!zone->HitTest(TPoint(x, y))) continue;
                                       ++hits;
                                       covered =
                                           TRect(std::min(covered.left, x), std::min(covered.top, y),
                                                 std::max(covered.right, x), std::max(covered.bottom, y));
                                   }
                               }
                               std::string const where = std::string(file) + " " + zone->GetName().c_str();
                               EXPECT_LT(0, hits) << where;
                               EXPECT_LE(kVisibleLeft, covered.left) << where;
                               EXPECT_GT(kVisibleBottom, covered.bottom) << where;
                           }
                       },
                       {"ch1", "mishki", "bg3"});
    }
}

// Every entry a clue card of a sample room can show fits the card's line: measured at the line's
// font and size, in italics, in a box wide enough never to wrap, it stays one line within the
// line's 125 pixels (a group's text with its full count, "Candles x 2"). Reading the rooms logs
// no entry as too long.
TEST(SampleRoomsRead, EveryCardEntryFitsItsLine) {
    int const kLineWidth = 125;
    std::vector<std::string> log;
    SetDbgSink([&log](char const* line) { log.emplace_back(line); });
    int measured = 0;
    for (char const* file : {"rooms/hall.xml", "rooms/study.xml", "rooms/puzzles.xml", "rooms/bg3.xml",
                             "rooms/bg4.xml", "rooms/cellar.xml"}) {
        WithSampleRoom(file,
                       [&](TGameDriver&, TScene& room, chapter&, TSampleRoomView&) {
                           std::vector<std::string> texts;
                           std::map<std::string, int> groups;
                           auto const note = [&](str const& name, str const& group) {
                               if (!name.empty()) texts.emplace_back(name.c_str());
                               if (!group.empty()) ++groups[group.c_str()];
                           };
                           for (auto const& object : room.GetObjects()) {
                               if (auto* gray = dynamic_cast<TGrayObject*>(object.get()))
                                   note(gray->mListName, gray->mListGroup);
                               if (auto* green = dynamic_cast<TGreenObject*>(object.get()))
                                   note(green->mListName, green->mListGroup);
                           }
                           for (auto const& group : groups)
                               texts.push_back(group.first + " x " + std::to_string(group.second));
                           for (std::string const& text : texts) {
                               EXPECT_EQ(std::string::npos, text.find("#_")) << file << ": " << text;
                               TTextGraphic* graphic =
                                   TTextGraphic::Create(str(("<i>" + text + "</i>").c_str()), 1024, 100, 0,
                                                        "fonts/georgia.mvec", 18, TColor(0, 0, 0, 1));
                               ASSERT_NE(nullptr, graphic);
                               TRect bounds;
                               graphic->GetTextBounds(&bounds, 1.0f);
                               EXPECT_EQ(1, graphic->GetLineCount()) << file << ": " << text;
                               EXPECT_LE(bounds.right - bounds.left, kLineWidth)
                                   << file << ": \"" << text << "\" is " << bounds.right - bounds.left
                                   << " wide";
                               TTextGraphic::Destroy(graphic);
                               ++measured;
                           }
                       },
                       {"ch1", "mishki", "bg3"});
    }
    SetDbgSink(nullptr);
    EXPECT_LE(24, measured);
    for (std::string const& line : log)
        EXPECT_EQ(std::string::npos, line.find("does not fit its line")) << line;
}
