// The HUD of the sample chapter as the player sees it, read back from the frame: what it draws on
// the left (the clue cards' fan of the hall and of the study, the hint bar, the room photos, the
// location's tab) stays on its panel's column, clear of the room; the "Hint" caption stands out on the
// charged bar; the name of a hovered room photo does not cover the location label under the row;
// the row's last photo, at full size, stays clear of the column's rim; and the open bag's strip of
// thirteen items shows whole before the picture's right edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/resourcemanager.h"
#include "core/math/color32.h"
#include "core/math/rect.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "cursor/overlaycursor.h"
#include "frontend/settings.h"
#include "gamewindow/gamewindow.h"
#include "hints/butterflyindicator.h"
#include "hints/hintsystem.h"
#include "ho/support/bagstrip.h"
#include "ho/support/chaptersteps.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "hud/gui.h"
#include "hud/inventory.h"
#include "hud/photo.h"
#include "hud/photoalbum.h"
#include "hud/roomlist.h"
#include "scene/chapter.h"
#include "scene/scene.h"

namespace {

// The panel picture's left column: where it ends (the first transparent pixel of a row across
// it), where the rim along its inner edge begins, and where the bottom band below the room begins
// (the first opaque pixel down the room's side of the picture).
struct TPanelColumn {
    int width = -1;
    int rimLeft = -1;
    int bandTop = -1;
};

TPanelColumn PanelColumn() {
    TPanelColumn column;
    boost::shared_ptr<TTexture> panel = TResourceManager::GetInstance()->GetTexture("Gui");
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    if (!panel || !panel->Lock(&pixels, &pitch)) return column;
    auto opaque = [&](int x, int y) { return (pixels[static_cast<size_t>(y) * pitch + x].argb >> 24) > 0; };
    int const width = static_cast<int>(panel->GetWidth());
    int const height = static_cast<int>(panel->GetHeight());
    column.width = 0;
    while (column.width < width && opaque(column.width, 300)) ++column.width;
    column.rimLeft = column.width - 1;
    auto colour = [&](int x, int y) { return pixels[static_cast<size_t>(y) * pitch + x].argb; };
    while (column.rimLeft > 0 && colour(column.rimLeft - 1, 300) == colour(column.width - 1, 300))
        --column.rimLeft;
    column.bandTop = 300;
    while (column.bandTop < height && !opaque(std::min(width - 1, column.width + 8), column.bandTop))
        ++column.bandTop;
    panel->Unlock();
    return column;
}

// The relative luminance of a 0xRRGGBB colour, as contrast ratios take it.
double Luminance(uint32_t rgb) {
    auto linear = [](int c) {
        double const v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) +
           0.0722 * linear(rgb & 0xFF);
}

void ShowRoom(TScene& room, bool shown) {
    room.GetBackdrop()->SetVisible(shown);
    room.GetRoot()->SetVisible(shown);
    if (room.GetHolder()) room.GetHolder()->SetVisible(shown);
}

// The current room hidden: right of the panel's column, above the bottom band, nothing of the
// HUD shows. The frame is given back with the room still hidden.
TGameDriver::TFrame ExpectNothingBesideTheColumn(TGameDriver& g, TPanelColumn const& panel,
                                                 char const* room) {
    SCOPED_TRACE(room);
    TScene* scene = TChapterSteps::Chapter()->GetCurrentScene();
    EXPECT_NE(nullptr, scene);
    if (!scene) return TGameDriver::TFrame();
    ShowRoom(*scene, false);
    TGameDriver::TFrame const bare = g.DrawAndReadFrame();
    EXPECT_EQ(1024, bare.width);
    int beside = 0;
    std::string where;
    for (int y = 0; y < panel.bandTop; ++y) {
        for (int x = panel.width; x < panel.width + 16; ++x) {
            if (bare.At(x, y) == 0) continue;
            if (++beside <= 4) where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    }
    if (beside > 0) g.WriteFramePng(::testing::TempDir() + "hud-beside-the-column-" + room + ".png");
    EXPECT_EQ(0, beside) << "HUD pixels right of the column, which ends at x = " << panel.width << ":"
                         << where;
    return bare;
}

}  // namespace

TEST(HudLayoutPlayTest, TheHudStaysOnItsColumnAndItsTextsReadClearly) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        // In a window, where the frame read back is the picture pixel for pixel: in full screen
        // on a real display of another size the picture is scaled to it, and its edges and small
        // letters are softened by that.
        ASSERT_TRUE(g.TurnUntilMainMenu());
        if (TSettings::IsFullScreen()) g.ToggleDisplay();
        ASSERT_FALSE(TSettings::IsFullScreen());
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(g.TurnUntilTop("ch1"));
        ASSERT_TRUE(DismissHallTutorial(g, TChapterSteps::Window()));
        TGui* gui = TChapterSteps::Gui();
        ASSERT_NE(nullptr, gui);
        auto* hints = dynamic_cast<THintSystem*>(gui->GetPart(TGui::kHintSystemPart));
        ASSERT_NE(nullptr, hints);
        ASSERT_NE(nullptr, hints->GetIndicator());
        hints->GetIndicator()->Update(TButterflyIndicator::kChargeSeconds);  // the bar full
        g.MoveMouse(600, 730);  // the pointer down on the bottom band, away from the checks
        g.Turns(5);

