// The guide's "Add a puzzle" done step by step in the test's own folder, never in the sample: the
// lamp panel's window is the page's class, defined here (its registry row is the test's call of
// its Register on the game's registry, which takes the place of the sample's where a reader
// followed the page), its pictures are drawn by the page's script into the test's scratch
// folder, and its group, its plaque in the attic of "Add a room" and the plaque's hover text go
// on top of the sample content (ho/support/assetoverlay.h; a change the sample holds already is
// left out). Then the page's play test runs: the plaque opens the panel over the room, three
// clicks light the lamps, the solve is reported and the plaque shows lit. The page holds every
// change made here, this source the page's code (its includes too), and the page's code is
// formatted as the house's, so they change together.
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "base/resourcemanager.h"
#include "core/base/debug.h"
#include "core/math/vec3.h"
#include "core/sprite/sprite.h"
#include "ho/guide/guidefixture.h"
#include "ho/support/assetoverlay.h"
#include "ho/support/chaptersteps.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "ho/support/puzzledriver.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzleplaystate.h"
#include "puzzles/frame/puzzleregistry.h"
#include "puzzles/frame/puzzlewindow.h"
#include "puzzles/registry/gamepuzzles.h"
#include "scene/chapter.h"
#include "scene/scene.h"

// ----- The page's ho/src/puzzles/lamps/lampspuzzle.h
// The lamp panel ("lamps"): three lamps on a board, each switched on or off by a click; all
// three lit solve it: "puzzle.lamps" becomes "solved" a second later and the panel zooms out.
// The window is 714 x 552 at (254, 115), its 640 x 480 play field at (34, 29) inside the frame.
class TPuzzleRegistry;
class TSprite;

// The page's class in this test alone, so that it stands beside the one a reader may have put
// into the game's library.
namespace {

class TLampsPuzzle : public TPuzzleWindow {
    VELMORA_IDENTITY(TLampsPuzzle, TPuzzleWindow)

public:
    static constexpr int kLamps = 3;

    // Adds the puzzle "lamps" to the registry: it reads no chapter state and always opens.
    static void Register(TPuzzleRegistry& registry);

    TLampsPuzzle();
    ~TLampsPuzzle() override;

    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;

    bool IsLit(int lamp) const { return mLit[lamp]; }
    // The lamp's middle on the screen.
    TPoint LampPoint(int lamp) const;

private:
    void Play(float seconds) override;
    void Switch(int lamp);

    boost::shared_ptr<TSprite> mLamps[kLamps];
    bool mLit[kLamps] = {false, false, false};
};

// ----- The page's ho/src/puzzles/lamps/lampspuzzle.cpp
namespace {

// The lamps' middles in the play field, and half a lamp's picture.
TVec2 const kLampMiddles[TLampsPuzzle::kLamps] = {{168, 240}, {320, 240}, {472, 240}};
float const kLampHalf = 48.0f;

boost::shared_ptr<TTexture> LampsPicture(char const* name) {
    boost::shared_ptr<TTexture> picture = TResourceManager::GetInstance()->GetTexture(name);
    if (!picture) WriteDbg("Lamps: no picture \"%s\" in the loaded resource groups", name);
    return picture;
}

// A picture on the field with its top left corner at corner.
boost::shared_ptr<TSprite> LampsSprite(int layer, char const* name, TVec2 corner) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(layer, LampsPicture(name));
    sprite->mDrawSpec.mMatrix[2] = TVec3(corner.x, corner.y, 1.0f);
    sprite->mDrawSpec.mCenter = TVec2(0, 0);
    sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    return sprite;
}

}  // namespace

TLampsPuzzle::TLampsPuzzle()
    : TPuzzleWindow("lamps", TPoint(254, 115), TPoint(714, 552), TVec2(34.0f, 29.0f)) {
    UseZoom(TVec2(320.0f, 240.0f));
    UsePlayStates("SetGlobalState('puzzle.lamps', 'solved');", 1.0f);
    Root()->AddChild(LampsSprite(1, "lamps_panel", TVec2(0, 0)));
    for (int i = 0; i < kLamps; ++i) {
        mLamps[i] = LampsSprite(2, "lamp_off", kLampMiddles[i] - TVec2(kLampHalf, kLampHalf));
        Root()->AddChild(mLamps[i]);
    }
    // The frame: skip allowed once charged for 30 seconds, the help picture, the small border.
    AddFrame(true, 30.0f, "lamps.help", 0);
}

TLampsPuzzle::~TLampsPuzzle() = default;

