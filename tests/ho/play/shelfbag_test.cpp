// The puzzle room's supply shelf and the bag, whose strip shows thirteen items whole and does not
// page. Played in the worst order (the shelf first, then every find of the puzzle room's floor,
// the hall and the study taken before anything is used, then the shelf again), the bag never holds
// more than the strip shows whole: the open strip ends inside the picture with every item on it,
// and the shelf says it keeps the rest. Once items have been used, the shelf gives what it kept,
// in its order. A table of the chapter's states checks the room the shelf leaves for what can
// still come: the finds not made yet, and the gallery's prize once the gallery is armed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/math/color32.h"
#include "core/math/rect.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "frontend/settings.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/bagstrip.h"
#include "ho/support/chaptersteps.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "ho/support/puzzleroomsteps.h"
#include "hud/gui.h"
#include "hud/inventory.h"
#include "scene/chapter.h"
#include "tasks/idtask.h"
#include "tasks/messagetask.h"

namespace {

// What the strip shows whole: thirteen cells from the bag end at x 1022 of the 1024-pixel picture.
size_t const kShelfBagShowsWhole = 13;
TPoint const kShelfBagShelf(950, 300);
TPoint const kShelfBagBag(93, 686);

// The shelf's items in the order its script gives them.
char const* const kShelfBagGivingOrder[] = {"powder_box",    "Bullets", "Game Handle",   "Game Coin",
                                            "Horn",          "Torch",   "dream_puzzle1", "dream_puzzle2",
                                            "dream_puzzle3", "disk2",   "disk3"};
// The chapter's other items.
char const* const kShelfBagOtherItems[] = {"key",     "lantern", "matches", "lit_lantern",
                                           "puzzle1", "puzzle2", "puzzle3", "handle"};

// The names of the items in the bag, in the strip's order.
std::vector<std::string> ShelfBagItems() {
    std::vector<std::string> items;
    TGui* gui = TChapterSteps::Gui();
    TInventory* bag = gui ? gui->GetInventory() : nullptr;
    if (!bag) return items;
    for (auto const& record : bag->GetRecords())
        if (record->inBag) items.push_back(record->name.c_str());
    return items;
}

std::string ShelfBagDescribe(std::vector<std::string> const& items) {
    std::string text = std::to_string(items.size()) + " items:";
    for (auto const& item : items) text += " \"" + item + "\"";
    return text;
}

// The shelf's items in the bag now, in its giving order.
std::vector<std::string> ShelfBagShelfItemsInBag() {
    std::vector<std::string> given;
    for (char const* item : kShelfBagGivingOrder)
        if (TChapterSteps::Gui()->IsItemInInventory(item)) given.push_back(item);
    return given;
}

// The text of the newest message board; "" when none shows.
std::string ShelfBagBoard() {
    gamewindow* window = TChapterSteps::Window();
    TTaskManager* tasks = window ? window->GetTaskManager() : nullptr;
    std::vector<TIDTask*> const boards =
        tasks ? tasks->FindTasks("Overlay_Message") : std::vector<TIDTask*>();
    auto* board = boards.empty() ? nullptr : dynamic_cast<TMessageTask*>(boards.back());
    return board ? board->GetText().c_str() : "";
}

std::string ShelfBagLabel(char const* label) {
    return TMessageTask::LabelText(label).c_str();
}

// The shelf pressed in the puzzle room; its report comes on a new board at once.
void ShelfBagPressShelf(TGameDriver& g) {
    g.Click(kShelfBagShelf.x, kShelfBagShelf.y);
    g.Turns(3);
}

// The bag opened (when closed), read back in a window, where the frame is the 1024 x 768 picture
// pixel for pixel (a full screen is left for it and taken again after), and closed. The strip's cells and
// caps (the frame with them less the frame without the strip) leave the picture's last column alone and end
// with the end cap's rim; every item in the bag has its picture on the strip, inside the picture, and the
// last one shows on its cell. (An item's picture is centred on its cell and may be wider: the lit
// lantern's halo reaches past its cell.)
void ShelfBagExpectStripWhole(TGameDriver& g, char const* when) {
    SCOPED_TRACE(when);
    TInventory* bag = TChapterSteps::Gui()->GetInventory();
    ASSERT_NE(nullptr, bag);
    bool const fullScreen = TSettings::IsFullScreen();
    if (fullScreen) g.ToggleDisplay();
    ASSERT_FALSE(TSettings::IsFullScreen());
    if (!bag->IsOpen()) g.Click(kShelfBagBag.x, kShelfBagBag.y);
    ASSERT_TRUE(g.TurnUntil([&] { return bag->IsOpen() && bag->GetOpenFraction() == 1.0f; }, 100));
    g.MoveMouse(600, 300);  // the pointer off the strip and the bag
    g.Turns(5);
    auto const showItems = [&](bool shown) {
        for (boost::shared_ptr<TSprite> const& item : bag->GetShownItems()) item->SetVisible(shown);
    };
    TGameDriver::TFrame const with = g.DrawAndReadFrame();
    showItems(false);
    TGameDriver::TFrame const cells = g.DrawAndReadFrame();
    bag->GetStripRoot()->SetVisible(false);
    TGameDriver::TFrame const without = g.DrawAndReadFrame();
    bag->GetStripRoot()->SetVisible(true);
    showItems(true);
    ASSERT_EQ(1024, with.width);
    ASSERT_EQ(with.pixels.size(), cells.pixels.size());
    ASSERT_EQ(with.pixels.size(), without.pixels.size());
    TBagStripEnd const strip = MeasureBagStripEnd(*bag, cells, without);
    EXPECT_EQ(0, strip.onLastColumn) << "the strip is cut at the picture's right edge";
    ASSERT_GE(strip.right, 0) << "no strip along its middle row";
    EXPECT_EQ(strip.rim, cells.At(strip.right, strip.middle))
        << "the strip's right end, at x " << strip.right << ", is not its end cap's rim";
    std::vector<std::string> const items = ShelfBagItems();
    ASSERT_EQ(items.size(), bag->GetShownItems().size()) << ShelfBagDescribe(items);
    TDrawSpec const holder = bag->GetItemHolder()->mDrawSpec.GetRelative(bag->GetStripRoot()->mDrawSpec);
    for (boost::shared_ptr<TSprite> const& shown : bag->GetShownItems()) {
        TRect const drawn = shown->GetRect(holder, 0);
        EXPECT_LE(drawn.right, with.width) << "an item's picture runs past the picture's right edge";
    }
    TRect const last = bag->GetShownItems().back()->GetRect(holder, 0);
    int pictured = 0;
    for (int y = std::max(0, last.top); y < std::min(with.height, last.bottom); ++y)
        for (int x = std::max(0, last.left); x < std::min(with.width, last.right); ++x)
            pictured += with.At(x, y) != cells.At(x, y);
    EXPECT_GT(pictured, 100) << "no picture of the last item";
    if (testing::Test::HasFailure()) {
        g.DrawFrame();
        g.WriteFramePng(::testing::TempDir() + "shelf-bag-strip.png");
    }
    g.Click(kShelfBagBag.x, kShelfBagBag.y);
    ASSERT_TRUE(g.TurnUntil([&] { return bag->GetOpenFraction() == 0.0f; }, 100));
    if (fullScreen) g.ToggleDisplay();
}

}  // namespace

