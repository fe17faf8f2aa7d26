// tools/run-on-xvfb as a test run meets it: killed outright, the tool takes its server with it
// and the next start removes the folder it left; TERM and INT end the command, the server and
// the folder at once, with 143 and 130; a start removes only the folders of this tool's own runs
// that have ended. Each test gives the tool a folder of its own as TMPDIR, and starts it in a
// process group of its own, ended whole at the test's end. No bound below is a measure of speed:
// each only keeps a broken tool from hanging the test.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testpaths.h"

extern char** environ;

namespace {

// A process as its stat line describes it; pid 0 when there is none.
struct TProcessStat {
    pid_t pid = 0;
    std::string name;
    char state = 0;
    pid_t group = 0;
    std::string started;  // ticks since boot: with the pid it names one process for good
};

class RunOnXvfbTest : public ::testing::Test {
protected:
    // Long enough for a start on the busiest machine; the tool under test ends far sooner.
    static constexpr std::chrono::seconds kBound{120};

    void SetUp() override {
        char pattern[] = "/tmp/velmora-runonxvfb-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        mTmp = pattern;
    }
    void TearDown() override {
        // Whatever a tool left running (its command, or a server a broken tool left behind).
        for (pid_t group : mGroups) {
            for (TProcessStat const& process : GroupMembers(group)) kill(process.pid, SIGKILL);
            waitpid(group, nullptr, 0);  // the tool, unless a test has waited for it
        }
        std::system(("rm -rf '" + mTmp + "'").c_str());
    }

