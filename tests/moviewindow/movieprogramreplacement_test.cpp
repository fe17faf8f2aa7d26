// The movie window's program lost and replaced, with a stand-in for the program: a shell script
// that keeps what the game sends it in a file of its own (beside the script, named after its
// process) and never says a word. It runs on the test entry's own virtual X display
// (tools/run-on-xvfb), which the movie window asks for, and needs no player: the player's folder
// is one with an empty ruffle.js. A program that ends (killed here) or says nothing for the silence
// limit is ended and replaced at once, three times a session: the new program serves the files the
// game still serves and warms up where the game warmed the window up; the lost one is reaped; the
// fourth loss leaves the movies to the black stand-in, which says why.
#include <SDL2/SDL.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/movie/flashhost.h"
#include "core/movie/flashhostdata.h"
#include "core/movie/moviewindow.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "movieplayer/moviemessage.h"
#include "sdl/moviewindowprocess.h"
#include "sdl/platformdata.h"
#include "testpaths.h"

namespace {

using TSteadyClock = std::chrono::steady_clock;

// How long the test waits on what the game and the stand-in programs do: long, so that a busy
// machine never fails it; each wait ends as soon as its condition holds.
constexpr int kWaitSeconds = 60;

bool EndsWith(std::string const& text, std::string const& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The children of this process of that name (its stand-in programs) that have not ended.
std::vector<pid_t> LiveChildrenNamed(char const* name) {
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    while (dirent* entry = readdir(proc)) {
        pid_t const pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        size_t const open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        if (parent == getpid() && state != 'Z' && line.substr(open + 1, close - open - 1) == name)
            found.push_back(pid);
    }
    closedir(proc);
    return found;
}

bool IsThere(pid_t pid) {
    return access(("/proc/" + std::to_string(pid)).c_str(), F_OK) == 0;
}

// An environment variable set for the test's time; at its end it is as before.
class TSetting {
public:
    TSetting(char const* name, std::string const& value) : mName(name) {
        char const* before = std::getenv(name);
        mHadOne = before != nullptr;
        if (before) mBefore = before;
        setenv(name, value.c_str(), 1);
    }
    ~TSetting() {
        if (mHadOne)
            setenv(mName, mBefore.c_str(), 1);
        else
            unsetenv(mName);
    }
    TSetting(TSetting const&) = delete;
    TSetting& operator=(TSetting const&) = delete;

private:
    char const* mName;
    std::string mBefore;
    bool mHadOne = false;
};

class MovieProgramReplacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDbgSink([this](char const* line) { said.push_back(line); });
        ASSERT_NE(nullptr, std::getenv("DISPLAY"))
            << "no X display (the test's CTest entry starts one, tools/run-on-xvfb)";
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-program-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        folder = pattern;
        std::string const program = folder + "/program";
        {
            std::ofstream script(program);
            // Its answers' pipe stays open (on descriptor 3) while it writes what it takes to its file.
            script << "#!/bin/sh\nexec 3>&1\nexec cat >\"$0.$$\"\n";
            std::ofstream player(folder + "/ruffle.js");
        }
        ASSERT_EQ(0, chmod(program.c_str(), 0755));
        programSetting = std::make_unique<TSetting>("VELMORA_MOVIE_PROGRAM", program);
        playerSetting = std::make_unique<TSetting>("VELMORA_RUFFLE_DIR", folder);
        // The stand-in never speaks: only a test of the silence limit gives it one it can reach.
        TFlashHostData::SetSilenceLimit(3600u * 1000u);
        platform = new TPlatform(new TPlatformData(0, nullptr, false));
        data = static_cast<TPlatformData*>(platform->GetData());
    }
    void TearDown() override {
        delete platform;
        programSetting.reset();
        playerSetting.reset();
        TFlashHostData::SetSilenceLimit(TFlashHostData::kSilenceLimit);
        SetDbgSink(nullptr);
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }

    // Opens the game's window, which warms the movie window up unless "moviewarmup" is 0, and
    // starts the movie window.
    void OpenGameWindow() {
        data->SetDisplay(1024, 768, false);
        ASSERT_NE(nullptr, data->mWindow) << "the game's window did not open";
        char const* driver = SDL_GetCurrentVideoDriver();
        ASSERT_STREQ("x11", driver ? driver : "none");
        window = platform->GetMovieWindow();
        str reason;
        ASSERT_TRUE(window->Initialise(&reason)) << reason.c_str();
    }

