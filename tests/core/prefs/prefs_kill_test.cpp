// The preferences killed while they save: a child process writes a large chapter save over and
// over until it is killed with SIGKILL at a step of the save picked by a seeded generator (a
// block written half, a rename before or after it happens); the file it leaves always loads,
// whole, with the last save that finished or the one the kill cut short, never a torn mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "core/prefs/killpoint.h"
#include "core/prefs/prefs.h"
#include "core/prefs/userfolder_fixture.h"

namespace {

class PrefsKillTest : public UserFolderTest {};

// Save number n of the chapter: a few hundred kilobytes, so that a kill often lands in the write.
std::string PrefsKillSave(int n) {
    std::string text = "<chapter name=\"ch1\" n=\"" + std::to_string(n) + "\">";
    for (int i = 0; i < 4000; ++i)
        text += "<state name=\"s" + std::to_string(i) + "\" value=\"" + std::to_string(n) + "\"/>";
    return text + "</chapter>";
}

// The save number a whole text carries; -1 when the text is not a whole save.
int PrefsKillNumber(std::string const& text) {
    std::string const head = "<chapter name=\"ch1\" n=\"";
    if (text.compare(0, head.size(), head) != 0) return -1;
    int const n = std::atoi(text.c_str() + head.size());
    return text == PrefsKillSave(n) ? n : -1;
}

}  // namespace

TEST_F(PrefsKillTest, AKillDuringSavesLeavesTheLastWholeSave) {
    int steps = 0;
    {
        TPrefs first(true);
        first.SetStr("ch1.save", PrefsKillSave(0).c_str(), 0, true);
        TKillPoint::Count();
        first.SetStr("ch1.save", PrefsKillSave(0).c_str(), 0, true);
        steps = TKillPoint::Steps();
        TKillPoint::Disarm();
    }
    ASSERT_GT(steps, 2);
    std::mt19937 random(20261215);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Anywhere in the first three saves.
        int const at = std::uniform_int_distribution<int>(1, 3 * steps)(random);
        bool const renameFirst = random() % 2 == 0;
        pid_t const child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The saving process: each save a new number, until its kill point.
            TPrefs prefs(true);
            TKillPoint::Arm(at, renameFirst);
            for (int n = 1; n <= 5; ++n) prefs.SetStr("ch1.save", PrefsKillSave(n).c_str(), 0, true);
            _exit(2);
        }
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill point " << at;

        mLog.clear();
        TPrefs reread(true);
        std::string const text = reread.GetStr("ch1.save", "", 0).c_str();
        EXPECT_GE(PrefsKillNumber(text), 0) << text.substr(0, 60) << " ... (" << text.size() << " bytes)";
        EXPECT_EQ(std::string::npos, mLog.find("damaged")) << mLog;
    }
}
