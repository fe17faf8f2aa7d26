// The credits screen on the virtual clock: the endless scroll, the logo clear of the text, a
// press during the opening fade, the alpha a script asks for, the window the credits task makes,
// and its globals gone with it.
#include "frontend/credits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "core/text/textline.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "ho/support/frontenddialog.h"
#include "ho/support/gamedriver.h"

using namespace frontendtest;

namespace {

char const* const kCreditsProbe = R"(
PushModal("credits level")
MakeDialog({ Credits({ name = "credits", x = 0, y = 0, w = 1024, h = 768 }) })
)";

void CreditsFrames(TGameDriver& g, int n) {
    for (int i = 0; i < n; ++i) g.RunTopModalTasks(13);
}

TEST(CreditsTest, TheTextScrollsUpAndIsBackAtTheBottomAfterOnePass) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.Turns(5);
        g.RunLua(kCreditsProbe);
        TCredits* credits = Find<TCredits>("credits");
        ASSERT_NE(nullptr, credits);
        EXPECT_FLOAT_EQ(768.0f, credits->mTextY);
        EXPECT_FLOAT_EQ(1.0f, credits->mCoverAlpha);
        CreditsFrames(g, 1);
        float const start = credits->mTextY;
        CreditsFrames(g, 769);  // 9.997 s at 34.5 pixels per second
        EXPECT_NEAR(start - 9.997f * 34.5f, credits->mTextY, 0.5f);
        EXPECT_FLOAT_EQ(credits->mTextY + 15.0f, credits->mLogo->mDrawSpec.mMatrix[2].y);
        EXPECT_FLOAT_EQ(0.0f, credits->mCoverAlpha);
        // The rest of the 66.7 s pass: the text starts again from the bottom edge.
        float lowest = 1000.0f;
        for (int i = 0; i < 4360; ++i) {
            CreditsFrames(g, 1);
            lowest = std::min(lowest, credits->mTextY);
        }
        EXPECT_LT(lowest, 768.0f - 2290.0f);
        EXPECT_GT(credits->mTextY, 768.0f - 40.0f);
    });
}

TEST(CreditsTest, APressDuringTheOpeningFadeTurnsItToBlackThenClosesOnce) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.Turns(5);
        g.RunLua(kCreditsProbe);
        TCredits* credits = Find<TCredits>("credits");
        ASSERT_NE(nullptr, credits);
        CountCloses(g);
        CreditsFrames(g, 9);  // 0.104 s of the 0.4 s fade
        float const atPress = credits->mCoverAlpha;
        EXPECT_GT(atPress, 0.6f);
        EXPECT_LT(atPress, 0.9f);
        EXPECT_TRUE(credits->OnMouseDown(TPoint(500, 500)));
        CreditsFrames(g, 3);
        EXPECT_GT(credits->mCoverAlpha, atPress);
        EXPECT_EQ("0", g.EvalLua("closes"));
        CreditsFrames(g, 20);
        EXPECT_EQ("1", g.EvalLua("closes"));
        CreditsFrames(g, 5);
        EXPECT_EQ("1", g.EvalLua("closes"));
    });
}

TEST(CreditsTest, AScriptHalfDarkensItAndTheTextRunsOn) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.Turns(5);
        g.RunLua(kCreditsProbe);
        TCredits* credits = Find<TCredits>("credits");
        ASSERT_NE(nullptr, credits);
        CreditsFrames(g, 40);
        g.RunLua("ChangeCreditsAlpha(0.5)");
        CreditsFrames(g, 40);
        EXPECT_FLOAT_EQ(0.5f, credits->mCoverAlpha);
        EXPECT_FLOAT_EQ(0.5f, credits->mCover->mDrawSpec.mAlpha);
        EXPECT_FALSE(credits->mFading);
        float const y = credits->mTextY;
        CreditsFrames(g, 10);
        EXPECT_LT(credits->mTextY, y);
    });
}

// The studio's logo rides on the text as it scrolls, 15 pixels below the text's top edge: the
// sample's credits leave it that room, so no line of the text runs under it.
TEST(CreditsTest, TheLogoRidesAboveTheFirstLineOfText) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());  // the logo comes with the menu's group
        g.RunLua(kCreditsProbe);
        TCredits* credits = Find<TCredits>("credits");
        ASSERT_NE(nullptr, credits);
        ASSERT_NE(nullptr, credits->mText);
        ASSERT_TRUE(credits->mLogo->mTexture);
        float const logoBottom = credits->mLogo->mDrawSpec.mMatrix[2].y - credits->mTextY +
                                 static_cast<float>(credits->mLogo->mTexture->GetHeight());
        // The top of the first line that shows anything, from the text's top edge.
        int firstLine = 0;
        bool found = false;
        for (auto const& line : credits->mText->GetLines()) {
            if (!line->mRuns.empty()) {
                found = true;
                break;
            }
            firstLine += line->mSize;
        }
        ASSERT_TRUE(found);
        EXPECT_GE(static_cast<float>(firstLine), logoBottom);
    });
}

TEST(CreditsTest, TheTasksWindowStartsClearAndTellsTheTaskWhenItGoes) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.Turns(5);
        TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
        int notices = 0;
        auto* credits = new TCredits(true);
        credits->SetFinishNotice([&notices] { ++notices; });
        top->AdoptChild(credits, false);
        credits->CInit();
        EXPECT_EQ(1024, credits->GetWindowWidth());
        EXPECT_FLOAT_EQ(0.0f, credits->mCoverAlpha);
        EXPECT_FALSE(credits->mFading);
        EXPECT_EQ("function", g.EvalLua("type(CloseMe)"));
        top->OrphanChild(credits);
        delete credits;
        EXPECT_EQ(1, notices);
        EXPECT_EQ("nil nil", g.EvalLua("tostring(CloseMe) .. ' ' .. tostring(ChangeCreditsAlpha)"));
    });
}

}  // namespace
