// A driver's run that never reaches the game fails the test and says why, whatever entry started
// it: a test whose game could not open its display, or could not start at all, drove nothing and
// must not pass.
#include "ho/support/gamedriver.h"

#include <SDL2/SDL.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets an environment variable for the scope, then puts back what was there.
class TScopedVariable {
public:
    TScopedVariable(char const* name, char const* value) : mName(name) {
        if (char const* old = std::getenv(name)) mOld = old;
        setenv(name, value, 1);
    }
    ~TScopedVariable() {
        if (mOld) {
            setenv(mName, mOld->c_str(), 1);
        } else {
            unsetenv(mName);
        }
    }
    TScopedVariable(TScopedVariable const&) = delete;
    TScopedVariable& operator=(TScopedVariable const&) = delete;

private:
    char const* mName;
    std::optional<std::string> mOld;
};

struct TRunOutcome {
    bool bodyRan = false;
    std::vector<std::string> fatalFailures;
    int otherFailures = 0;
};

// What the run reported, kept out of this test's own result.
TRunOutcome RunCaught(std::function<void(TGameDriver&, bool*)> const& run) {
    TRunOutcome outcome;
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter catcher(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        TGameDriver game;
        run(game, &outcome.bodyRan);
    }
    for (int i = 0; i < results.size(); ++i) {
        ::testing::TestPartResult const& result = results.GetTestPartResult(i);
        if (result.fatally_failed()) {
            outcome.fatalFailures.push_back(result.message());
        } else if (result.failed()) {
            ++outcome.otherFailures;
        }
    }
    return outcome;
}

}  // namespace

TEST(GameDriverTest, ARunThatNeverReachesTheGameFailsAndSaysWhy) {
    // A driver SDL does not have: the video system cannot start, as on a machine without a display.
    char const kNoDriver[] = "velmora-no-such-driver";
    ASSERT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO))
        << "SDL's video system was left running: no display would fail";
    struct Case {
        char const* what;
        char const* variable;  // set for the run
        char const* value;
        std::function<void(TGameDriver&, bool*)> run;
        bool bodyRuns;
        std::vector<std::string> said;  // in the first failure's message
        size_t failures = 1;            // the driver's, then the caller's ASSERT_NO_FATAL_FAILURE
    };
    std::vector<std::string> const noDisplay = {
        "never reached the game: the game's display did not open: Cannot start the video system: ",
        std::string("SDL_VIDEODRIVER=") + kNoDriver, "DISPLAY", "SDL_VIDEODRIVER=offscreen"};
    Case const cases[] = {
        {"the game's start-up", "SDL_VIDEODRIVER", kNoDriver,
         [](TGameDriver& game, bool* ran) { game.RunGame([ran](TGameDriver&) { *ran = true; }); }, false,
         noDisplay},
        {"the game's Main", "SDL_VIDEODRIVER", kNoDriver,
         [](TGameDriver& game, bool* ran) { game.RunMain([ran](TGameDriver&) { *ran = true; }); }, false,
         noDisplay},
        {"the engine, its display opened through the driver", "SDL_VIDEODRIVER", kNoDriver,
         [](TGameDriver& game, bool* ran) {
             game.RunEngine([ran](TGameDriver& g) {
                 ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
                 *ran = true;
             });
         },
         false, noDisplay, 2},
        {"the engine, its display opened by the body", "SDL_VIDEODRIVER", kNoDriver,
         [](TGameDriver& game, bool* ran) {
             game.RunEngine([ran](TGameDriver& g) {
                 g.Platform()->SetDisplay(1024, 768, false);
                 *ran = true;
             });
         },
         true, noDisplay},
        {"an engine without its content",
         "VELMORA_ROOT",
         "/nonexistent/velmora-content",
         [](TGameDriver& game, bool* ran) { game.RunGame([ran](TGameDriver&) { *ran = true; }); },
         false,
         {"never reached the game: the engine did not start (exit status 1"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        TRunOutcome outcome;
        {
            TScopedVariable const setting(c.variable, c.value);
            outcome = RunCaught(c.run);
        }
        EXPECT_EQ(c.bodyRuns, outcome.bodyRan);
        EXPECT_EQ(0, outcome.otherFailures);
        EXPECT_EQ(c.failures, outcome.fatalFailures.size());
        if (outcome.fatalFailures.empty()) continue;
        for (std::string const& part : c.said)
            EXPECT_NE(std::string::npos, outcome.fatalFailures.front().find(part))
                << outcome.fatalFailures.front();
    }
}