TPoint TLampsPuzzle::LampPoint(int lamp) const {
    TRect window;
    GetWindowRect(&window);
    TVec2 const at = FieldOffset() + kLampMiddles[lamp];
    return TPoint(window.left + static_cast<int>(at.x), window.top + static_cast<int>(at.y));
}

bool TLampsPuzzle::OnMouseDown(TPoint const& point) {
    TPoint const p = ToField(point);
    // Once won, the panel reports and closes by itself.
    if (PlayStates()->Get() == TPuzzlePlayState::kWon || PlayStates()->IsSolved()) return true;
    // The frame's buttons first: close, skip (the play states are won), help.
    if (PressFrame(p)) return true;
    for (int i = 0; i < kLamps; ++i)
        if (mLamps[i]->HitTest(p, TDrawSpec(), 10, -1)) Switch(i);
    return true;
}

bool TLampsPuzzle::OnMouseUp(TPoint const& point) {
    GetFrame()->OnMouseUp(ToField(point));
    return true;
}

bool TLampsPuzzle::OnMouseMove(TPoint const& point) {
    GetFrame()->OnMouseMove(ToField(point));
    return false;
}

void TLampsPuzzle::Switch(int lamp) {
    mLit[lamp] = !mLit[lamp];
    mLamps[lamp]->SetTexture(LampsPicture(mLit[lamp] ? "lamp_on" : "lamp_off"));
}

void TLampsPuzzle::Play(float seconds) {
    StepPlayStates(seconds);
    bool allLit = true;
    for (bool lit : mLit) allLit = allLit && lit;
    if (allLit && PlayStates()->Get() != TPuzzlePlayState::kWon && !PlayStates()->IsSolved())
        PlayStates()->Win();
}

void TLampsPuzzle::Register(TPuzzleRegistry& registry) {
    registry.Add("lamps", [](TPuzzleStateReader const&, TPuzzleInputs&) {},
                 {[](TPuzzleInputs const&) -> TWindow* { return new TLampsPuzzle(); }});
}

std::string const kHeader = "puzzles/lamps/lampspuzzle.h";
// What the page's script draws, below assets/.
std::vector<std::string> const kLampsPictures = {
    "images/puzzles/lamps/panel.png",   "images/puzzles/lamps/lamp_off.png",
    "images/puzzles/lamps/lamp_on.png", "images/puzzles/lamps/help.png",
    "images/puzzles/lamps/plaque.png",  "images/puzzles/lamps/plaque_lit.png",
};

// The cells of a row of the map of the game's folders ("| 10 | `puzzles/safe/` | ... |").
std::vector<std::string> MapCells(std::string const& row) {
    std::vector<std::string> cells;
    std::istringstream in(row);
    std::string cell;
    std::getline(in, cell, '|');
    while (std::getline(in, cell, '|')) {
        size_t const start = cell.find_first_not_of(" \n");
        size_t const end = cell.find_last_not_of(" \n");
        if (start != std::string::npos) cells.push_back(cell.substr(start, end - start + 1));
    }
    return cells;
}

// The game's registry as it was, put back at the end of the test: the page's class takes the name
// "lamps" for this test alone (a reader's own lamp panel, where the game has one, comes back).
class TRegistryKeeper {
public:
    TRegistryKeeper() : mKept(TGamePuzzles::Registry()) {}
    ~TRegistryKeeper() { TGamePuzzles::Registry() = mKept; }

private:
    TPuzzleRegistry const mKept;
};

}  // namespace

