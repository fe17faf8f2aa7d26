// The help screen on the virtual clock: paging with its buttons (each press one "coolbutton"),
// the buttons of the first and last pages doing nothing, a close during the opening fade, a
// click beside the buttons, its globals gone with it, and its texts clear of the pages' sketches.
#include "frontend/help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/math/color32.h"
#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "core/text/textsprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "ho/support/frontenddialog.h"
#include "ho/support/gamedriver.h"
#include "ui/puzzle_button.h"

using namespace frontendtest;

namespace {

char const* const kHelpProbe = R"(
PushModal("help level")
MakeDialog({ Help({ name = "help", x = 0, y = 0, w = 1024, h = 768 }) })
)";

void HelpFrames(TGameDriver& g, int n) {
    for (int i = 0; i < n; ++i) g.RunTopModalTasks(13);
}

int CountSounds(TGameDriver& g) {
    std::string const& log = g.Log();
    int count = 0;
    for (size_t at = log.find("coolbutton"); at != std::string::npos; at = log.find("coolbutton", at + 1))
        ++count;
    return count;
}

class HelpTest : public ::testing::Test {
protected:
    void Run(std::function<void(TGameDriver&, THelp*)> const& body) {
        game.RunGame([&](TGameDriver& g) {
            g.Turns(5);
            g.RunLua(kHelpProbe);
            THelp* help = Find<THelp>("help");
            ASSERT_NE(nullptr, help);
            // Hit areas of their own, whether or not the buttons' pictures are there.
            for (TPuzzle_Button* button :
                 {help->GetCloseButton(), help->GetNextButton(), help->GetBackButton()}) {
                button->SetRect(TRect(0, 0, 60, 40));
                button->mUseRect = true;
            }
            g.ClearLog();
            body(g, help);
        });
    }
    TGameDriver game;
};

// Points on the buttons, in the window's coordinates.
TPoint const kHelpNext(915 + 30, 662 + 20);
TPoint const kHelpBack(33 + 30, 662 + 20);
TPoint const kHelpClose(925 + 30, 74 + 20);

TEST_F(HelpTest, ButtonsPageThroughAndTheEndsDoNotReact) {
    Run([](TGameDriver& g, THelp* help) {
        EXPECT_EQ(23u, help->GetTexts().size());
        HelpFrames(g, 1);
        struct {
            TPoint point;
            int page;
            int sounds;
        } const steps[] = {
            {kHelpBack, 1, 0},                                               // page 1: back does nothing
            {kHelpNext, 2, 1}, {kHelpNext, 3, 2}, {kHelpNext, 3, 2},         // page 3: next does nothing
            {kHelpBack, 2, 3}, {kHelpBack, 1, 4}, {TPoint(500, 400), 1, 4},  // beside the buttons
        };
        for (auto const& step : steps) {
            EXPECT_FALSE(help->OnMouseDown(step.point));
            help->OnMouseUp(step.point);
            EXPECT_EQ(step.page, help->GetPage());
            EXPECT_EQ(step.sounds, CountSounds(g));
            // The pages and the buttons' states follow on the next tick.
            HelpFrames(g, 1);
            for (int page = 1; page <= THelp::kPageCount; ++page)
                EXPECT_EQ(page == step.page, help->GetPageSprite(page)->mVisible) << page;
            EXPECT_EQ(step.page != 1, help->GetBackButton()->mEnabled);
            EXPECT_EQ(step.page != 3, help->GetNextButton()->mEnabled);
        }
    });
}

TEST_F(HelpTest, CloseDuringTheOpeningFadeTurnsItRoundAndClosesWhenBlack) {
    Run([](TGameDriver& g, THelp* help) {
        CountCloses(g);
        HelpFrames(g, 10);  // 0.13 s of the 0.4 s fade
        float const atClose = help->GetCoverAlpha();
        EXPECT_GT(atClose, 0.5f);
        EXPECT_LT(atClose, 0.8f);
        help->OnMouseDown(kHelpClose);
        EXPECT_EQ(1, CountSounds(g));
        HelpFrames(g, 2);
        EXPECT_GT(help->GetCoverAlpha(), atClose);
        EXPECT_EQ("0", g.EvalLua("closes"));
        HelpFrames(g, 15);
        EXPECT_EQ("1", g.EvalLua("closes"));
    });
}

