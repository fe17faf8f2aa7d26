// Dialogs that cannot be shown: a refused file name, a missing file and a file that does not
// compile each raise a Lua error in the caller and leave no modal behind, and the next dialog
// is shown as usual. A dialog that waits for its close sleeps until a message comes.
#include <string>

#include "windowscripttest.h"

namespace {

struct DialogFailureCase {
    char const* call;      // the dialog loop
    char const* file;      // the file it is given
    char const* expected;  // part of the error text
};

DialogFailureCase const kDialogFailures[] = {
    {"DisplayDialog", "{'../assets/scripts/ok.lua'}", "cannot open assets/../assets/scripts/ok.lua"},
    {"DisplayDialog", "{'scripts/missing.lua'}", "cannot open assets/scripts/missing.lua"},
    {"DisplayDialog", "{'scripts/broken.lua'}", "broken.lua:2:"},
    {"DoModal", "'../assets/scripts/ok.lua'", "name refused"},
    {"DoModal", "'scripts/missing.lua'", "cannot open assets/scripts/missing.lua"},
    {"DoModal", "'scripts/broken.lua'", "broken.lua:2:"},
    {"DoMainWindow", "'scripts/missing.lua'", "cannot open assets/scripts/missing.lua"},
    {"DoMainWindow", "'scripts/broken.lua'", "broken.lua:2:"},
};

}  // namespace

TEST_F(WindowScriptTest, ADialogThatCannotBeShownRaisesAnErrorAndLeavesNoModal) {
    for (DialogFailureCase const& c : kDialogFailures) {
        SCOPED_TRACE(std::string(c.call) + " " + c.file);
        Run("ok, err, after = nil, nil, nil");
        Run((std::string("return function() ok, err = pcall(") + c.call + ", " + c.file +
             "); after = true end")
                .c_str());
        ASSERT_FALSE(IsNil("after"));
        Run("okText = tostring(ok)");
        EXPECT_EQ("false", Global("okText"));
        EXPECT_NE(std::string::npos, Global("err").find(c.expected)) << Global("err");
        EXPECT_EQ(static_cast<TModalWindow*>(screen), Top());
        EXPECT_FALSE(script->CoroutineActive());

        // The front end goes on: the next dialog comes up and closes as usual.
        Run("return function() result = DoModal('scripts/ok.lua'); done = true end");
        ASSERT_EQ(str("scripts/ok.lua"), Top()->GetName());
        Run("CloseWindow('fine')");
        EXPECT_TRUE(TurnUntil([&] { return !IsNil("done"); }));
        EXPECT_EQ("fine", Global("result"));
        EXPECT_EQ(static_cast<TModalWindow*>(screen), Top());
        Run("done = nil");
    }
}

TEST_F(WindowScriptTest, AnUncaughtDialogErrorIsLoggedAndTheScreenIsFreeAgain) {
    Run("DisplayDialog({ 'scripts/missing.lua' })");
    EXPECT_TRUE(LogHas("cannot open assets/scripts/missing.lua"));
    EXPECT_EQ(static_cast<TModalWindow*>(screen), Top());
    EXPECT_FALSE(script->CoroutineActive());
    Turn();
    EXPECT_EQ(static_cast<TModalWindow*>(screen), Top());
}

TEST_F(WindowScriptTest, ADialogWaitingForItsCloseSleepsUntilAMessageComes) {
    Run("return function() result = DoModal('scripts/ok.lua'); done = true end");
    ASSERT_TRUE(script->CoroutineActive());
    // Nothing is due: the script task is not run on the turns of its list.
    EXPECT_TRUE(script->IsPaused());
    for (int i = 0; i < 5; ++i) Turn();
    EXPECT_TRUE(IsNil("done"));
    EXPECT_TRUE(script->IsPaused());
    Run("CloseWindow('bye')");
    EXPECT_TRUE(TurnUntil([&] { return !IsNil("done"); }));
    EXPECT_EQ("bye", Global("result"));
}
