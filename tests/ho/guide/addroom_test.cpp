// The guide's "Add a room" done step by step on top of the sample content in a folder of the
// test's own (ho/support/assetoverlay.h), never in the sample: the attic's backdrop drawn by the
// page's script, its group in resources.xml, its room file, its name in strings.xml, its group
// and level in gamemap.xml, its function in the command script and the hall's arrow that leads
// there (each left out where the sample holds it already, as it does once a reader followed the
// page). The game then starts from the main menu, and the page's own play test runs: the hall's
// new arrow leads into the attic, which shows its backdrop and name and runs the command script
// on entry, and its arrow leads back. The page holds every change made here, and this source the
// page's test code, so they change together.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/image/jpegimage.h"
#include "ho/guide/guidefixture.h"
#include "ho/support/assetoverlay.h"
#include "ho/support/chaptersteps.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "scene/chapter.h"
#include "scene/scene.h"

namespace {

std::string const kBackdrop = "images/bgs/attic.jpg";

// Whether the screen's pixel (0xRRGGBB) at (x, y) is the backdrop's there, or at a point a few
// pixels off (the room may sit a little off its place while it swings).
bool AtticShown(std::string const& backdrop, int x, int y, uint32_t pixel) {
    unsigned char* block = nullptr;
    int width = 0;
    int height = 0;
    int side = 0;
    if (!EzJpegLoadImage(("::" + backdrop).c_str(), &block, &width, &height, &side)) return false;
    bool shown = false;
    for (int dy = -3; dy <= 3 && !shown; ++dy) {
        for (int dx = -3; dx <= 3 && !shown; ++dx) {
            unsigned char const* bgra = block + 4 * ((y + dy) * side + (x + dx));
            int const drawn[] = {bgra[0], bgra[1], bgra[2]};
            shown = true;
            for (int channel = 0; channel < 3; ++channel) {
                int const screen = static_cast<int>((pixel >> (8 * channel)) & 0xFF);
                shown = shown && std::abs(screen - drawn[channel]) <= 6;
            }
        }
    }
    EzJpegFreeImage(block);
    return shown;
}

// The backdrop the page's script drew into the overlay, which VELMORA_ROOT names while it lives.
std::string OverlayBackdrop() {
    char const* root = std::getenv("VELMORA_ROOT");
    return std::string(root ? root : "") + "/assets/" + kBackdrop;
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
    // The play test as a reader copies it passes tools/check-format.
    std::string const test = "tests/ho/play/attic_test.cpp";
    EXPECT_NE(std::string::npos, section.find(test));
    EXPECT_EQ("", GuideFormatFaults({{test, code.front()}}));
}

TEST(AddARoomPlay, TheHallLeadsIntoTheAtticAndBack) {
    TAssetOverlay overlay;
    ASSERT_TRUE(
        RunGuideDrawing(overlay, GuideSection("Add a room"), "tools/content/make-attic.py", {kBackdrop}));
    ASSERT_TRUE(ApplyGuideChanges(overlay, AtticChanges()));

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
        EXPECT_TRUE(AtticShown(OverlayBackdrop(), 600, 300, g.Pixel(600, 300)))
            << std::hex << g.Pixel(600, 300);
        TPoint const back = TChapterSteps::Middle("exit_hall");
        EXPECT_TRUE(steps.GoTo("hall", back.x, back.y));
    });
}
