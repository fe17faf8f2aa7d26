// The study played headless from the main menu's play entry: its first visit tells the story on the message
// panel (the bands slide in, each line waits for a click, the last click ends the story and the
// panel slides out), then its part-picture card is taken and a click on another cell of the
// card's chooser changes the part group the card shows; the journal's hover text goes over the
// strip window it opens, also when the pointer stays still, and the journal's spine stops below its
// heading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "clues/card.h"
#include "clues/carddeck.h"
#include "clues/cardview.h"
#include "clues/cluesystem.h"
#include "clues/redcardchoosesystem.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "game/gamemanager.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "hud/gui.h"
#include "hud/wide_fx.h"
#include "scene/chapter.h"
#include "scene/object.h"
#include "scene/scene.h"

namespace {

bool SampleStudyTurnUntil(TGameDriver& g, std::function<bool()> const& done, int turns) {
    return g.TurnUntil(done, turns);
}

// The bright (text) pixels of the middle rows of the bottom band, as "x,y" points.
std::vector<int> SampleStudyTextPixels(TGameDriver& g) {
    std::vector<int> bright;
    for (int y = 700; y < 740; y += 2)
        for (int x = 180; x < 860; x += 2) {
            uint32_t const p = g.Pixel(x, y);
            if (((p >> 16) & 0xFF) > 0xA0 && ((p >> 8) & 0xFF) > 0xA0 && (p & 0xFF) > 0xA0)
                bright.push_back(y * 1024 + x);
        }
    return bright;
}

// Where a sprite's own origin lands on the screen, its tree drawn from the top at the origin.
TPoint SampleStudyScreenPoint(TSprite const& sprite) {
    std::vector<TSprite const*> chain;
    for (TSprite const* s = &sprite; s; s = s->mParent) chain.insert(chain.begin(), s);
    TDrawSpec spec;
    for (TSprite const* s : chain) spec = s->mDrawSpec.GetRelative(spec);
    return TPoint(static_cast<int>(spec.mMatrix[2].x), static_cast<int>(spec.mMatrix[2].y));
}

std::vector<uint32_t> SampleStudyArea(TGameDriver& g, TPoint const& centre, int half) {
    std::vector<uint32_t> pixels;
    for (int y = centre.y - half; y <= centre.y + half; y += 3)
        for (int x = centre.x - half; x <= centre.x + half; x += 3) pixels.push_back(g.Pixel(x, y));
    return pixels;
}

}  // namespace

