// The guide's "Add a room" done step by step on top of the sample content in a folder of the
// test's own (ho/support/assetoverlay.h), never in the sample: the attic's group in
// resources.xml, its room file, its name in strings.xml, its group and level in gamemap.xml, its
// function in the command script and the hall's arrow that leads there; its backdrop is a
// picture of one colour the test makes. The game then starts from the main menu, and the
// page's own play test runs: the hall's new arrow leads into the attic, which shows its
// backdrop and name and runs the command script on entry, and its arrow leads back. The page
// holds every change made here, and this source the page's test code, so they change together.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ho/guide/guidefixture.h"
#include "ho/support/assetoverlay.h"
#include "ho/support/chaptersteps.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "scene/chapter.h"
#include "scene/scene.h"

namespace {

bool AtticShown(uint32_t pixel) {
    for (int shift : {0, 8, 16}) {
        int const a = static_cast<int>((pixel >> shift) & 0xFF);
        int const b = static_cast<int>((kAtticColour >> shift) & 0xFF);
        if (std::abs(a - b) > 6) return false;
    }
    return true;
}

}  // namespace

TEST(GuidePagesTest, AddARoomHoldsEveryChangeAndTheTestItsFixtureRuns) {
    std::string const section = GuideSection("Add a room");
    ASSERT_FALSE(section.empty()) << "docs/guide.md has no section \"Add a room\"";
    for (TGuideChange const& change : AtticChanges()) {
        EXPECT_TRUE(GuideHolds(section, change.text)) << "the page lacks:\n" << change.text;
        if (change.anchor) {
            EXPECT_NE(std::string::npos, section.find(change.anchor)) << change.anchor;
        }
    }
    std::vector<std::string> const code = GuideCodeBlocks(section, "cpp");
    ASSERT_EQ(1u, code.size());
    EXPECT_TRUE(GuideCodeIn(ReadSourceFile("tests/ho/guide/addroom_test.cpp"), code.front()));
}

TEST(AddARoomPlay, TheHallLeadsIntoTheAtticAndBack) {
    TAssetOverlay overlay;
    ASSERT_TRUE(ApplyGuideChanges(overlay, AtticChanges()));
    ASSERT_TRUE(WriteAtticBackdrop(overlay));

    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(g.TurnUntilTop("ch1"));
        ASSERT_TRUE(DismissHallTutorial(g, TChapterSteps::Window()));
        TChapterSteps steps(g);
        TPoint const arrow = TChapterSteps::Middle("exit_attic");
        ASSERT_TRUE(steps.GoTo("attic", arrow.x, arrow.y));
        EXPECT_STREQ("Attic", TChapterSteps::Chapter()->GetCurrentScene()->GetText().c_str());
        auto const visited = [&] { return g.EvalCommander("GetGlobalState('attic.visited', '')") == "yes"; };
        EXPECT_TRUE(g.TurnUntil(visited, 50));
        // The backdrop the room file names, from the group the chapter loaded.
        g.DrawFrame();
        EXPECT_TRUE(AtticShown(g.Pixel(600, 300))) << std::hex << g.Pixel(600, 300);
        TPoint const back = TChapterSteps::Middle("exit_hall");
        EXPECT_TRUE(steps.GoTo("hall", back.x, back.y));
    });
}
