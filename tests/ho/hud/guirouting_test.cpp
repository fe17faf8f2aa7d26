// How the HUD hands the mouse, the tick, drawing and its own end to its parts: fake parts that
// write down what they were offered, in order, against the block counters, the message blocks,
// an inactive HUD and the message panel mode; and what the HUD answers before its parts exist.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/blocksystem.h"
#include "core/math/color.h"
#include "hud/gui.h"
#include "ui/guipart.h"

namespace {

using TLog = std::vector<std::string>;

// A part that writes "<name>.<what>" into a shared log and takes what it is told to take.
class TRecordingPart : public TGuiPart {
public:
    // The log is borrowed, not owned. It must outlive the part, since the destructor writes to it
    // too.
    TRecordingPart(std::string name, TLog* log) : mName(std::move(name)), mLog(log) {}
    // Records the order in which the HUD frees its parts.
    ~TRecordingPart() override { mLog->push_back(mName + ".gone"); }

    // The mark for the step is one character, "+" or "0", so a test that cares only about the
    // order can cut it off.
    void Update(float dt) override { mLog->push_back(mName + ".update" + (dt > 0.0f ? "+" : "0")); }
    void Draw() override { mLog->push_back(mName + ".draw"); }
    // The offer is logged whether or not the part takes it, so the tests can tell being offered a
    // press from taking it.
    bool OnMouseDown(TPoint const&) override {
        mLog->push_back(mName + ".down");
        return takes;
    }
    bool OnMouseUp(TPoint const&) override {
        mLog->push_back(mName + ".up");
        return takes;
    }
    bool OnMouseMove(TPoint const&) override {
        mLog->push_back(mName + ".move");
        return takes;
    }
    // No test expects this line: it would show up in the log if the HUD passed its tint on.
    void SetTint(TColor const&) override { mLog->push_back(mName + ".tint"); }

    bool takes = false;

private:
    std::string mName;
    TLog* mLog;
};

// A HUD with a recording part in each of eight places, all writing to one log, and with block
// counters the tests can raise. The parts go in as rooms, clues, menu and so on, which matches
// none of the orders expected below, so those orders come from the HUD and not from the filling.
struct TGuiWithParts {
    TGuiWithParts() : gui(std::make_unique<TGui>()) {
        gui->mBlockSystem = &blocks;
        Add(TGui::kRoomListPart, "rooms");
        Add(TGui::kClueSystemPart, "clues");
        Add(TGui::kMenuButtonPart, "menu");
        Add(TGui::kInventoryPart, "bag");
        Add(TGui::kHintSystemPart, "hints");
        Add(TGui::kShineSystemPart, "shines");
        Add(TGui::kLocationPart, "label");
        Add(TGui::kMessagePanelPart, "panel");
    }
    // The plain pointer is kept before ownership moves to the HUD, so a test can still tell the
    // part what to take. It dangles once the HUD is gone.
    void Add(TGui::EPart place, std::string const& name) {
        auto part = std::make_unique<TRecordingPart>(name, &log);
        parts[place] = part.get();
        gui->SetPart(place, std::move(part));
    }
    // Returns the log and leaves it empty, so each comparison covers only the calls since the last
    // one.
    TLog Take() { return std::exchange(log, {}); }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // HUD goes while the log its parts write to and the counters it points at are still alive.
    TLog log;
    TBlockSystem blocks;
    TRecordingPart* parts[TGui::kPartCount] = {};
    std::unique_ptr<TGui> gui;
};

}  // namespace