        // The hall's single card and the hint bar stay on the panel's column.
        TPanelColumn const panel = PanelColumn();
        ASSERT_GT(panel.width, 0);
        ASSERT_GT(panel.bandTop, 600);
        TScene* room = TChapterSteps::Chapter()->GetCurrentScene();
        ASSERT_NE(nullptr, room);
        TGameDriver::TFrame const bare = ExpectNothingBesideTheColumn(g, panel, "hall");
        ASSERT_EQ(1024, bare.width);

        // The caption on the full bar: its brightest pixels against the bar's own colour.
        std::map<uint32_t, int> counts;
        uint32_t brightest = 0;
        for (int y = 88; y < 104; ++y) {
            for (int x = 14; x < 176; ++x) {
                uint32_t const p = bare.At(x, y);
                ++counts[p];
                if (Luminance(p) > Luminance(brightest)) brightest = p;
            }
        }
        uint32_t const bar = std::max_element(counts.begin(), counts.end(), [](auto const& a, auto const& b) {
                                 return a.second < b.second;
                             })->first;
        double const contrast = (Luminance(brightest) + 0.05) / (Luminance(bar) + 0.05);
        EXPECT_GE(contrast, 4.5) << std::hex << "caption 0x" << brightest << " on bar 0x" << bar;

        // A room photo hovered: its name shows, and the location label under the row is as it was.
        ShowRoom(*room, true);
        TGameDriver::TFrame const before = g.DrawAndReadFrame();
        g.MoveMouse(36, 510);
        g.Turns(100);  // the name waits half a second, then fades in
        ASSERT_TRUE(OverlayCursor::overlayCursor->IsTextShown());
        ASSERT_FALSE(OverlayCursor::overlayCursor->IsTextFadingIn());
        TGameDriver::TFrame const hovered = g.DrawAndReadFrame();
        int changed = 0;
        for (int y = 545; y < 572; ++y)
            for (int x = 5; x < 182; ++x)
                if (hovered.At(x, y) != before.At(x, y)) ++changed;
        EXPECT_EQ(0, changed) << "pixels of the location label changed under the hovered photo's name";

        // The study's two cards, fanned wider than the hall's one, stay on the column too.
        g.MoveMouse(600, 730);
        g.RunCommander("SetGlobalState('story.study', 'told'); FadeAndSetScene('study')");
        ASSERT_TRUE(g.TurnUntil([] { return TChapterSteps::Room() == "study"; }, 300));
        g.Turns(100);
        ExpectNothingBesideTheColumn(g, panel, "study");
    });
}

// The row's last photo, the current room's, is drawn at full size and straight: it stays on the
// panel's column, clear of the rim along the column's edge. From the rim rightwards the frame is
// as it is with every photo hidden.
TEST(HudLayoutPlayTest, TheLastPhotoAtFullSizeStaysClearOfTheColumnsRim) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(g.TurnUntilTop("ch1"));
        ASSERT_TRUE(DismissHallTutorial(g, TChapterSteps::Window()));
        TGui* gui = TChapterSteps::Gui();
        ASSERT_NE(nullptr, gui);
        auto* rooms = dynamic_cast<TRoomList*>(gui->GetPart(TGui::kRoomListPart));
        ASSERT_NE(nullptr, rooms);
        ASSERT_FALSE(rooms->GetAlbum()->GetPhotos().empty());
        TPhoto const& last = *rooms->GetAlbum()->GetPhotos().back();
        g.MoveMouse(600, 730);  // the pointer down on the bottom band, off the row
        gui->SetActiveRoom(last.mName);
        ASSERT_TRUE(g.TurnUntil([&] { return last.mScale == 1.0f && last.mAngle == 0.0f; }, 100));

        TPanelColumn const panel = PanelColumn();
        ASSERT_GT(panel.rimLeft, 0);
        ASSERT_LT(panel.rimLeft, panel.width);
        TScene* room = TChapterSteps::Chapter()->GetCurrentScene();
        ASSERT_NE(nullptr, room);
        ShowRoom(*room, false);
        TGameDriver::TFrame const shown = g.DrawAndReadFrame();
        rooms->ShowAllRooms(false);
        TGameDriver::TFrame const hidden = g.DrawAndReadFrame();
        rooms->ShowAllRooms(true);
        ASSERT_EQ(1024, shown.width);
        int over = 0;
        std::string where;
        for (int y = 477; y < 477 + 69; ++y) {
            for (int x = panel.rimLeft; x < panel.width + 16; ++x) {
                if (shown.At(x, y) == hidden.At(x, y)) continue;
                if (++over <= 4) where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
            }
        }
        if (over > 0) g.WriteFramePng(::testing::TempDir() + "hud-last-photo.png");
        EXPECT_EQ(0, over) << "the photo of \"" << last.mName.c_str()
                           << "\" over the column's rim, from x = " << panel.rimLeft << ":" << where;
    });
}