    // Runs the game's loop until the condition holds or the test's wait is over.
    bool RunTheGameUntil(std::function<bool()> const& condition) {
        auto const end = TSteadyClock::now() + std::chrono::seconds(kWaitSeconds);
        while (!condition()) {
            if (TSteadyClock::now() >= end) return false;
            TEvent event;
            platform->GetEvent(&event);
        }
        return true;
    }

    // The stand-in program of the moment, other than `other`; 0 when there is none.
    static pid_t Program(pid_t other = 0) {
        for (pid_t pid : LiveChildrenNamed("cat"))
            if (pid != other) return pid;
        return 0;
    }

    // The messages the program has taken so far, each as its fields joined by spaces.
    std::vector<std::string> Got(pid_t program) const {
        std::ifstream in(folder + "/program." + std::to_string(program), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::string const all = bytes.str();
        TMovieMessageReader reader;
        reader.Feed(all.data(), all.size());
        std::vector<std::string> got;
        TMovieMessage message;
        while (reader.Next(&message)) {
            std::string line;
            for (std::string const& field : message) line += (line.empty() ? "" : " ") + field;
            got.push_back(line);
        }
        return got;
    }

    // What the program has taken, once it has taken a file served now as a mark (forgotten again).
    std::vector<std::string> GotUpToAMark(pid_t program) {
        std::string const mark = folder + "/mark";
        window->Serve(mark.c_str());
        std::vector<std::string> got;
        bool const marked = RunTheGameUntil([&] {
            got = Got(program);
            return !got.empty() && got.back() == "serve " + mark;
        });
        window->Forget(mark.c_str());
        EXPECT_TRUE(marked) << "the program never took the mark: " << ::testing::PrintToString(got);
        if (marked) got.pop_back();
        return got;
    }

    // The game's lines about its movie window ("Movie window: ...").
    std::vector<std::string> WindowLines() const {
        std::vector<std::string> lines;
        for (std::string const& line : said)
            if (line.rfind("Movie window: ", 0) == 0) lines.push_back(line);
        return lines;
    }

    TPlatform* platform = nullptr;
    TPlatformData* data = nullptr;
    TMovieWindow* window = nullptr;
    std::string folder;
    std::unique_ptr<TSetting> programSetting;
    std::unique_ptr<TSetting> playerSetting;
    std::vector<std::string> said;
};

// The program ends (killed here) four times. The first three times a new one starts at once, with
// one line that says how many replacements are left; it serves the files the game still serves
// and is warmed up, as the game warmed the first one up; the lost one is reaped, and the window
// tells that it was lost. The fourth time no program starts: the window cannot play movies, and a
// movie shows as the black stand-in with the reason.
TEST_F(MovieProgramReplacementTest, AProgramThatEndsIsReplacedThreeTimesAndThenMoviesUseTheStandIn) {
    OpenGameWindow();
    std::string const movie = folder + "/movie.swf", loader = folder + "/loader.swf",
                      endPage = folder + "/end.html";
    for (std::string const& path : {movie, loader, endPage}) window->Serve(path.c_str());
    window->Forget(endPage.c_str());
    pid_t program = 0;
    ASSERT_TRUE(RunTheGameUntil([&] { return (program = Program()) > 0; })) << "no program started";
    EXPECT_EQ((std::vector<std::string>{"warmup", "serve " + movie, "serve " + loader, "serve " + endPage,
                                        "forget " + endPage}),
              GotUpToAMark(program));

    char const* const left[] = {"2 more replacements left", "1 more replacement left", "no replacement left"};
    for (int loss = 0; loss < 3; ++loss) {
        SCOPED_TRACE("loss " + std::to_string(loss + 1));
        uint32_t const number = window->GetProgram();
        said.clear();
        ASSERT_EQ(0, kill(program, SIGKILL));
        pid_t next = 0;
        ASSERT_TRUE(RunTheGameUntil([&] {
            return window->GetProgram() != number && (next = Program(program)) > 0;
        })) << "no new program started; the game said "
            << ::testing::PrintToString(said);
        std::vector<std::string> const lines = WindowLines();
        ASSERT_EQ(1u, lines.size()) << ::testing::PrintToString(lines);
        EXPECT_EQ(0u, lines[0].find("Movie window: its program ended")) << lines[0];
        EXPECT_TRUE(EndsWith(lines[0], std::string("; a new one starts (") + left[loss] + " this session)"))
            << lines[0];
        str why;
        EXPECT_TRUE(window->HasLostProgram(number, &why));
        EXPECT_EQ(0u, std::string(why.c_str()).find("ended")) << why.c_str();
        EXPECT_FALSE(window->HasLostProgram(window->GetProgram(), &why));
        EXPECT_EQ((std::vector<std::string>{"serve " + loader, "serve " + movie, "warmup"}),
                  GotUpToAMark(next));
        EXPECT_TRUE(RunTheGameUntil([&] { return !IsThere(program); })) << "the lost program was not reaped";
        program = next;
    }

    said.clear();
    ASSERT_EQ(0, kill(program, SIGKILL));
    str reason;
    ASSERT_TRUE(RunTheGameUntil([&] { return !window->Initialise(&reason); }))
        << "the window still plays movies after its fourth loss";
    EXPECT_EQ(0u,
              std::string(reason.c_str())
                  .find("the movie window's program has been lost 4 times this session; the last one ended"))
        << reason.c_str();
    EXPECT_EQ(0, Program(program)) << "a fifth program started";
    EXPECT_EQ(0u, window->GetProgram());
    std::vector<std::string> const lines = WindowLines();
    ASSERT_EQ(1u, lines.size()) << ::testing::PrintToString(lines);
    EXPECT_EQ(0u, lines[0].find("Movie window: its program ended")) << lines[0];
    EXPECT_TRUE(
        EndsWith(lines[0], "; it has been replaced 3 times this session: movies play without it from now on"))
        << lines[0];

    said.clear();
    std::string const square = std::string("::") + VELMORA_TEST_DATA "/movies/square.swf";
    auto host = std::make_unique<TFlashHost>(square.c_str());
    EXPECT_FALSE(host->IsInMovieWindow());
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(0u, said[0].find("Flash movie " + square + " shown as a black screen for ")) << said[0];
    EXPECT_TRUE(EndsWith(said[0], std::string(": ") + reason.c_str())) << said[0];
}

// The program says nothing for the silence limit (the stand-in never speaks; the limit is short
// here): it is ended and a new one starts, with its line. Having said nothing since it started, it
// counted as starting up to twice the limit (a busy machine's program is slow to say its first
// word), so it was ended no earlier. The game did not warm the window up ("moviewarmup" 0), so the
// new program is not warmed up either.
TEST_F(MovieProgramReplacementTest, AProgramSilentForTheSilenceLimitIsReplacedAndWarmedUpOnlyAsTheGameDid) {
    TPlatform::SetConfig("moviewarmup", "0");
    OpenGameWindow();
    std::string const movie = folder + "/movie.swf";
    window->Serve(movie.c_str());
    pid_t program = 0;
    ASSERT_TRUE(RunTheGameUntil([&] { return (program = Program()) > 0; })) << "no program started";
    said.clear();
    TFlashHostData::SetSilenceLimit(2000);
    pid_t next = 0;
    bool const replaced = RunTheGameUntil([&] { return (next = Program(program)) > 0; });
    // One replacement is enough: the new program, silent too, stays.
    TFlashHostData::SetSilenceLimit(3600u * 1000u);
    ASSERT_TRUE(replaced) << "no new program started; the game said " << ::testing::PrintToString(said);
    std::vector<std::string> const lines = WindowLines();
    ASSERT_EQ(1u, lines.size()) << ::testing::PrintToString(lines);
    std::string const head = "Movie window: its program said nothing for ";
    ASSERT_EQ(0u, lines[0].find(head)) << lines[0];
    EXPECT_GE(std::atoi(lines[0].c_str() + head.size()), 4) << "ended before twice the limit: " << lines[0];
    EXPECT_TRUE(
        EndsWith(lines[0], " s and was ended; a new one starts (2 more replacements left this session)"))
        << lines[0];
    EXPECT_EQ((std::vector<std::string>{"serve " + movie}), GotUpToAMark(next));
    EXPECT_TRUE(RunTheGameUntil([&] { return !IsThere(program); })) << "the silent program was not reaped";
}

}  // namespace