TEST(SampleStudyTest, TheStoryWaitsForClicksAndThePartCardChangesGroups) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        auto top = [] {
            TModalWindow* level = TWindowManager::GetInstance()->GetTopModalWindow();
            return level ? std::string(level->GetName().c_str()) : std::string();
        };
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(SampleStudyTurnUntil(
            g, [&] { return top() == "ch1"; }, TGameDriver::kLoadTurns));
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        chapter& played = *window->GetChapter();
        TGui& gui = *window->GetGui();
        TWide_FX* panel = gui.GetMessagePanel();
        ASSERT_NE(nullptr, panel);
        g.Turns(150);

        // Entering the study starts the story: the panel slides in and the first line shows.
        g.RunCommander("FadeAndSetScene('study')");
        ASSERT_TRUE(SampleStudyTurnUntil(
            g, [&] { return panel->IsStarted(); }, 200));
        EXPECT_FALSE(window->GetGameScreen()->IsActive());
        EXPECT_FALSE(gui.IsActive());
        auto seen = [&](char const* line) {
            return panel->GetTextState() == str("Seen") && panel->GetShownText() == str(line);
        };
        char const* const first =
            "The keeper's study. His lamp is still warm, as if he left only a moment ago.";
        char const* const second =
            "His journal lies open on the desk. The last line reads: the bell rings for the door I never "
            "open.";
        char const* const third = "Among his papers lie the pieces of three pictures. Put them together.";
        ASSERT_TRUE(SampleStudyTurnUntil(
            g, [&] { return seen(first); }, 400))
            << panel->GetShownText().c_str();
        EXPECT_FLOAT_EQ(0.6f, gui.GetTint().r);
        g.DrawFrame();
        std::vector<int> const firstPixels = SampleStudyTextPixels(g);
        EXPECT_GT(firstPixels.size(), 20u);

        // A click shows the second line.
        g.Click(600, 300);
        ASSERT_TRUE(SampleStudyTurnUntil(
            g, [&] { return seen(second); }, 200));
        g.DrawFrame();
        std::vector<int> const secondPixels = SampleStudyTextPixels(g);
        EXPECT_GT(secondPixels.size(), 20u);
        EXPECT_NE(firstPixels, secondPixels);
        EXPECT_EQ("", g.EvalCommander("GetGlobalState('story.study', '')"));
        g.Click(600, 300);
        ASSERT_TRUE(SampleStudyTurnUntil(
            g, [&] { return seen(third); }, 200));

        // The last click ends the story; the panel slides out and the room takes clicks again.
        g.Click(600, 300);
        g.Turns(2);
        EXPECT_EQ("told", g.EvalCommander("GetGlobalState('story.study', '')"));
        ASSERT_TRUE(SampleStudyTurnUntil(
            g, [&] { return !panel->IsStarted(); }, 300));
        EXPECT_FLOAT_EQ(1.0f, gui.GetTint().r);
        EXPECT_TRUE(window->GetGameScreen()->IsActive());
        EXPECT_TRUE(gui.IsActive());
        g.DrawFrame();
        EXPECT_TRUE(SampleStudyTextPixels(g).empty());

        // The part-picture card: taken, it shows the lamp's group with a cell for each group.
        TVec2 const cardAt = played.GetObjectByName("card3")->GetClickZonePos(true);
        g.Click(static_cast<int>(cardAt.x), static_cast<int>(cardAt.y));
        g.Turns(100);
        ASSERT_STREQ("card3", gui.GetActiveClue().c_str());
        TCard* card = nullptr;
        for (auto const& candidate : gui.GetClueSystem()->GetActiveDeck()->GetCards())
            if (candidate->GetName() == str("card3")) card = candidate.get();
        ASSERT_NE(nullptr, card);
        TCardView& view = *card->GetCardView();
        ASSERT_NE(nullptr, view.GetChooser());
        ASSERT_EQ(3u, view.GetChooser()->GetCells().size());
        EXPECT_EQ(str("1"), view.GetVisibleList().back()->mName);

        TPoint const slot = SampleStudyScreenPoint(*view.GetVisibleList().back()->mSprite);
        g.DrawFrame();
        std::vector<uint32_t> const lamp = SampleStudyArea(g, slot, 30);
        TPoint const clockCell =
            SampleStudyScreenPoint(*(*std::next(view.GetChooser()->GetCells().begin()))->mSprite);
        g.Click(clockCell.x, clockCell.y);
        g.Turns(60);
        EXPECT_EQ(str("2"), view.GetVisibleList().back()->mName);
        g.DrawFrame();
        EXPECT_NE(lamp, SampleStudyArea(g, slot, 30));
    });
}

// The journal's hover text goes once the pointer has left the journal for the strip window it
// opened, even when a single move took it there (the room under the window hears of no other).
TEST(SampleStudyTest, TheJournalsHoverTextGoesOverItsStripWindow) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(g.TurnUntilTop("ch1", TGameDriver::kLoadTurns));
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        ASSERT_TRUE(DismissHallTutorial(g, window));
        g.RunCommander("SetGlobalState('story.study', 'told'); FadeAndSetScene('study')");
        ASSERT_TRUE(g.TurnUntil(
            [&] { return window->GetChapter()->GetCurrentScene()->GetName() == str("study"); }, 300));
        g.Turns(100);
        OverlayCursor* cursor = OverlayCursor::overlayCursor;
        ASSERT_NE(nullptr, cursor);
        for (int x = 770; x <= 790; x += 4) {
            g.MoveMouse(x, 374);
            g.Turns(2);
        }
        ASSERT_TRUE(g.TurnUntil(
            [&] { return cursor->GetText() == str("Journal") && cursor->GetTextAlpha() >= 1.0f; }, 200))
            << cursor->GetText().c_str();
        g.Click(790, 374);
        ASSERT_TRUE(g.TurnUntilTop("scripts/strip.lua", 60));
        g.MoveMouse(600, 600);
        EXPECT_TRUE(g.TurnUntil([&] { return cursor->GetTextAlpha() <= 0.0f; }, 200))
            << cursor->GetText().c_str() << " " << cursor->GetTextAlpha();
    });
}