TEST_F(HelpTest, AnAlphaEqualToTheCurrentEndsTheFadeWithoutClosing) {
    Run([](TGameDriver& g, THelp* help) {
        CountCloses(g);
        HelpFrames(g, 40);
        EXPECT_FLOAT_EQ(0.0f, help->GetCoverAlpha());
        g.RunLua("ChangeHelpAlpha(0)");
        EXPECT_TRUE(help->IsFading());
        HelpFrames(g, 1);
        EXPECT_FALSE(help->IsFading());
        EXPECT_EQ("0", g.EvalLua("closes"));
        g.RunLua("ChangeHelpAlpha(0.5)");
        HelpFrames(g, 20);
        EXPECT_FLOAT_EQ(0.5f, help->GetCoverAlpha());
        g.RunLua("CloseMe()");
        HelpFrames(g, 20);
        EXPECT_EQ("1", g.EvalLua("closes"));
        g.Turns(3);
        EXPECT_EQ("nil nil", g.EvalLua("tostring(CloseMe) .. ' ' .. tostring(ChangeHelpAlpha)"));
    });
}

// No text of a page runs over a line of the page's sketches: a frame that names a thing holds
// its title and text inside, clear of its border.
TEST(HelpPagesTest, NoTextCrossesTheLinesOfItsPage) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());  // the pages come with the menu's group
        g.RunLua(kHelpProbe);
        THelp* help = Find<THelp>("help");
        ASSERT_NE(nullptr, help);
        int checked = 0;
        for (int page = 1; page <= 3; ++page) {
            boost::shared_ptr<TSprite> const& sheet = help->GetPageSprite(page);
            ASSERT_TRUE(sheet && sheet->mTexture) << page;
            TTexture& picture = *sheet->mTexture;
            TColor32* pixels = nullptr;
            unsigned int pitch = 0;
            ASSERT_TRUE(picture.Lock(&pixels, &pitch)) << page;
            int const width = static_cast<int>(picture.GetWidth());
            int const height = static_cast<int>(picture.GetHeight());
            for (THelp::sHelpText const& text : help->GetTexts()) {
                if (text.mText->mParent != sheet.get() || !text.mText->mTextGraphic) continue;
                ++checked;
                TRect bounds;
                text.mText->mTextGraphic->GetTextBounds(&bounds, 1.0f);
                // The glyphs and their shadow, two pixels down and right, in the page's pixels.
                int const left = static_cast<int>(text.mPosition.x) + bounds.left;
                int const top = static_cast<int>(text.mPosition.y) + bounds.top;
                int const right = static_cast<int>(text.mPosition.x) + bounds.right + 2;
                int const bottom = static_cast<int>(text.mPosition.y) + bounds.bottom + 2;
                int crossed = 0;
                for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
                    for (int x = std::max(0, left); x < std::min(width, right); ++x)
                        if ((pixels[static_cast<size_t>(y) * pitch + x].argb >> 24) >= 150) ++crossed;
                EXPECT_EQ(0, crossed) << "page " << page << ": \"" << text.mString.c_str() << "\" at " << left
                                      << "," << top << " to " << right << "," << bottom;
            }
            picture.Unlock();
        }
        EXPECT_EQ(23, checked);
    });
}

