// The hint button and the shines in the sample chapter, played headless on the driver's clock:
// the button shows after 40 seconds, a click hints an object of the open card (never the same
// one twice in a row), and the room sparkles every 12 seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "hints/butterflybutton.h"
#include "hints/hintsystem.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "hud/gui.h"
#include "scene/chapter.h"
#include "scene/object.h"

namespace {

bool SampleHintsTurnUntilTop(TGameDriver& g, std::string const& name, int turns = TGameDriver::kLoadTurns) {
    return g.TurnUntilTop(name, turns);
}

// Plays on in half-second steps.
void SampleHintsPlay(TGameDriver& g, float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.5f) {
        TGameDriver::Advance(490);
        g.Turn();
    }
}

// The names the log's "Hint1"/"Hint2" calls hint, in order ("HintItem_" and quotes removed).
std::vector<std::string> SampleHintsGiven(std::string const& log) {
    std::vector<std::string> names;
    std::string const marker = "(\"HintItem_";
    for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
        std::string const call = log.substr(at - 5, 5);
        if (call != "Hint1" && call != "Hint2") continue;
        size_t const start = at + marker.size();
        names.push_back(log.substr(start, log.find('"', start) - start));
    }
    return names;
}

size_t SampleHintsCount(std::string const& log, std::string const& what) {
    size_t count = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++count;
    return count;
}

}  // namespace

TEST(SampleHintsTest, ButtonAfterFortySecondsHintsTheOpenCardAndShinesEveryTwelve) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(SampleHintsTurnUntilTop(g, "ch1"));
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        chapter& played = *window->GetChapter();
        TGui& gui = *window->GetGui();
        THintSystem* hints = gui.GetHintSystem();
        ASSERT_NE(nullptr, hints);
        ASSERT_TRUE(DismissHallTutorial(g, window));
        TVec2 const card = played.GetObjectByName("card1")->GetClickZonePos(true);
        g.Click(static_cast<int>(card.x), static_cast<int>(card.y));
        g.Turns(100);
        ASSERT_STREQ("card1", gui.GetActiveClue().c_str());

        g.DrawFrame();
        uint32_t const before = g.Pixel(94, 30);
        g.ClearLog();
        SampleHintsPlay(g, 41.0f);
        ASSERT_EQ(str("Visible"), hints->GetButton()->mState);
        g.DrawFrame();
        EXPECT_NE(before, g.Pixel(94, 30));
        // Three or four 12.5-second sparkles in those 41 seconds.
        size_t const shines = SampleHintsCount(g.Log(), "Shine1(\"hall\",\"ShineItem_");
        EXPECT_GE(shines, 3u) << g.Log();
        EXPECT_LE(shines, 4u) << g.Log();

        std::vector<std::string> given;
        for (int round = 0; round < 3; ++round) {
            g.ClearLog();
            g.Click(94, 30);
            g.Turns(3);
            std::vector<std::string> const now = SampleHintsGiven(g.Log());
            ASSERT_EQ(1u, now.size()) << g.Log();
            given.push_back(now.front());
            SampleHintsPlay(g, 41.0f);
        }
        for (std::string const& name : given) EXPECT_TRUE(gui.ClueInList("card1", name.c_str())) << name;
        EXPECT_NE(given[0], given[1]);
        EXPECT_NE(given[1], given[2]);
    });
}