TEST(GuidePagesTest, AddAPuzzleHoldsEveryChangeAndTheCodeItsFixtureRuns) {
    std::string const section = GuideSection("Add a puzzle");
    ASSERT_FALSE(section.empty()) << "docs/guide.md has no section \"Add a puzzle\"";
    for (TGuideChange const& change : LampsChanges()) {
        EXPECT_TRUE(GuideHolds(section, change.text)) << "the page lacks:\n" << change.text;
        if (change.anchor) {
            EXPECT_NE(std::string::npos, section.find(change.anchor)) << change.anchor;
        }
    }
    // The window's header and source, and the play test, as a reader copies them: in this
    // source, and formatted as tools/check-format wants them.
    std::vector<std::string> const code = GuideCodeBlocks(section, "cpp");
    ASSERT_EQ(3u, code.size());
    std::string const fixture = ReadSourceFile("tests/ho/guide/addpuzzle_test.cpp");
    for (std::string const& block : code) EXPECT_TRUE(GuideCodeIn(fixture, block, kHeader));
    std::vector<TGuideFile> files = {{"ho/src/" + kHeader, code[0]},
                                     {"ho/src/puzzles/lamps/lampspuzzle.cpp", code[1]},
                                     {"tests/ho/puzzles/lamps/lampspuzzle_test.cpp", code[2]}};
    for (TGuideFile const& file : files) EXPECT_NE(std::string::npos, section.find(file.path)) << file.path;
    // The registry row: the header's include after the horn's, the entry after the torch's (left
    // as it is where the sample has it already).
    std::string const include = "#include \"" + kHeader + "\"";
    std::string const horn = "#include \"puzzles/horn/hornpuzzle.h\"";
    std::string const torch = "&TTorch_Puzzle::Register";
    EXPECT_NE(std::string::npos, section.find(horn.substr(9))) << horn;
    EXPECT_NE(std::string::npos, section.find(torch + "`")) << torch;
    std::string registry = ReadSourceFile("ho/src/puzzles/registry/gamepuzzles.cpp");
    if (registry.find(include) == std::string::npos) {
        size_t const afterHorn = registry.find(horn);
        size_t const afterTorch = registry.find(torch);
        ASSERT_NE(std::string::npos, afterHorn);
        ASSERT_NE(std::string::npos, afterTorch);
        registry.insert(afterTorch + torch.size(), ", &TLampsPuzzle::Register");
        registry.insert(afterHorn + horn.size(), "\n" + include);
    }
    files.push_back({"ho/src/puzzles/registry/gamepuzzles.cpp", registry});
    EXPECT_EQ("", GuideFormatFaults(files));
    // The folder's row on the map, on the floor of the other puzzles and naming the class.
    std::vector<std::string> const map = GuideCodeBlocks(section, "md");
    ASSERT_EQ(1u, map.size());
    std::vector<std::string> const row = MapCells(map.front());
    ASSERT_EQ(5u, row.size()) << map.front();
    EXPECT_EQ("`puzzles/lamps/`", row[1]);
    EXPECT_EQ("`TLampsPuzzle`", row[4]);
    std::string const readme = ReadSourceFile("ho/src/README.md");
    size_t const safe = readme.find("| `puzzles/safe/` |");
    ASSERT_NE(std::string::npos, safe);
    std::vector<std::string> const safeRow = MapCells(
        readme.substr(readme.rfind('\n', safe) + 1, readme.find('\n', safe) - readme.rfind('\n', safe)));
    ASSERT_EQ(5u, safeRow.size());
    EXPECT_EQ(safeRow[0], row[0]);
    EXPECT_EQ(safeRow[2], row[2]);
}

TEST(AddAPuzzlePlay, ThePlaqueOpensThePanelAndThreeLitLampsSolveIt) {
    TAssetOverlay overlay;
    ASSERT_TRUE(RunGuideDrawing(overlay, GuideSection("Add a room"), "tools/content/make-attic.py",
                                {"images/bgs/attic.jpg"}));
    ASSERT_TRUE(RunGuideDrawing(overlay, GuideSection("Add a puzzle"), "tools/content/puzzles/lamps.py",
                                kLampsPictures));
    ASSERT_TRUE(ApplyGuideChanges(overlay, AtticChanges()));
    ASSERT_TRUE(ApplyGuideChanges(overlay, LampsChanges()));
    TRegistryKeeper const keeper;
    TLampsPuzzle::Register(TGamePuzzles::Registry());

    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        TPuzzleDriver puzzles(g);
        ASSERT_TRUE(puzzles.EnterChapter());
        ASSERT_TRUE(DismissHallTutorial(g, puzzles.Window()));
        g.RunCommander("SetScene('attic')");
        ASSERT_TRUE(g.TurnUntil([] { return TChapterSteps::Room() == "attic"; }, 100));
        TChapterSteps steps(g);
        ASSERT_TRUE(steps.ClickObject("plaque_lamps"));
        auto* lamps = TWindow::GetCast<TLampsPuzzle>(puzzles.Puzzle());
        ASSERT_NE(nullptr, lamps);
        ASSERT_GE(puzzles.StepUntil([&] { return lamps->IsOpen(); }), 0);
        for (int lamp = 0; lamp < TLampsPuzzle::kLamps; ++lamp) {
            TPoint const at = lamps->LampPoint(lamp);
            puzzles.Click(at.x, at.y);
            EXPECT_TRUE(lamps->IsLit(lamp));
        }
        // Solved: the report a second later, then the zoom out; the room's trigger lights the plaque.
        ASSERT_GE(puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }), 0);
        EXPECT_EQ("solved", puzzles.State("puzzle.lamps"));
        TScene* attic = TChapterSteps::Chapter()->GetCurrentScene();
        EXPECT_TRUE(g.TurnUntil([&] { return attic->GetPic("plaque_lamps_lit_pic")->mVisible; }, 50));
    });
}