// Thirteen items in the open bag: the strip, from its begin cap to its end cap, shows whole. Along
// the strip's rows what it draws (the frame with it less the frame without it) ends before the
// picture's last column, with the end cap's bright rim, and the thirteenth item's picture shows on
// its cell.
TEST(HudLayoutPlayTest, ThirteenItemsInTheOpenBagShowWholeBeforeThePicturesRightEdge) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        if (TSettings::IsFullScreen()) g.ToggleDisplay();
        ASSERT_FALSE(TSettings::IsFullScreen());
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(g.TurnUntilTop("ch1"));
        ASSERT_TRUE(DismissHallTutorial(g, TChapterSteps::Window()));
        TGui* gui = TChapterSteps::Gui();
        ASSERT_NE(nullptr, gui);
        TInventory* bag = gui->GetInventory();
        ASSERT_NE(nullptr, bag);
        for (char const* item : {"key", "lantern", "matches", "puzzle1", "puzzle2", "puzzle3", "powder_box",
                                 "Bullets", "handle", "Game Handle", "Game Coin", "Horn", "Torch"})
            g.RunCommander(std::string("AddItemToInventory('") + item + "')");
        g.Turns(5);
        ASSERT_EQ(13u, bag->GetCells().size());
        g.Click(93, 686);
        ASSERT_TRUE(g.TurnUntil([&] { return bag->GetOpenFraction() == 1.0f; }, 100));
        g.MoveMouse(600, 300);  // the pointer off the strip and the bag
        g.Turns(5);

        TGameDriver::TFrame const with = g.DrawAndReadFrame();
        bag->GetStripRoot()->SetVisible(false);
        TGameDriver::TFrame const without = g.DrawAndReadFrame();
        bag->GetStripRoot()->SetVisible(true);
        ASSERT_EQ(1024, with.width);
        ASSERT_EQ(with.pixels.size(), without.pixels.size());
        TBagStripEnd const strip = MeasureBagStripEnd(*bag, with, without);
        if (strip.onLastColumn > 0 || strip.right < 0)
            g.WriteFramePng(::testing::TempDir() + "hud-thirteen-items.png");
        EXPECT_EQ(0, strip.onLastColumn) << "the strip is cut at the picture's right edge";
        ASSERT_GT(strip.right, 900);
        // The strip ends with the end cap's last column: its rim.
        EXPECT_EQ(strip.rim, with.At(strip.right, strip.middle))
            << std::hex << "the strip's right end, at x " << std::dec << strip.right
            << ", is not its end cap's rim";
        // The thirteenth item's picture shows on its cell, left of the end cap.
        boost::shared_ptr<TSprite> const& last = bag->GetShownItems().back();
        TDrawSpec const holder = bag->GetItemHolder()->mDrawSpec.GetRelative(bag->GetStripRoot()->mDrawSpec);
        TRect const drawn = last->GetRect(holder, 0);
        EXPECT_LT(drawn.right, strip.right - static_cast<int>(bag->GetEndCap()->mTexture->GetWidth()));
        last->SetVisible(false);
        TGameDriver::TFrame const bare = g.DrawAndReadFrame();
        last->SetVisible(true);
        int pictured = 0;
        for (int y = drawn.top; y < drawn.bottom; ++y)
            for (int x = drawn.left; x < drawn.right; ++x) pictured += with.At(x, y) != bare.At(x, y);
        EXPECT_GT(pictured, 100) << "no picture of the thirteenth item";
    });
}