TEST(GuiRoutingTest, PressesReachThePartsTheStateAllows) {
    struct TCase {
        char const* what;
        char const* block;  // a block counter held, or nullptr
        int messageBlocks;
        bool active;
        bool messagePanel;
        TGui::EPart taker;  // the part that takes the press, kPartCount for none
        // What OnMouseDown returns. True can also mean that the HUD swallowed the press although
        // no part took it.
        bool handled;
        TLog offered;
    };
    // The places a press reaches when nothing holds it back, in order. The shine system, the label
    // and the message panel are not among them.
    TLog const all = {"rooms.down", "menu.down", "clues.down", "bag.down", "hints.down"};
    std::vector<TCase> const cases = {
        {"nothing takes it: falls through", nullptr, 0, true, false, TGui::kPartCount, false, all},
        {"the menu button takes it, the later parts still see it", nullptr, 0, true, false,
         TGui::kMenuButtonPart, true, all},
        {"scene changing skips only the room list",
         "kSceneChanging",
         0,
         true,
         false,
         TGui::kPartCount,
         false,
         {"menu.down", "clues.down", "bag.down", "hints.down"}},
        {"a blocked room list cannot take it",
         "kSceneChanging",
         0,
         true,
         false,
         TGui::kRoomListPart,
         false,
         {"menu.down", "clues.down", "bag.down", "hints.down"}},
        {"the hint button block skips only the hint button",
         "kHintButton",
         0,
         true,
         false,
         TGui::kPartCount,
         false,
         {"rooms.down", "menu.down", "clues.down", "bag.down"}},
        {"a message block swallows a press on empty space", nullptr, 1, true, false, TGui::kPartCount, true,
         all},
        {"a message block still lets the bag see the press", nullptr, 1, true, false, TGui::kInventoryPart,
         true, all},
        {"inactive: swallowed, no part sees it", nullptr, 0, false, false, TGui::kPartCount, true, {}},
        {"message panel mode: the panel and the menu button only",
         nullptr,
         0,
         false,
         true,
         TGui::kPartCount,
         true,
         {"panel.down", "menu.down"}},
    };
    for (TCase const& c : cases) {
        SCOPED_TRACE(c.what);
        // A new HUD for each row, so counters, message blocks and takers do not carry over.
        TGuiWithParts hud;
        if (c.block)
            hud.blocks.AddBlock(
                str(c.block) == "kSceneChanging" ? TBlockSystem::kSceneChanging : TBlockSystem::kHintButton,
                1);
        for (int i = 0; i < c.messageBlocks; ++i) hud.gui->AddMessageBlock();
        // SetWide_FX(true) makes the HUD inactive by itself, so the row's active value is not
        // applied in this mode.
        if (c.messagePanel) {
            hud.gui->SetWide_FX(true);
        } else {
            hud.gui->SetActive(c.active);
        }
        // kPartCount stands for no taker and is one past the end of the array, so it must not be
        // used as an index.
        if (c.taker != TGui::kPartCount) hud.parts[c.taker]->takes = true;
        // The answer and the log are checked apart. With the menu button as taker the answer is
        // true, yet all five parts are in the log; with the room list as taker while the scene
        // changes, the answer is false because it was never asked.
        EXPECT_EQ(c.handled, hud.gui->OnMouseDown(TPoint(500, 300)));
        EXPECT_EQ(c.offered, hud.Take());
    }
}

TEST(GuiRoutingTest, WithoutBlockCountersTheRoomListGetsNoPress) {
    TGuiWithParts hud;
    // With no counters to ask, the room list is treated as blocked, but the hint button is not: it
    // is offered the press, and its taking it makes the answer true.
    hud.gui->mBlockSystem = nullptr;
    hud.parts[TGui::kHintSystemPart]->takes = true;
    EXPECT_TRUE(hud.gui->OnMouseDown(TPoint(1, 1)));
    EXPECT_EQ((TLog{"menu.down", "clues.down", "bag.down", "hints.down"}), hud.Take());
}

