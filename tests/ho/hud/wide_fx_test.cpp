// The message panel on an injected clock: the bands' slide and the HUD's tint, lines that fade
// in and out, clicks that resume the waiting script only once its line is fully shown, the
// slide-out that waits for the line to fade, a slide-out reversed, a line shown twice, and the
// line and script the HUD hands its panel.
#include "hud/wide_fx.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "ho/support/cluetestsupport.h"
#include "hud/gui.h"

namespace {

struct TPanelUnderTest {
    TPanelUnderTest() {
        panel.mGui = &gui;
        panel.mResume = [this](unsigned id) { resumed.push_back(id); };
    }
    void Tick(float seconds) {
        // Whole 1/64 s steps, so the fractions come out exact.
        for (int step = 0; step < static_cast<int>(seconds * 64.0f + 0.5f); ++step)
            panel.Update(1.0f / 64.0f);
    }
    float BottomY() const { return panel.GetBottomBand()->mDrawSpec.mMatrix[2].y; }
    float TopY() const { return panel.GetTopBand()->mDrawSpec.mMatrix[2].y; }
    float LeftX() const { return panel.GetLeftStrip()->mDrawSpec.mMatrix[2].x; }
    float HudShade() const { return gui.GetTint().r; }

    TGui gui;
    TWide_FX panel;
    std::vector<unsigned> resumed;
};

}  // namespace

TEST(WideFxTest, BandsSlideInWhileTheHudDarkensAndLinesWaitForTheirClick) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink&) {
        TPanelUnderTest t;
        EXPECT_EQ(str("OFF_wait"), t.panel.GetPanelState());
        t.panel.SetActive(true);
        EXPECT_TRUE(t.panel.IsStarted());
        // Set during the slide-in, shown once the bands are in place.
        t.panel.SetText("The first line", 7);
        ASSERT_TRUE(t.panel.GetBottomBand()->mTexture);
        float const h = static_cast<float>(t.panel.GetBottomBand()->mTexture->GetHeight());
        float const w = static_cast<float>(t.panel.GetLeftStrip()->mTexture->GetWidth());
        struct Case {
            float seconds;  // since the last row
            float shade;
            float fraction;
        } const slide[] = {{0.0f, 1.0f, 0.0f}, {0.5f, 0.8f, 0.5f}, {0.5f, 0.6f, 1.0f}};
        for (Case const& c : slide) {
            if (c.seconds == 0.0f)
                t.panel.Update(0.0f);
            else
                t.Tick(c.seconds);
            EXPECT_FLOAT_EQ(c.shade, t.HudShade()) << "f = " << c.fraction;
            EXPECT_FLOAT_EQ(c.shade, t.panel.GetHudTint().g);
            EXPECT_FLOAT_EQ(768.0f - c.fraction * h, t.BottomY());
            EXPECT_FLOAT_EQ(-h + c.fraction * h, t.TopY());
            EXPECT_FLOAT_EQ(-w + c.fraction * w, t.LeftX());
            EXPECT_FLOAT_EQ(t.BottomY(), t.panel.GetTextPosition().y);
            EXPECT_EQ(str("NotSeen"), t.panel.GetTextState());
        }
        EXPECT_EQ(str("Going_ON"), t.panel.GetPanelState());
        t.Tick(1.0f / 64.0f);
        EXPECT_EQ(str("ON_wait"), t.panel.GetPanelState());
        EXPECT_FLOAT_EQ(0.6f, t.HudShade());

        // Half faded in: a click does nothing and is not remembered.
        t.Tick(0.25f);
        EXPECT_EQ(str("AlphaUP"), t.panel.GetTextState());
        EXPECT_EQ(str("The first line"), t.panel.GetShownText());
        EXPECT_FALSE(t.panel.OnMouseDown());
        t.Tick(0.25f);
        EXPECT_EQ(str("Seen"), t.panel.GetTextState());
        EXPECT_TRUE(t.resumed.empty());
        // Fully shown: the click resumes the script once.
        EXPECT_TRUE(t.panel.OnMouseDown());
        EXPECT_FALSE(t.panel.OnMouseDown());
        EXPECT_EQ((std::vector<unsigned>{7}), t.resumed);

        // The next line: the old one fades out, the new one in.
        t.panel.SetText("The second line", 8);
        t.Tick(0.25f);
        EXPECT_EQ(str("AlphaDOWN"), t.panel.GetTextState());
        EXPECT_EQ(str("The first line"), t.panel.GetShownText());
        t.Tick(0.25f + 1.0f / 64.0f);
        EXPECT_EQ(str("AlphaUP"), t.panel.GetTextState());
        EXPECT_EQ(str("The second line"), t.panel.GetShownText());
        t.Tick(0.5f);
        EXPECT_TRUE(t.panel.OnMouseDown());
        // The same line again is shown again and can be clicked away again.
        t.panel.SetText("The second line", 9);
        EXPECT_FALSE(t.panel.OnMouseDown());
        t.Tick(1.1f);
        EXPECT_EQ(str("Seen"), t.panel.GetTextState());
        EXPECT_TRUE(t.panel.OnMouseDown());
        EXPECT_EQ((std::vector<unsigned>{7, 8, 9}), t.resumed);
    });
}

