/*
 * Checks which addresses the launcher accepts and that a URL travels as a single argument, never
 * as shell text. The Open tests run against a recorder that stores each argument vector and
 * reports success, so no browser starts. The Spawn tests call the process-starting path directly,
 * one with a script found through PATH. Each test works in its own temporary directory, which must
 * be the current one while it runs.
 */
#include "sdl/browserlauncher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Pasted into a double-quoted shell command, the embedded quote would end the word and touch would
// create a file x.
std::string const kHostileUrl = "https://example.com/\"; touch x; \"";

class BrowserLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/velmora-browser-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        mDir = pattern;
        char cwd[4096];
        ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
        mOldCwd = cwd;
        // A stray touch x writes to the working directory, so this puts the file where Exists
        // looks.
        ASSERT_EQ(0, chdir(mDir.c_str()));
        TBrowserLauncher::SetLaunchFunction([this](std::vector<std::string> const& argv) {
            mLaunches.push_back(argv);
            return true;
        });
    }
    void TearDown() override {
        // The recorder captures this fixture, so it must be gone before the fixture is destroyed.
        TBrowserLauncher::SetLaunchFunction(nullptr);
        EXPECT_EQ(0, chdir(mOldCwd.c_str()));
        std::string cleanup = "rm -rf '" + mDir + "'";
        EXPECT_EQ(0, std::system(cleanup.c_str()));
    }
    bool Exists(std::string const& name) const {
        struct stat st;
        return stat((mDir + "/" + name).c_str(), &st) == 0;
    }

    std::string mDir;
    std::string mOldCwd;
    std::vector<std::vector<std::string>> mLaunches;
};

TEST_F(BrowserLauncherTest, HostileUrlReachesTheHandlerAsOneArgument) {
    EXPECT_TRUE(TBrowserLauncher::Open(kHostileUrl.c_str()));
    ASSERT_EQ(1u, mLaunches.size());
    EXPECT_EQ((std::vector<std::string>{"xdg-open", kHostileUrl}), mLaunches[0]);
    EXPECT_FALSE(Exists("x"));
}

TEST_F(BrowserLauncherTest, OnlyWebAndMailAddressesOpen) {
    struct TCase {
        char const* url;
        bool allowed;
    } const cases[] = {
        {"http://example.com/", true},     {"HTTPS://example.com/a?b=c", true},
        {"mailto:help@example.com", true}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},    {"", false},
        {"-e http://example.com", false},  {"ftp://example.com", false},
        {"httpx://example.com", false},
    };
    for (auto const& c : cases) {
        // Starting from empty makes the count below exactly 1 or 0 for this case alone.
        mLaunches.clear();
        EXPECT_EQ(c.allowed, TBrowserLauncher::Open(c.url)) << c.url;
        EXPECT_EQ(c.allowed ? 1u : 0u, mLaunches.size()) << c.url;
    }
    EXPECT_FALSE(TBrowserLauncher::Open(nullptr));
}

// The real launch path: a stand-in "xdg-open" on the PATH records its arguments.
TEST_F(BrowserLauncherTest, SpawnPassesTheArgumentVectorWithoutAShell) {
    std::string script = mDir + "/xdg-open";
    {
        // The inner scope closes the file, so the script is fully written before it is run.
        std::ofstream out(script);
        out << "#!/bin/sh\nprintf '%s' \"$#\" > \"" << mDir << "/argc\"\nprintf '%s' \"$1\" > \"" << mDir
            << "/arg1\"\n";
    }
    ASSERT_EQ(0, chmod(script.c_str(), 0755));
    char const* oldPath = std::getenv("PATH");
    std::string savedPath = oldPath ? oldPath : "";
    // The test directory comes first, so its script wins over an installed xdg-open.
    setenv("PATH", (mDir + ":" + savedPath).c_str(), 1);
    pid_t pid = TBrowserLauncher::Spawn({"xdg-open", kHostileUrl});
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_GT(pid, 0);
    int status = 0;
    // The output files are complete only once the child has exited.
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status));
    std::ifstream argc(mDir + "/argc");
    std::ifstream arg1(mDir + "/arg1");
    std::stringstream count;
    std::stringstream first;
    count << argc.rdbuf();
    first << arg1.rdbuf();
    // The shell's $# leaves out the program name, so the two-element vector counts as 1.
    EXPECT_EQ("1", count.str());
    EXPECT_EQ(kHostileUrl, first.str());
    EXPECT_FALSE(Exists("x"));
}

TEST_F(BrowserLauncherTest, MissingProgramFailsCleanly) {
    EXPECT_EQ(-1, TBrowserLauncher::Spawn({"velmora-no-such-program"}));
    EXPECT_EQ(-1, TBrowserLauncher::Spawn({}));
}

}  // namespace