TEST(GuiRoutingTest, ReleasesStopAtTheFirstTakerMovesReachAll) {
    TGuiWithParts hud;
    EXPECT_FALSE(hud.gui->OnMouseUp(TPoint(1, 1)));
    EXPECT_EQ((TLog{"rooms.up", "menu.up", "clues.up", "bag.up", "hints.up"}), hud.Take());
    // The clue system is third in the order, so the bag and the hints do not hear of this release.
    hud.parts[TGui::kClueSystemPart]->takes = true;
    EXPECT_TRUE(hud.gui->OnMouseUp(TPoint(1, 1)));
    EXPECT_EQ((TLog{"rooms.up", "menu.up", "clues.up"}), hud.Take());

    // The clue system still takes what it is offered, but a move goes on to the bag and the hints.
    // One taker is enough for the answer to be true.
    EXPECT_TRUE(hud.gui->OnMouseMove(TPoint(1, 1)));
    EXPECT_EQ((TLog{"rooms.move", "menu.move", "clues.move", "bag.move", "hints.move"}), hud.Take());
    hud.parts[TGui::kClueSystemPart]->takes = false;
    EXPECT_FALSE(hud.gui->OnMouseMove(TPoint(1, 1)));
    // Drops the lines of the last move, so the check of the inactive HUD starts from an empty log.
    hud.Take();

    // Inactive: nothing is handled; in message panel mode the menu button still follows.
    hud.parts[TGui::kMenuButtonPart]->takes = true;
    hud.gui->SetActive(false);
    EXPECT_FALSE(hud.gui->OnMouseUp(TPoint(1, 1)));
    EXPECT_FALSE(hud.gui->OnMouseMove(TPoint(1, 1)));
    EXPECT_EQ(TLog{}, hud.Take());
    // The menu button sees both events and takes them, yet the HUD answers false. Unlike a press,
    // a release or a move is not offered to the message panel in this mode.
    hud.gui->SetWide_FX(true);
    EXPECT_FALSE(hud.gui->OnMouseUp(TPoint(1, 1)));
    EXPECT_FALSE(hud.gui->OnMouseMove(TPoint(1, 1)));
    EXPECT_EQ((TLog{"menu.up", "menu.move"}), hud.Take());
    // Leaving the mode switches the HUD on, even though it was inactive before the mode began.
    hud.gui->SetWide_FX(false);
    EXPECT_TRUE(hud.gui->IsActive());
}

TEST(GuiRoutingTest, TickAndEndReachThePartsInTheirOrderAndTheTintNone) {
    TGuiWithParts hud;
    hud.gui->OnTaskAnimate();
    TLog ticked = hud.Take();
    // The time since the last tick may or may not be zero here, so the last character is cut:
    // "hints.update+" and "hints.update0" both become "hints.update".
    for (std::string& line : ticked) line = line.substr(0, line.size() - 1);  // the step's sign
    // The label is the one part that gets no tick.
    EXPECT_EQ((TLog{"hints.update", "shines.update", "clues.update", "bag.update", "menu.update",
                    "rooms.update", "panel.update"}),
              ticked);

    // The HUD darkens under one veil of its own: the parts keep their colours.
    hud.gui->SetTint(TColor(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(TLog{}, hud.Take());
    EXPECT_FLOAT_EQ(0.5f, hud.gui->GetTint().r);

    // Frees the HUD early, while the log can still be read. The order of the ends differs from the
    // order of the ticks.
    hud.gui.reset();
    EXPECT_EQ((TLog{"menu.gone", "rooms.gone", "bag.gone", "hints.gone", "clues.gone", "shines.gone",
                    "label.gone", "panel.gone"}),
              hud.Take());
}

// A bare HUD with neither parts nor block counters. The calls without an expectation only have to
// return; a null deck is among them.
TEST(GuiRoutingTest, ForwardsAnswerBeforeThePartsExist) {
    TGui gui;
    EXPECT_EQ(-1, gui.GetCardType("card1"));
    EXPECT_FLOAT_EQ(0.0f, gui.GetClueCardPos("card1").x);
    EXPECT_FLOAT_EQ(0.0f, gui.GetClueCardPos("card1").y);
    EXPECT_FALSE(gui.IsItemInInventory("key"));
    EXPECT_EQ(str(), gui.GetActiveClue());
    EXPECT_FALSE(gui.IsCardOpen("card1"));
    EXPECT_FALSE(gui.ClueInList("card1", "key"));
    gui.AddClueList(nullptr);
    gui.SetActiveClue("card1", true);
    gui.SetActiveClueHint("card1", true);
    gui.EnableHint("h", true);
    gui.EnableShine("s", false);
    gui.RemoveClueHint("card1", "key");
    gui.SetActiveRoom("hall");
    gui.SetTint(TColor(1.0f, 0.0f, 0.0f, 1.0f));
    gui.AddProgress(10.0f);
    gui.Lock("a", "b", true);
    EXPECT_FALSE(gui.OnMouseUp(TPoint(1, 1)));
    EXPECT_FALSE(gui.OnMouseMove(TPoint(1, 1)));
    // The HUD is active and has no message block, so with no part to take it the press falls
    // through.
    EXPECT_FALSE(gui.OnMouseDown(TPoint(1, 1)));
    // No cursor overlay: a right click has nothing in hand to drop.
    EXPECT_FALSE(gui.OnExtendedMouseEvent(TPoint(1, 1), TPlatform::kRightButtonDown));
}