TEST(WideFxTest, SwitchingOffFadesTheLineThenSlidesOutAndOnAgainReverses) {
    TGameDriver game;
    RunWithCardPictures(game, [&](TGameDriver&, TPostSink&) {
        TPanelUnderTest t;
        t.panel.SetActive(false);  // off already: nothing
        EXPECT_EQ(str("OFF_wait"), t.panel.GetPanelState());
        t.panel.SetActive(true);
        t.panel.SetText("A line", 3);
        t.Tick(1.0f + 1.0f / 64.0f + 0.5f);
        ASSERT_EQ(str("Seen"), t.panel.GetTextState());
        float const onY = t.BottomY();

        t.panel.SetActive(false);
        t.panel.SetActive(true);  // does not withdraw the request
        t.Tick(0.25f);
        EXPECT_EQ(str("AlphaDOWN"), t.panel.GetTextState());
        EXPECT_EQ(str("ON_wait"), t.panel.GetPanelState());
        t.Tick(0.25f + 1.0f / 64.0f);
        EXPECT_EQ(str("Going_OFF"), t.panel.GetPanelState());
        EXPECT_FLOAT_EQ(onY, t.BottomY());
        // The tint goes back from 0.6 towards 1.0 while the bands slide out.
        float shade = t.HudShade();
        EXPECT_NEAR(0.6f, shade, 0.01f);
        for (int step = 0; step < 32; ++step) {
            t.Tick(1.0f / 64.0f);
            EXPECT_GT(t.HudShade(), shade);
            shade = t.HudShade();
        }
        EXPECT_NEAR(0.8f, shade, 0.01f);
        float const halfway = t.BottomY();
        EXPECT_GT(halfway, onY);
        EXPECT_LT(halfway, 768.0f);

        // On again: back in from where it is, the line gone.
        t.panel.SetActive(true);
        EXPECT_EQ(str("Going_ON"), t.panel.GetPanelState());
        EXPECT_EQ(str(""), t.panel.GetShownText());
        t.Tick(1.0f / 64.0f);
        EXPECT_LT(t.BottomY(), halfway);
        t.Tick(0.5f);
        EXPECT_EQ(str("ON_wait"), t.panel.GetPanelState());
        EXPECT_FLOAT_EQ(onY, t.BottomY());

        // Off for good: no line on show, so the slide-out starts at once and ends off.
        t.panel.SetActive(false);
        t.Tick(1.0f / 64.0f);
        EXPECT_EQ(str("Going_OFF"), t.panel.GetPanelState());
        t.Tick(1.0f + 2.0f / 64.0f);
        EXPECT_EQ(str("OFF_wait"), t.panel.GetPanelState());
        EXPECT_FALSE(t.panel.IsStarted());
        EXPECT_FLOAT_EQ(1.0f, t.HudShade());
        EXPECT_FALSE(t.panel.GetBottomBand()->mTexture);
        EXPECT_EQ((std::vector<unsigned>{}), t.resumed);
    });
}

TEST(WideFxTest, WithoutItsPicturesThePanelStillResumesTheScript) {
    TGameDriver game;
    game.RunEngine([](TGameDriver&) {
        TPanelUnderTest t;
        t.panel.SetActive(true);
        t.panel.SetText("Unseen bands", 4);
        t.Tick(2.0f);
        EXPECT_FALSE(t.panel.GetBottomBand()->mTexture);
        EXPECT_EQ(str("Seen"), t.panel.GetTextState());
        EXPECT_TRUE(t.panel.OnMouseDown());
        EXPECT_EQ((std::vector<unsigned>{4}), t.resumed);
    });
}

TEST(WideFxTest, TheHudHandsItsLineAndScriptToItsPanel) {
    TGameDriver game;
    game.RunEngine([](TGameDriver&) {
        std::vector<unsigned> resumed;
        TGui gui;
        auto owned = std::make_unique<TWide_FX>();
        TWide_FX* panel = owned.get();
        panel->mGui = &gui;
        panel->mResume = [&](unsigned id) { resumed.push_back(id); };
        gui.SetPart(TGui::kMessagePanelPart, std::move(owned));
        gui.SetWide_FX(true);
        gui.SetWide_FX_Text("Read me", 7);
        EXPECT_TRUE(panel->IsStarted());
        for (int step = 0; step < 128; ++step) panel->Update(1.0f / 64.0f);
        EXPECT_EQ(str("Read me"), panel->GetShownText());
        EXPECT_TRUE(panel->OnMouseDown());
        EXPECT_EQ((std::vector<unsigned>{7}), resumed);
    });
}