// Every text shows whole in its box (no line cut off below it) and reads against what lies
// behind it: the page's picture over the help's sheet, under the text's box, has a contrast of at
// least 3 to 1 with the text's colour (relative luminance, as for print on a screen). White text
// on a light parchment does not.
TEST(HelpPagesTest, EveryTextShowsWholeAndReadsAgainstItsPage) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        g.RunLua(kHelpProbe);
        THelp* help = Find<THelp>("help");
        ASSERT_NE(nullptr, help);
        auto const linear = [](float c) {
            return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        };
        auto const luminance = [&](float r, float g2, float b) {
            return 0.2126f * linear(r) + 0.7152f * linear(g2) + 0.0722f * linear(b);
        };
        // The sheet's texels and each page's, read once.
        auto const texels = [](TTexture& texture, std::vector<TColor32>* out) {
            TColor32* pixels = nullptr;
            unsigned int pitch = 0;
            if (!texture.Lock(&pixels, &pitch)) return false;
            for (unsigned y = 0; y < texture.GetHeight(); ++y)
                out->insert(out->end(), pixels + y * pitch, pixels + y * pitch + texture.GetWidth());
            texture.Unlock();
            return true;
        };
        TSprite* const sheetSprite = help->GetPageSprite(1)->mParent;
        ASSERT_TRUE(sheetSprite && sheetSprite->mTexture);
        TTexture& sheet = *sheetSprite->mTexture;
        std::vector<TColor32> back;
        ASSERT_TRUE(texels(sheet, &back));
        int const sheetWidth = static_cast<int>(sheet.GetWidth());
        int checked = 0;
        for (int page = 1; page <= 3; ++page) {
            boost::shared_ptr<TSprite> const& pageSprite = help->GetPageSprite(page);
            ASSERT_TRUE(pageSprite && pageSprite->mTexture);
            TTexture& picture = *pageSprite->mTexture;
            std::vector<TColor32> front;
            ASSERT_TRUE(texels(picture, &front));
            int const width = static_cast<int>(picture.GetWidth());
            int const height = static_cast<int>(picture.GetHeight());
            int const pageX = static_cast<int>(pageSprite->mDrawSpec.mMatrix[2].x);
            int const pageY = static_cast<int>(pageSprite->mDrawSpec.mMatrix[2].y);
            for (THelp::sHelpText const& text : help->GetTexts()) {
                if (text.mText->mParent != pageSprite.get()) continue;
                ++checked;
                ASSERT_TRUE(text.mText->mTextGraphic) << text.mString.c_str();
                TRect laid;
                text.mText->mTextGraphic->GetTextBounds(&laid, 1.0f);
                EXPECT_LE(laid.bottom, text.mBox.bottom - text.mBox.top)
                    << "page " << page << ": \"" << text.mString.c_str() << "\" is cut";
                double sum = 0.0;
                int count = 0;
                for (int y = 0; y < text.mBox.bottom - text.mBox.top; ++y) {
                    for (int x = 0; x < text.mBox.right - text.mBox.left; ++x) {
                        int const px = static_cast<int>(text.mPosition.x) + x;
                        int const py = static_cast<int>(text.mPosition.y) + y;
                        int const sx = px + pageX;
                        int const sy = py + pageY;
                        if (sx < 0 || sy < 0 || sx >= sheetWidth || sy >= static_cast<int>(sheet.GetHeight()))
                            continue;
                        uint32_t const under = back[static_cast<size_t>(sy) * sheetWidth + sx].argb;
                        uint32_t const over = (px >= 0 && py >= 0 && px < width && py < height)
                                                  ? front[static_cast<size_t>(py) * width + px].argb
                                                  : 0u;
                        float const a = static_cast<float>(over >> 24) / 255.0f;
                        auto const channel = [&](int shift) {
                            return (static_cast<float>((over >> shift) & 0xFF) * a +
                                    static_cast<float>((under >> shift) & 0xFF) * (1.0f - a)) /
                                   255.0f;
                        };
                        sum += luminance(channel(16), channel(8), channel(0));
                        ++count;
                    }
                }
                ASSERT_LT(0, count) << text.mString.c_str();
                float const behind = static_cast<float>(sum / count);
                float const ink = luminance(text.mColour.r, text.mColour.g, text.mColour.b);
                float const contrast = (std::max(ink, behind) + 0.05f) / (std::min(ink, behind) + 0.05f);
                EXPECT_LE(3.0f, contrast) << "page " << page << ": \"" << text.mString.c_str() << "\"";
            }
        }
        EXPECT_EQ(23, checked);
    });
}

}  // namespace
