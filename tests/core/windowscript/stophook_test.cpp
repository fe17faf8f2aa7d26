// A dialog script that never ends: once the platform says the program is closing, the
// window script's stop hook raises an error in it, in the main state and in coroutines.
#include "windowscripttest.h"

namespace {
int gStopHookAsked = 0;
int gStopHookCloseAfter = 0;  // the check says "closing" from this call on (0: never)
bool StopHookClosingSoon() {
    ++gStopHookAsked;
    return gStopHookCloseAfter > 0 && gStopHookAsked >= gStopHookCloseAfter;
}
}  // namespace

TEST_F(WindowScriptTest, AScriptThatNeverEndsStopsOnceTheProgramIsClosing) {
    gStopHookAsked = 0;
    gStopHookCloseAfter = 0;
    TScript::SetStopCheck(&StopHookClosingSoon);
    // While nothing is closing, a long script runs to its end; the check is asked as it runs.
    Run("local n = 0 for i = 1, 1000000 do n = n + 1 end counted = n");
    EXPECT_EQ(1000000, Number("counted"));
    EXPECT_GT(gStopHookAsked, 0);

    gStopHookAsked = 0;
    gStopHookCloseAfter = 3;
    Run("while true do end");
    EXPECT_TRUE(LogHas("script stopped: the program is closing"));
    EXPECT_EQ(3, gStopHookAsked);

    // The dialog coroutine, and a coroutine the script made itself, stop the same way.
    dbg.clear();
    gStopHookAsked = 0;
    Run("return function() local co = coroutine.create(function() while true do end end)\n"
        "inner = select(2, coroutine.resume(co)); while true do end end");
    EXPECT_EQ("script stopped: the program is closing", Global("inner"));
    EXPECT_TRUE(LogHas("script stopped: the program is closing"));
    EXPECT_FALSE(script->CoroutineActive());
    TScript::SetStopCheck(nullptr);
}