namespace {

// White pixels (the hover text's; the journal's paper is yellower) right of and around the pointer
// at (x, y), the cursor's own picture left out.
int SampleStudyWhiteBesidePointer(TGameDriver::TFrame const& frame, int x, int y) {
    int white = 0;
    for (int py = y - 40; py < y + 60; ++py)
        for (int px = x - 60; px < frame.width; ++px) {
            bool const cursor = px >= x - 16 && px < x + 32 && py >= y - 16 && py < y + 32;
            uint32_t const p = frame.At(px, py);
            bool const near = ((p >> 16) & 0xFF) >= 240 && ((p >> 8) & 0xFF) >= 240 && (p & 0xFF) >= 240;
            if (!cursor && near) ++white;
        }
    return white;
}

}  // namespace

// The journal opened by a click, the pointer left where it was: its "Journal" label goes as the
// strip window opens over the room; on the journal's page the spine starts below the heading.
TEST(SampleStudyTest, TheJournalOpensWithoutItsLabelAndItsSpineClearsTheHeading) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(g.TurnUntilTop("ch1", TGameDriver::kLoadTurns));
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        ASSERT_TRUE(DismissHallTutorial(g, window));
        g.RunCommander("SetGlobalState('story.study', 'told'); FadeAndSetScene('study')");
        ASSERT_TRUE(g.TurnUntil(
            [&] { return window->GetChapter()->GetCurrentScene()->GetName() == str("study"); }, 300));
        g.Turns(100);
        OverlayCursor* cursor = OverlayCursor::overlayCursor;
        ASSERT_NE(nullptr, cursor);
        for (int x = 770; x <= 790; x += 4) {
            g.MoveMouse(x, 374);
            g.Turns(2);
        }
        ASSERT_TRUE(g.TurnUntil(
            [&] { return cursor->GetText() == str("Journal") && cursor->GetTextAlpha() >= 1.0f; }, 200))
            << cursor->GetText().c_str();
        TGameDriver::TFrame const labelled = g.DrawAndReadFrame();
        ASSERT_EQ(1024, labelled.width);
        ASSERT_GT(SampleStudyWhiteBesidePointer(labelled, 790, 374), 10) << "no label beside the pointer";
        g.Click(790, 374);
        ASSERT_TRUE(g.TurnUntilTop("scripts/strip.lua", 60));
        g.Turns(40);  // longer than the label's fade
        TGameDriver::TFrame const open = g.DrawAndReadFrame();
        ASSERT_EQ(1024, open.width);
        EXPECT_EQ(0, SampleStudyWhiteBesidePointer(open, 790, 374)) << "the label stays over the journal";

        // The heading's rows: those with its dark ink right of the first sketch's frame (the
        // sketch lies at x 62 to 362 from y 120). The spine's brown shows in none of them at the
        // fold, and does further down.
        auto near = [](uint32_t p, uint32_t q) {
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) >
                    16)
                    return false;
            return true;
        };
        uint32_t const spine = 0x96785Au;
        bool spineBelow = false;
        for (int x = 506; x < 518; ++x) spineBelow = spineBelow || near(spine, open.At(x, 600));
        EXPECT_TRUE(spineBelow) << std::hex << open.At(511, 600);
        int headingRows = 0;
        int crossed = 0;
        for (int y = 56; y < 140; ++y) {  // below the page's top edge
            int ink = 0;
            for (int x = 380; x < 724; ++x) {
                uint32_t const p = open.At(x, y);
                if (((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80) ++ink;
            }
            if (ink < 3) continue;
            ++headingRows;
            for (int x = 506; x < 518; ++x)
                if (near(spine, open.At(x, y))) ++crossed;
        }
        EXPECT_GT(headingRows, 15);
        if (crossed > 0) g.WriteFramePng(::testing::TempDir() + "journal-spine.png");
        EXPECT_EQ(0, crossed) << "the spine crosses the heading";
    });
}