// The worst order: the shelf first, every find taken before anything is used, the shelf last; then
// the matches used on the lantern and the floor's pieces put on the table make room, and the shelf
// hands over what it kept.
TEST(ShelfBagPlayTest, TakingEverythingBeforeUsingAnythingFillsTheBagNoFurtherThanTheStripShowsWhole) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        TChapterSteps steps(g);
        TGui* gui = TChapterSteps::Gui();
        ASSERT_NE(nullptr, gui);
        auto const bagFits = [&] { return ShelfBagItems().size() <= kShelfBagShowsWhole; };

        // The shelf first: six finds can still come (the key, the lantern, the matches and the
        // floor's three table pieces), so it gives its first seven items and keeps the rest.
        TPuzzleRoomSteps room(puzzles);
        ASSERT_TRUE(room.EnterAndPressShelf());
        EXPECT_EQ(ShelfBagLabel("shelf_kept_rest"), ShelfBagBoard());
        std::vector<std::string> const first(std::begin(kShelfBagGivingOrder),
                                             std::begin(kShelfBagGivingOrder) + 7);
        EXPECT_EQ(first, ShelfBagShelfItemsInBag());
        EXPECT_EQ("picked", puzzles.State("Torch"));

        // The floor's three pieces.
        ASSERT_TRUE(steps.PickCard("card4"));
        for (auto const& [object, item] : {std::pair<char const*, char const*>{"table_piece1", "puzzle1"},
                                           {"table_piece2", "puzzle2"},
                                           {"table_piece3", "puzzle3"}}) {
            ASSERT_TRUE(steps.FindItem(object, item)) << item;
            ASSERT_TRUE(bagFits()) << ShelfBagDescribe(ShelfBagItems());
        }

        // The hall's card cleared, the key and the lantern into the bag.
        ASSERT_TRUE(steps.GoTo("hall", 180 + 40, 590 + 30));
        ASSERT_TRUE(steps.PickCard("card1"));
        for (char const* object :
             {"candle", "candle2", "book", "spectacles", "pocket_watch", "scissors", "teacup", "padlock"})
            ASSERT_TRUE(steps.FindObject(object)) << object;
        ASSERT_TRUE(steps.OpenZoom("drawer", 560, 470));
        ASSERT_TRUE(steps.FindObject("coin"));
        ASSERT_TRUE(steps.CloseZoom("drawer"));
        ASSERT_TRUE(steps.FindItem("lantern", "lantern"));
        ASSERT_TRUE(steps.FindItem("key", "key"));
        ASSERT_TRUE(bagFits()) << ShelfBagDescribe(ShelfBagItems());

        // The study's silhouette card, the matches into the bag.
        ASSERT_TRUE(g.TurnUntil(
            [] {
                return TChapterSteps::Chapter()->GetGlobalState("card_state.card1", "") == str("collected");
            },
            300));
        ASSERT_TRUE(steps.GoTo("study", 970, 626));
        ASSERT_TRUE(steps.ReadMessagePanel());
        ASSERT_TRUE(steps.PickCard("card2"));
        for (char const* object :
             {"globe", "quill", "magnifier", "inkwell", "hourglass", "spyglass", "bell", "anchor"})
            ASSERT_TRUE(steps.FindObject(object)) << object;
        ASSERT_TRUE(steps.FindItem("matches", "matches"));
        EXPECT_EQ(kShelfBagShowsWhole, ShelfBagItems().size()) << ShelfBagDescribe(ShelfBagItems());

        // The shelf last: nothing more fits, and it says it keeps the rest.
        ASSERT_TRUE(steps.GoTo("hall", 180 + 40, 590 + 30));
        ASSERT_TRUE(steps.GoTo("puzzles", 945, 115));
        g.Turns(100);
        ShelfBagPressShelf(g);
        EXPECT_EQ(ShelfBagLabel("shelf_kept_rest"), ShelfBagBoard());
        EXPECT_EQ(first, ShelfBagShelfItemsInBag());
        EXPECT_EQ(kShelfBagShowsWhole, ShelfBagItems().size()) << ShelfBagDescribe(ShelfBagItems());
        ShelfBagExpectStripWhole(g, "the bag after the worst order");

        // The matches on the lantern: two items become one, and the shelf gives its next item.
        ASSERT_TRUE(steps.TakeFromBag("matches"));
        ASSERT_TRUE(steps.UseHandOnBagItem("lantern"));
        ASSERT_TRUE(g.TurnUntil([&] { return gui->IsItemInInventory("lit_lantern"); }, 100));
        ShelfBagPressShelf(g);
        EXPECT_EQ(ShelfBagLabel("shelf_kept_rest"), ShelfBagBoard());
        std::vector<std::string> const second(std::begin(kShelfBagGivingOrder),
                                              std::begin(kShelfBagGivingOrder) + 8);
        EXPECT_EQ(second, ShelfBagShelfItemsInBag());
        EXPECT_EQ(kShelfBagShowsWhole, ShelfBagItems().size()) << ShelfBagDescribe(ShelfBagItems());

        // The floor's pieces put on the table make room for the last three, and nothing is kept.
        g.Click(620, 100);  // the table's plaque
        ASSERT_TRUE(g.TurnUntil([] { return TChapterSteps::Puzzle() != nullptr; }, 30));
        g.Turns(200);  // the table opens
        for (char const* item : {"puzzle1", "puzzle2", "puzzle3"}) {
            ASSERT_TRUE(steps.TakeFromBag(item)) << item;
            g.Click(520, 360);  // on the table
            ASSERT_TRUE(g.TurnUntil([&] { return !gui->IsItemInInventory(item); }, 30)) << item;
        }
        g.Click(252 + 636 + 14, 115 + 16 + 14);  // the table's close button
        ASSERT_TRUE(g.TurnUntil([] { return TChapterSteps::Puzzle() == nullptr; }, 200));
        ShelfBagPressShelf(g);
        EXPECT_EQ(ShelfBagLabel("shelf_gave_several"), ShelfBagBoard());
        EXPECT_EQ(std::vector<std::string>(std::begin(kShelfBagGivingOrder), std::end(kShelfBagGivingOrder)),
                  ShelfBagShelfItemsInBag());
        EXPECT_EQ(kShelfBagShowsWhole, ShelfBagItems().size()) << ShelfBagDescribe(ShelfBagItems());
        ShelfBagExpectStripWhole(g, "the bag with all of the shelf's items");
    });
}

