// The hall's first tip, played headless from the main menu: a find counts only once its clue card
// has been taken, so the tip's arrow points at the card lying on the floor and its text says to
// pick the card up first; done so, a second tip points at the candle, which is then found. A
// player who took the card while the welcome message showed is shown the candle at once, and one
// who left the game while the candle's tip showed is shown it again on Continue. The arrows are
// read back from drawn frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/chaptersteps.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "tasks/okbutton2.h"
#include "tasks/popuptutorial.h"

namespace {

// The hall's tip once it shows; null when it does not come.
TPopUpTutorial* HallTipShowing(TGameDriver& g) {
    gamewindow* window = TChapterSteps::Window();
    TTaskManager* tasks = window ? window->GetTaskManager() : nullptr;
    if (!tasks) return nullptr;
    TPopUpTutorial* tip = nullptr;
    g.TurnUntil(
        [&] {
            std::vector<TIDTask*> const found = tasks->FindTasks("PopUpTutorial");
            tip = found.empty() ? nullptr : dynamic_cast<TPopUpTutorial*>(found.front());
            return tip && tip->GetState() == TPopUpTutorial::kShowing;
        },
        700);
    return tip && tip->GetState() == TPopUpTutorial::kShowing ? tip : nullptr;
}

// The point the tip's arrow points at (it stands 52 left of it, its bottom 30 above it).
TPoint HallTipTarget(TPopUpTutorial const& tip) {
    TVec2 const arrow = tip.GetArrowPosition();
    float const height =
        static_cast<float>(tip.GetArrow()->mTexture ? tip.GetArrow()->mTexture->GetHeight() : 0);
    return TPoint(static_cast<int>(arrow.x + 52.0f), static_cast<int>(arrow.y + 30.0f + height));
}

// The arrow's golden pixels in the strip above the point.
int HallTipArrowAbove(TGameDriver& g, TPoint const& target) {
    g.DrawFrame();
    int gold = 0;
    for (int y = target.y - 100; y < target.y - 30; ++y)
        for (int x = target.x - 6; x <= target.x + 6; ++x) {
            uint32_t const p = g.Pixel(x, y);
            int const r = static_cast<int>((p >> 16) & 0xFF), gr = static_cast<int>((p >> 8) & 0xFF),
                      b = static_cast<int>(p & 0xFF);
            if (r > 220 && gr > 180 && gr < 215 && b < 120) ++gold;
        }
    return gold;
}

void HallTipOk(TGameDriver& g, TPopUpTutorial const& tip) {
    TOkButton2 const* ok = tip.GetOkButton();
    g.Click(ok->mX + 58, ok->mY + 15);
    g.Turns(60);
}

std::string HallTutorialStep(TGameDriver& g) {
    return g.EvalCommander("GetGlobalState('tutorial.hall', '')");
}

// Whether a tip is up (showing or fading) after the turns.
bool ATipComesWithin(TGameDriver& g, int turns) {
    gamewindow* window = TChapterSteps::Window();
    TTaskManager* tasks = window ? window->GetTaskManager() : nullptr;
    return g.TurnUntil([&] { return tasks && !tasks->FindTasks("PopUpTutorial").empty(); }, turns);
}

}  // namespace

TEST(HallTipPlayTest, TheFirstTipPointsAtTheCardAndTheCandleIsFoundOnceTheCardIsTaken) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(g.TurnUntilTop("ch1", TGameDriver::kLoadTurns));
        TChapterSteps steps(g);
        TPopUpTutorial* tip = HallTipShowing(g);
        ASSERT_NE(nullptr, tip);
        TPoint const card = TChapterSteps::Middle("card1");
        TPoint const target = HallTipTarget(*tip);
        EXPECT_EQ(242, target.x);
        EXPECT_EQ(599, target.y);
        EXPECT_LT(std::abs(target.x - card.x), 20) << card.x;
        EXPECT_LT(std::abs(target.y - card.y), 30) << card.y;
        EXPECT_GT(HallTipArrowAbove(g, target), 100) << "no arrow over the card";
        EXPECT_EQ(
            "Pick up this clue card first: it lists the objects hidden in the room. Then click each one "
            "when you find it.",
            g.EvalCommander("GetThisString('tut_hall_card')"));

        // As the tip says: the card, which brings the tip that points at the candle, then the
        // candle.
        HallTipOk(g, *tip);
        EXPECT_EQ("card", g.EvalCommander("GetGlobalState('tutorial.hall', '')"));
        ASSERT_TRUE(steps.PickCard("card1"));
        tip = HallTipShowing(g);
        ASSERT_NE(nullptr, tip) << "no tip once the card is taken";
        TPoint const candle = HallTipTarget(*tip);
        EXPECT_EQ(320, candle.x);
        EXPECT_EQ(435, candle.y);
        EXPECT_GT(HallTipArrowAbove(g, candle), 100) << "no arrow over the candle";
        HallTipOk(g, *tip);
        EXPECT_EQ("done", g.EvalCommander("GetGlobalState('tutorial.hall', '')"));
        EXPECT_TRUE(steps.FindObject("candle"));
    });
}