    static TProcessStat ReadStat(pid_t pid) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        TProcessStat stat;
        if (!std::getline(in, line)) return stat;
        size_t const open = line.find('(');
        size_t const close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) return stat;
        std::istringstream fields(line.substr(close + 2));
        std::vector<std::string> rest;  // from field 3, the state, on
        for (std::string field; fields >> field;) rest.push_back(field);
        if (rest.size() < 20) return stat;
        stat.pid = pid;
        stat.name = line.substr(open + 1, close - open - 1);
        stat.state = rest[0][0];
        stat.group = static_cast<pid_t>(std::atoi(rest[2].c_str()));
        stat.started = rest[19];
        return stat;
    }
    // Gone, or ended and not waited for (a zombie that nobody reaps stays one).
    static bool Ended(TProcessStat const& process) {
        TProcessStat const now = ReadStat(process.pid);
        return now.pid == 0 || now.started != process.started || now.state == 'Z';
    }
    static std::vector<TProcessStat> GroupMembers(pid_t group) {
        std::vector<TProcessStat> members;
        DIR* proc = opendir("/proc");
        if (!proc) return members;
        while (dirent* entry = readdir(proc)) {
            pid_t const pid = static_cast<pid_t>(std::atoi(entry->d_name));
            if (pid <= 0) continue;
            TProcessStat const stat = ReadStat(pid);
            if (stat.pid != 0 && stat.group == group && stat.state != 'Z') members.push_back(stat);
        }
        closedir(proc);
        return members;
    }
    static TProcessStat Member(pid_t group, std::string const& name) {
        for (TProcessStat const& process : GroupMembers(group))
            if (process.name == name) return process;
        return TProcessStat();
    }

    static bool PollUntil(std::function<bool()> const& done) {
        auto const end = std::chrono::steady_clock::now() + kBound;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // The tool started on the command, with TMPDIR this test's folder, in a process group of
    // its own and with the stop signals at their defaults (a parent may ignore INT).
    pid_t Start(std::vector<std::string> command) {
        std::vector<std::string> args = {std::string(VELMORA_ASSETS) + "/../tools/run-on-xvfb", "320x240"};
        args.insert(args.end(), command.begin(), command.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        std::vector<std::string> variables = {"TMPDIR=" + mTmp};
        for (char** variable = environ; *variable; ++variable)
            if (std::string(*variable).rfind("TMPDIR=", 0) != 0) variables.push_back(*variable);
        std::vector<char*> envp;
        for (std::string& variable : variables) envp.push_back(&variable[0]);
        envp.push_back(nullptr);

        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGINT, SIGTERM, SIGQUIT}) sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        std::string const log = mTmp + "/tool.log";
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        int const error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (error != 0) {
            ADD_FAILURE() << "run-on-xvfb did not start: " << error;
            return 0;
        }
        mGroups.push_back(pid);
        return pid;
    }
    // The tool started on a command that sleeps for an hour, once the command runs (the server
    // is up by then); 0 when it does not come.
    pid_t StartSleeping() {
        pid_t const tool = Start({"sleep", "3600"});
        if (tool == 0 || !PollUntil([&] { return Member(tool, "sleep").pid != 0; })) {
            ADD_FAILURE() << "the command did not start:\n" << Log();
            return 0;
        }
        return tool;
    }
    // The tool's exit status once it has ended; -1 when it has not ended within the bound.
    static int WaitForExit(pid_t tool) {
        int status = 0;
        if (!PollUntil([&] { return waitpid(tool, &status, WNOHANG) == tool; })) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // The names in the test's folder that start with the tool's folder name.
    std::vector<std::string> RunFolders() const {
        std::vector<std::string> names;
        DIR* folder = opendir(mTmp.c_str());
        if (!folder) return names;
        while (dirent* entry = readdir(folder)) {
            std::string const name = entry->d_name;
            if (name.rfind("velmora-xvfb.", 0) == 0) names.push_back(name);
        }
        closedir(folder);
        return names;
    }
    std::string Log() const {
        std::ifstream in(mTmp + "/tool.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string mTmp;
    std::vector<pid_t> mGroups;
};

}  // namespace

TEST_F(RunOnXvfbTest, AKilledToolTakesItsServerAlongAndTheNextStartRemovesItsFolder) {
    pid_t const tool = StartSleeping();
    ASSERT_NE(0, tool);
    TProcessStat const server = Member(tool, "Xvfb");
    ASSERT_NE(0, server.pid) << "no server in the tool's process group";

    ASSERT_EQ(0, kill(tool, SIGKILL));
    ASSERT_EQ(tool, waitpid(tool, nullptr, 0));
    EXPECT_TRUE(PollUntil([&] { return Ended(server); })) << "the server outlived the tool";
    EXPECT_EQ(1u, RunFolders().size()) << "the killed run's folder";

    pid_t const next = Start({"true"});
    ASSERT_NE(0, next);
    EXPECT_EQ(0, WaitForExit(next)) << Log();
    EXPECT_EQ(std::vector<std::string>(), RunFolders());
}

TEST_F(RunOnXvfbTest, TermAndIntEndTheCommandTheServerAndTheFolderAtOnce) {
    struct TCase {
        int signal;
        int status;
    } const cases[] = {{SIGTERM, 143}, {SIGINT, 130}};
    for (TCase const& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        pid_t const tool = StartSleeping();
        ASSERT_NE(0, tool);
        TProcessStat const server = Member(tool, "Xvfb");
        TProcessStat const command = Member(tool, "sleep");
        ASSERT_NE(0, server.pid);
        ASSERT_NE(0, command.pid);

        ASSERT_EQ(0, kill(tool, c.signal));
        EXPECT_EQ(c.status, WaitForExit(tool)) << "still waiting for its command, or ended otherwise";
        EXPECT_TRUE(Ended(command));
        EXPECT_TRUE(PollUntil([&] { return Ended(server); }));
        EXPECT_EQ(std::vector<std::string>(), RunFolders());
    }
}

// The folders a start finds beside its own: only those of this tool's naming, the current
// user's, whose pid file names a run of this pid namespace that has ended, go; a folder without
// one may be a run still starting. The command's exit status is the tool's.
TEST_F(RunOnXvfbTest, AStartRemovesOnlyTheFoldersOfItsOwnRunsThatHaveEnded) {
    std::string const self = std::to_string(getpid());
    std::string const selfStarted = ReadStat(getpid()).started;
    ASSERT_FALSE(selfStarted.empty());
    char space[256] = {};
    ASSERT_GT(readlink("/proc/self/ns/pid", space, sizeof space - 1), 0);
    struct TCase {
        char const* name;
        std::string pid;  // the pid file's line; empty: no pid file
        bool removed;
    };
    std::string const ended = std::string("99999999 12345 ") + space;  // no such pid
    TCase const cases[] = {
        {"velmora-xvfb.ended1", ended, true},
        {"velmora-xvfb.reused", self + " 1 " + space, true},  // this pid, taken by a later process
        {"velmora-xvfb.alive1", self + " " + selfStarted + " " + space, false},
        {"velmora-xvfb.nopid1", "", false},
        {"velmora-xvfb.elsens", "99999999 12345 pid:[1]", false},  // a pid of another namespace
        {"velmora-xvfb.ended12", ended, false},                    // another naming
        {"velmora-other.ended", ended, false},
    };
    for (TCase const& c : cases) {
        std::string const folder = mTmp + "/" + c.name;
        ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
        if (!c.pid.empty()) std::ofstream(folder + "/pid") << c.pid << "\n";
    }
    // A link to an ended run's folder is left, and so is the folder it points at.
    std::string const elsewhere = mTmp + "/elsewhere";
    ASSERT_EQ(0, mkdir(elsewhere.c_str(), 0700));
    std::ofstream(elsewhere + "/pid") << ended << "\n";
    ASSERT_EQ(0, symlink(elsewhere.c_str(), (mTmp + "/velmora-xvfb.linked").c_str()));
    // Another user's folder, where this test may give one away.
    bool const otherUser = geteuid() == 0;
    if (otherUser) {
        std::string const folder = mTmp + "/velmora-xvfb.others";
        ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
        std::ofstream(folder + "/pid") << ended << "\n";
        ASSERT_EQ(0, chown(folder.c_str(), 65534, 65534));
    }

    pid_t const tool = Start({"sh", "-c", "exit 7"});
    ASSERT_NE(0, tool);
    EXPECT_EQ(7, WaitForExit(tool)) << Log();
    struct stat info;
    for (TCase const& c : cases)
        EXPECT_EQ(c.removed, stat((mTmp + "/" + c.name).c_str(), &info) != 0) << c.name;
    EXPECT_EQ(0, lstat((mTmp + "/velmora-xvfb.linked").c_str(), &info));
    EXPECT_EQ(0, stat((elsewhere + "/pid").c_str(), &info));
    if (otherUser) {
        EXPECT_EQ(0, stat((mTmp + "/velmora-xvfb.others").c_str(), &info));
    }
}