// The room the shelf leaves, by what the chapter's states say can still come into the bag; each
// row starts from an empty bag.
TEST(ShelfBagPlayTest, TheShelfLeavesRoomForTheFindsAndThePrizeStillToCome) {
    struct Row {
        char const* what;
        std::vector<std::pair<char const*, char const*>> states;
        std::vector<char const*> bag;
        size_t given;
        char const* label;
    };
    std::pair<char const*, char const*> const keyUsed{"door.open", "yes"};
    std::pair<char const*, char const*> const lanternHung{"cellar.light", "on"};
    std::vector<std::pair<char const*, char const*>> const piecesOnTheTable = {
        {"bg3.puzzle.piece.3.state", "1"},
        {"bg3.puzzle.piece.8.state", "2"},
        {"bg3.puzzle.piece.13.state", "1"}};
    auto with = [](std::vector<std::pair<char const*, char const*>> states,
                   std::vector<std::pair<char const*, char const*>> const& more) {
        states.insert(states.end(), more.begin(), more.end());
        return states;
    };
    Row const rows[] = {
        {"nothing found: six finds to come", {}, {}, 7, "shelf_kept_rest"},
        {"the hall's and the study's finds in the bag, the lantern lit",
         {},
         {"key", "lit_lantern"},
         8,
         "shelf_kept_rest"},
        {"the key used, the lantern hung: the floor's three pieces to come",
         {keyUsed, lanternHung},
         {},
         10,
         "shelf_kept_rest"},
        {"the same, the gallery armed and its prize not won",
         {keyUsed, lanternHung, {"tir_armed", "yes"}},
         {},
         9,
         "shelf_kept_rest"},
        {"the same, the prize won",
         {keyUsed, lanternHung, {"tir_armed", "yes"}, {"handle_taken", "yes"}},
         {"handle"},
         9,
         "shelf_kept_rest"},
        {"the floor's pieces on the table too: nothing to come",
         with({keyUsed, lanternHung}, piecesOnTheTable),
         {},
         11,
         "shelf_gave_all"},
        {"the floor's pieces in the bag, the key and the lantern used",
         {keyUsed, lanternHung},
         {"puzzle1", "puzzle2", "puzzle3"},
         10,
         "shelf_kept_rest"},
    };
    TGameDriver game;
    game.RunGame([&](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        TChapterSteps steps(g);
        ASSERT_TRUE(steps.GoTo("puzzles", 945, 115));
        g.Turns(100);
        TGui* gui = TChapterSteps::Gui();
        chapter* played = TChapterSteps::Chapter();
        for (Row const& row : rows) {
            SCOPED_TRACE(row.what);
            for (char const* item : kShelfBagGivingOrder) gui->RemoveObjectFromInventory(item);
            for (char const* item : kShelfBagOtherItems) gui->RemoveObjectFromInventory(item);
            for (char const* state :
                 {"door.open", "cellar.light", "tir_armed", "handle_taken", "bg3.puzzle.piece.3.state",
                  "bg3.puzzle.piece.8.state", "bg3.puzzle.piece.13.state"})
                played->SetGlobalState(state, "");
            for (auto const& [state, value] : row.states) played->SetGlobalState(state, value);
            for (char const* item : row.bag) gui->AddItemToInventory(item);
            ShelfBagPressShelf(g);
            std::vector<std::string> const given = ShelfBagShelfItemsInBag();
            EXPECT_EQ(std::vector<std::string>(std::begin(kShelfBagGivingOrder),
                                               std::begin(kShelfBagGivingOrder) + row.given),
                      given);
            EXPECT_EQ(ShelfBagLabel(row.label), ShelfBagBoard());
            EXPECT_LE(ShelfBagItems().size(), kShelfBagShowsWhole) << ShelfBagDescribe(ShelfBagItems());
        }
    });
}