TEST(HallTipPlayTest, ACardTakenWhileTheWelcomeShowsLeavesTheTipPointingAtTheCandle) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(g.TurnUntilTop("ch1", TGameDriver::kLoadTurns));
        g.Turns(150);  // the HUD's fade-in is over; the welcome message shows
        ASSERT_EQ("", g.EvalCommander("GetGlobalState('tutorial.hall', '')"));
        TChapterSteps steps(g);
        ASSERT_TRUE(steps.PickCard("card1"));
        TPopUpTutorial* tip = HallTipShowing(g);
        ASSERT_NE(nullptr, tip);
        TPoint const target = HallTipTarget(*tip);
        EXPECT_EQ(320, target.x);
        EXPECT_EQ(435, target.y);
        EXPECT_GT(HallTipArrowAbove(g, target), 100) << "no arrow over the candle";
        HallTipOk(g, *tip);
        EXPECT_TRUE(steps.FindObject("candle"));
    });
}

// The game left while the tip that points at the candle shows, by the close box or by the pause
// dialog's "Main menu", keeps that step ("candle") in its save. Continue, after a restart or from
// the menu the game went back to, shows that tip again, once, and its OK ends the tutorial as in
// a run without a stop; the next start shows no tip.
TEST(HallTipPlayTest, TheCandleTipShowingWhenTheGameIsLeftShowsAgainOnContinue) {
    auto const continueToTheCandleTip = [](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());  // Continue
        ASSERT_TRUE(g.TurnUntilTop("ch1", TGameDriver::kLoadTurns));
        EXPECT_EQ("candle", HallTutorialStep(g));
        TPopUpTutorial* tip = HallTipShowing(g);
        ASSERT_NE(nullptr, tip) << "no tip on Continue";
        TPoint const candle = HallTipTarget(*tip);
        EXPECT_EQ(320, candle.x);
        EXPECT_EQ(435, candle.y);
        EXPECT_GT(HallTipArrowAbove(g, candle), 100) << "no arrow over the candle";
        HallTipOk(g, *tip);
        EXPECT_EQ("done", HallTutorialStep(g));
        EXPECT_FALSE(ATipComesWithin(g, 300)) << "the tip came twice";
        TChapterSteps steps(g);
        EXPECT_TRUE(steps.FindObject("candle"));
    };
    for (bool const closeBox : {true, false}) {
        SCOPED_TRACE(closeBox ? "close box" : "pause, Main menu");
        TGameDriver game;
        game.RunGame([&](TGameDriver& g) {
            ASSERT_TRUE(g.PlayFromMainMenu());
            ASSERT_TRUE(g.TurnUntilTop("ch1", TGameDriver::kLoadTurns));
            ASSERT_TRUE(DismissHallTutorial(g, TChapterSteps::Window()));  // the card's tip
            TChapterSteps steps(g);
            ASSERT_TRUE(steps.PickCard("card1"));
            ASSERT_NE(nullptr, HallTipShowing(g)) << "no tip once the card is taken";
            ASSERT_EQ("candle", HallTutorialStep(g));
            if (closeBox) {
                g.RequestClose();
                g.Turns(5);
                return;
            }
            g.PressKey(TEvent::kEscape);
            ASSERT_TRUE(g.TurnUntilTop("scripts/pause.lua", 20));
            g.Turns(60);
            g.Click(272 + 260 + 80, 224 + 240 + 22);  // "Main menu"
            ASSERT_TRUE(g.TurnUntilMainMenu());
            continueToTheCandleTip(g);
        });
        if (closeBox) game.RunGame(continueToTheCandleTip);
        game.RunGame([](TGameDriver& g) {
            ASSERT_TRUE(g.PlayFromMainMenu());
            ASSERT_TRUE(g.TurnUntilTop("ch1", TGameDriver::kLoadTurns));
            EXPECT_EQ("done", HallTutorialStep(g));
            EXPECT_FALSE(ATipComesWithin(g, 300));
        });
    }
}