// The story darkens the HUD as one: every pixel of the panel's column between the bands, cards,
// room photos and labels included, at the same share of its brightness; once the story has
// gone the column is as it was.
TEST(SampleStudyTest, TheStoryDarkensTheHudEvenly) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(g.TurnUntilTop("ch1", TGameDriver::kLoadTurns));
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        ASSERT_TRUE(DismissHallTutorial(g, window));
        g.MoveMouse(600, 300);
        g.RunCommander("SetGlobalState('story.study', 'told'); FadeAndSetScene('study')");
        ASSERT_TRUE(g.TurnUntil(
            [&] { return window->GetChapter()->GetCurrentScene()->GetName() == str("study"); }, 300));
        g.Turns(100);
        TWide_FX* panel = window->GetGui()->GetMessagePanel();
        ASSERT_NE(nullptr, panel);

        auto frame = [&g] {
            g.DrawFrame();
            int width = 0;
            int height = 0;
            std::vector<uint32_t> pixels = g.ReadFrame(&width, &height);
            EXPECT_EQ(1024, width);
            return pixels;
        };
        std::vector<uint32_t> const bright = frame();
        g.RunCommander("Wide_FX(true)");
        ASSERT_TRUE(g.TurnUntil([&] { return panel->GetPanelState() == str("ON_wait"); }, 300));
        g.Turns(5);
        std::vector<uint32_t> const story = frame();
        ASSERT_TRUE(panel->GetLeftStrip()->mTexture && panel->GetTopBand()->mTexture);
        float const shade = window->GetGui()->GetTint().r;
        EXPECT_FLOAT_EQ(0.6f, shade);

        // The column right of the black strip, below the top band (and the hint bar it half
        // covers) and above the bottom band.
        int const left = static_cast<int>(panel->GetLeftStrip()->mTexture->GetWidth());
        int const top = static_cast<int>(panel->GetTopBand()->mTexture->GetHeight()) + 10;
        int const right = 184;
        int const bottom = 668;
        int uneven = 0;
        std::string where;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                uint32_t const was = bright[static_cast<size_t>(y) * 1024 + x];
                uint32_t const now = story[static_cast<size_t>(y) * 1024 + x];
                bool even = true;
                for (int shift : {0, 8, 16}) {
                    float const expected = static_cast<float>((was >> shift) & 0xFF) * shade;
                    even = even && std::abs(static_cast<float>((now >> shift) & 0xFF) - expected) <= 3.0f;
                }
                if (even) continue;
                if (++uneven <= 4) where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
            }
        }
        // A few pixels may change on their own; a part left bright covers thousands.
        int const area = (right - left) * (bottom - top);
        if (uneven > area / 200) g.WriteFramePng(::testing::TempDir() + "study-story-uneven.png");
        EXPECT_LE(uneven, area / 200) << uneven << " pixels of " << area << " not darkened alike:" << where;

        g.RunCommander("Wide_FX(false)");
        ASSERT_TRUE(g.TurnUntil([&] { return !panel->IsStarted(); }, 300));
        EXPECT_FLOAT_EQ(1.0f, window->GetGui()->GetTint().r);
        std::vector<uint32_t> const after = frame();
        int changed = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (after[static_cast<size_t>(y) * 1024 + x] != bright[static_cast<size_t>(y) * 1024 + x])
                    ++changed;
        EXPECT_LE(changed, area / 200);
    });
}
