// A movie played through the movie host in the real movie window, on a virtual X display (the
// test's CTest entry starts one of its own, tools/run-on-xvfb): the picture shows where the game's
// window was while the movie plays, the game's window is hidden meanwhile and shown afterwards, the end page
// ends the movie, a right click opens no menu, a left click and Escape reach the game, a stop ends a movie at
// once, and the temporary files go with the host; a movie of another stage size fills the picture, nothing
// white shows before the movie's first picture, and closing the movie window is the game's close request;
// without a window manager the movie window has the keyboard, and a key pressed on it (not one held from
// before) skips the movie; a page whose player is slow to start is not loaded afresh. The movies have a
// generous start limit (the player compiles its code for seconds on a busy machine) and the tests wait longer
// than it: a page that never starts its movie ends as a failure that carries the game's line with what the
// page went through. Without a display or the player the tests skip themselves, except where the test command
// installed the player (tools/run-tests sets VELMORA_REQUIRE_MOVIE_WINDOW=1, as CI runs it): there a movie
// window test that cannot run fails.
#include "core/movie/moviewindow.h"

#include <SDL2/SDL.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/base/debug.h"
#include "core/movie/flashhost.h"
#include "core/movie/flashhostdata.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "sdl/eventpump.h"
#include "sdl/moviewindowprocess.h"
#include "sdl/platformdata.h"
#include "support/corestallwatch.h"
#include "support/runqueuewait.h"
#include "testpaths.h"

// Last: Xlib's macros (None, Bool, DestroyAll ...) would break the headers above.
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using TWallClock = std::chrono::steady_clock;

// The movies' start limit in these tests, and how long a test waits on a movie: longer, so that a
// page that never starts is ended by the limit, with its line, before the test gives up. A slow
// first start of the player on a busy machine takes seconds; a page reported in a test's log as
// late (the line carries the page's record) stuck, or took half a minute to start.
constexpr int kStartLimitSeconds = 120;
constexpr int kReportAfterSeconds = kStartLimitSeconds / 2;
constexpr int kMovieWaitSeconds = kStartLimitSeconds + 60;
// The silence limit of the test of a movie window that falls silent.
constexpr uint32_t kSilenceLimitMs = 10000;

// The colour of a pixel of the screen, as 0xRRGGBB.
unsigned long ScreenPixel(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel & 0xFFFFFFul;
}

bool IsRed(unsigned long rgb) {
    return (rgb >> 16) > 0xC0 && ((rgb >> 8) & 0xFF) < 0x40 && (rgb & 0xFF) < 0x40;
}

// The picture movie's bitmap: (40, 200, 80).
bool IsBitmapGreen(unsigned long rgb) {
    int const r = static_cast<int>(rgb >> 16), g = static_cast<int>((rgb >> 8) & 0xFF),
              b = static_cast<int>(rgb & 0xFF);
    return r < 80 && g > 160 && b > 40 && b < 120;
}

bool IsLight(unsigned long rgb) {
    return (rgb >> 16) > 0xA0 && ((rgb >> 8) & 0xFF) > 0xA0 && (rgb & 0xFF) > 0xA0;
}

// The frame round the stage of the test movies of other sizes.
bool IsBlue(unsigned long rgb) {
    return (rgb >> 16) < 0x40 && ((rgb >> 8) & 0xFF) < 0x40 && (rgb & 0xFF) > 0xC0;
}

// The pixels of a rectangle of the screen in the text colour of the sample movies' bands
// (255, 230, 160), give or take the edges' blending.
int BandTextPixels(Display* display, int x, int y, int width, int height) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
    if (!image) return 0;
    int count = 0;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            unsigned long const rgb = XGetPixel(image, i, j) & 0xFFFFFFul;
            int const r = static_cast<int>(rgb >> 16), g = static_cast<int>((rgb >> 8) & 0xFF),
                      b = static_cast<int>(rgb & 0xFF);
            if (r > 200 && g > 170 && b > 90 && b < 210 && r - b > 40) ++count;
        }
    }
    XDestroyImage(image);
    return count;
}

// Watches the game's picture on the screen, on a display connection of its own, from its start
// until it is stopped: the looks, and those at which most of a grid of points over the picture
// was light (a white frame).
class TWhiteFrameWatch {
public:
    TWhiteFrameWatch(int left, int top) : mThread([this, left, top] { Run(left, top); }) {}
    ~TWhiteFrameWatch() { Stop(); }
    TWhiteFrameWatch(TWhiteFrameWatch const&) = delete;
    TWhiteFrameWatch& operator=(TWhiteFrameWatch const&) = delete;

    void Stop() {
        mStop = true;
        if (mThread.joinable()) mThread.join();
    }
    int Looks() const { return mLooks; }
    int WhiteLooks() const { return mWhiteLooks; }

private:
    void Run(int left, int top) {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return;
        while (!mStop) {
            XImage* image =
                XGetImage(display, DefaultRootWindow(display), left, top, 1024, 768, AllPlanes, ZPixmap);
            if (!image) continue;
            int points = 0, light = 0;
            for (int y = 24; y < 768; y += 80) {
                for (int x = 24; x < 1024; x += 100) {
                    ++points;
                    if (IsLight(XGetPixel(image, x, y) & 0xFFFFFFul)) ++light;
                }
            }
            XDestroyImage(image);
            ++mLooks;
            if (2 * light > points) ++mWhiteLooks;
        }
        XCloseDisplay(display);
    }

    std::atomic<bool> mStop{false};
    std::atomic<int> mLooks{0};
    std::atomic<int> mWhiteLooks{0};
    std::thread mThread;
};

// Where the test command installed the movie player, a movie window that cannot be had is a
// fault to report, not a reason to skip.
bool MovieWindowRequired() {
    char const* setting = std::getenv("VELMORA_REQUIRE_MOVIE_WINDOW");
    return setting && std::string(setting) == "1";
}

// Skips the test, or fails it where the movie window is required (a fatal failure: the test's
// body does not run either way). The caller returns.
void SkipWithoutMovieWindow(std::string const& why) {
    if (MovieWindowRequired()) FAIL() << "the movie window is required here, but " << why;
    GTEST_SKIP() << why;
}

bool IsHidden(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) != 0;
}

// Why the game's window could not be had on the test's display: which display, what the game
// said, and what a look at the display now finds (a server that refused a connection for a moment
// takes one again).
std::string WhyNoDisplay(std::vector<std::string> const& said) {
    std::string const name = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string why = "DISPLAY=" + name + "; the game said:";
    for (std::string const& line : said) why += " \"" + line + "\"";
    if (said.empty()) why += " nothing";
    size_t const colon = name.find(':');
    if (colon != std::string::npos) {
        std::string const socket =
            "/tmp/.X11-unix/X" + name.substr(colon + 1, name.find('.', colon) - colon - 1);
        struct stat info;
        why += "; its server's socket " + socket +
               (stat(socket.c_str(), &info) == 0 ? " is there" : " is missing");
    }
    Display* again = XOpenDisplay(nullptr);
    why += std::string("; opening the display again now ") + (again ? "succeeds" : "fails");
    if (again) XCloseDisplay(again);
    return why;
}

// The parent of a process, and its name; 0 when it is not there.
pid_t ParentOf(pid_t pid, std::string* name) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) return 0;
    if (name) *name = line.substr(open + 1, close - open - 1);
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    int parent = 0;
    rest >> state >> parent;
    return static_cast<pid_t>(parent);
}

// The processes whose names start with the prefix and whose parent is `parent`, other than
// `other`.
std::vector<pid_t> ChildrenNamed(pid_t parent, char const* prefix, pid_t other = 0) {
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    while (dirent* entry = readdir(proc)) {
        pid_t const pid = static_cast<pid_t>(std::atoi(entry->d_name));
        std::string name;
        if (pid > 0 && pid != other && ParentOf(pid, &name) == parent && name.rfind(prefix, 0) == 0)
            found.push_back(pid);
    }
    closedir(proc);
    return found;
}

// A process whose name starts with the prefix and whose parent is `parent`, other than `other`;
// 0 when there is none.
pid_t ChildNamed(pid_t parent, char const* prefix, pid_t other = 0) {
    std::vector<pid_t> const found = ChildrenNamed(parent, prefix, other);
    return found.empty() ? 0 : found.back();
}

// The movie window's program, a child of this test.
pid_t MovieProgram() {
    return ChildNamed(getpid(), "velmora-movie");
}

// The web view's process of the movie window, once it runs: a process under the movie window's
// program (its child, or with the sandbox on, under the sandbox's bwrap); one other than the
// process `other`. The program can have several bwrap processes at once (one per process it keeps
// in the sandbox), so each is looked under.
pid_t WebProcess(pid_t other = 0) {
    pid_t const program = MovieProgram();
    if (program <= 0) return 0;
    std::vector<pid_t> parents = {program};
    while (!parents.empty()) {
        pid_t const parent = parents.back();
        parents.pop_back();
        if (pid_t const web = ChildNamed(parent, "WebKitWebProc", other)) return web;
        for (pid_t const sandbox : ChildrenNamed(parent, "bwrap")) parents.push_back(sandbox);
    }
    return 0;
}

// Whether the process has ended (gone, or ended and not yet waited for).
bool HasEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    size_t const close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// A thread's time on a processor and waiting for one, in milliseconds (its schedstat); false where
// it cannot be read.
bool ThreadTimes(pid_t process, pid_t thread, long long* running, long long* waiting) {
    std::ifstream file("/proc/" + std::to_string(process) + "/task/" + std::to_string(thread) + "/schedstat");
    long long onProcessor = 0, forProcessor = 0;
    if (!(file >> onProcessor >> forProcessor)) return false;
    *running = onProcessor / 1000000;
    *waiting = forProcessor / 1000000;
    return true;
}

// The threads of a process.
std::vector<pid_t> ThreadsOf(pid_t process) {
    std::vector<pid_t> threads;
    DIR* tasks = opendir(("/proc/" + std::to_string(process) + "/task").c_str());
    if (!tasks) return threads;
    while (dirent* entry = readdir(tasks))
        if (pid_t const thread = static_cast<pid_t>(std::atoi(entry->d_name)); thread > 0)
            threads.push_back(thread);
    closedir(tasks);
    return threads;
}

// The time each thread of a process has waited for a processor, in milliseconds, by thread.
std::map<pid_t, long long> WaitsOfThreads(pid_t process) {
    std::map<pid_t, long long> waits;
    for (pid_t const thread : ThreadsOf(process)) {
        long long running = 0, waiting = 0;
        if (ThreadTimes(process, thread, &running, &waiting)) waits[thread] = waiting;
    }
    return waits;
}

// How many times the text holds the part.
size_t Count(std::string const& text, std::string const& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Gives a process next to no processor while it stays runnable, with nothing a user may not do:
// all its threads (and those it makes meanwhile) on one of the processors this test may use, at the
// lowest priority (nice 19), beside threads of the test's own that spin there at the normal one. The
// calling thread (the game's loop) keeps to the other processors meanwhile. At the end the spinning
// stops and the process's threads may use their processors again; their priority goes back where
// that is allowed (raising it takes a privilege).
class TStarvation {
public:
    static constexpr int kSpinners = 8;

    explicit TStarvation(pid_t process) : mProcess(process) {}
    ~TStarvation() { Stop(); }
    TStarvation(TStarvation const&) = delete;
    TStarvation& operator=(TStarvation const&) = delete;

    // Starts it; false, with why, where it cannot be set up.
    bool Start(std::string* why) {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
            return Fail(why, "the test's processors unknown");
        if (CPU_COUNT(&allowed) < 2)
            return Fail(why,
                        "the test may use " + std::to_string(CPU_COUNT(&allowed)) +
                            " processor: it needs two, one for the starved process and one for the game");
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed)) mCore = cpu;
        mLoopAllowed = allowed;
        // The niceness weighs threads of one group of the scheduler against each other: with
        // sched_autogroup on, that is one session's.
        std::string const mine = FirstLineOf("/proc/self/autogroup");
        std::string const its = FirstLineOf("/proc/" + std::to_string(mProcess) + "/autogroup");
        if (GroupOf(mine) != GroupOf(its))
            return Fail(why, "the process is in another group of the scheduler (" + its +
                                 ") than the test (" + mine +
                                 "): its priority would weigh nothing against the test's threads");
        cpu_set_t others = allowed;
        CPU_CLR(mCore, &others);
        if (sched_setaffinity(0, sizeof others, &others) != 0)
            return Fail(why, std::string("the game's loop cannot keep off the process's processor: ") +
                                 std::strerror(errno));
        mLoopMoved = true;
        if (!Hold(why)) return false;
        for (int i = 0; i < kSpinners; ++i) mSpinners.emplace_back([this] { Spin(); });
        mKeeper = std::thread([this] {
            std::string unused;
            while (!mStop) {
                Hold(&unused);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        return true;
    }

    // Ends it: the spinning stops, the process's threads are let go.
    void Stop() {
        mStop = true;
        if (mKeeper.joinable()) mKeeper.join();
        for (std::thread& spinner : mSpinners) spinner.join();
        mSpinners.clear();
        for (auto const& [thread, was] : mHeld) {
            sched_setaffinity(thread, sizeof was.mask, &was.mask);
            setpriority(PRIO_PROCESS, static_cast<id_t>(thread), was.nice);
        }
        mHeld.clear();
        if (mLoopMoved) sched_setaffinity(0, sizeof mLoopAllowed, &mLoopAllowed);
        mLoopMoved = false;
    }

private:
    struct TWas {
        cpu_set_t mask;
        int nice;
    };

    static bool Fail(std::string* why, std::string const& text) {
        *why = text;
        return false;
    }
    static std::string FirstLineOf(std::string const& path) {
        std::ifstream file(path);
        std::string line;
        std::getline(file, line);
        return line;
    }
    // "/autogroup-31 nice 0": the group's name; empty where the kernel has no such groups.
    static std::string GroupOf(std::string const& line) { return line.substr(0, line.find(' ')); }

    // Holds every thread of the process on the core, at the lowest priority.
    bool Hold(std::string* why) {
        cpu_set_t core;
        CPU_ZERO(&core);
        CPU_SET(mCore, &core);
        for (pid_t const thread : ThreadsOf(mProcess)) {
            if (mHeld.count(thread)) continue;
            TWas was;
            errno = 0;
            was.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
            // A thread that has just ended.
            if (errno != 0 || sched_getaffinity(thread, sizeof was.mask, &was.mask) != 0) continue;
            if (sched_setaffinity(thread, sizeof core, &core) != 0)
                return Fail(why, "the process's thread " + std::to_string(thread) +
                                     " cannot be held on one processor: " + std::strerror(errno));
            if (setpriority(PRIO_PROCESS, static_cast<id_t>(thread), 19) != 0)
                return Fail(why, "the process's thread " + std::to_string(thread) +
                                     " cannot be given the lowest priority: " + std::strerror(errno));
            mHeld[thread] = was;
        }
        if (mHeld.empty()) return Fail(why, "the process has no threads");
        return true;
    }

    void Spin() {
        cpu_set_t core;
        CPU_ZERO(&core);
        CPU_SET(mCore, &core);
        pthread_setaffinity_np(pthread_self(), sizeof core, &core);
        while (!mStop) {
        }
    }

    pid_t const mProcess;
    int mCore = -1;
    cpu_set_t mLoopAllowed;
    bool mLoopMoved = false;
    std::map<pid_t, TWas> mHeld;
    std::atomic<bool> mStop{false};
    std::vector<std::thread> mSpinners;
    std::thread mKeeper;
};

class MovieWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The movies' pages have the tests' own limit to start: the player's first start takes
        // long on a busy machine.
        TFlashHostData::SetStartLimit(kStartLimitSeconds * 1000);
        TFlashHostData::SetReportAfter(kReportAfterSeconds * 1000);
        // The game's lines, for a test's failure: the movie lines, and why the display failed.
        SetDbgSink([this](char const* line) { said.push_back(line); });
        if (!std::getenv("DISPLAY"))
            return SkipWithoutMovieWindow(
                "no X display (the test's CTest entry starts one, tools/run-on-xvfb)");
        platform = new TPlatform(new TPlatformData(0, nullptr, false));
        data = static_cast<TPlatformData*>(platform->GetData());
        data->SetDisplay(1024, 768, false);
        ASSERT_NE(nullptr, data->mWindow) << "the game's window did not open: " << WhyNoDisplay(said);
        // In the background (its window without the focus, as it often is on a display with no
        // window manager) the game sleeps between its turns, a little longer each turn, up to a
        // second: the same sleep, counted, so that a look weighs it as the game's rest.
        data->GetEventPump()->SetSleepFunction([this](uint32_t ms) {
            backgroundSleep += std::chrono::milliseconds(ms);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        });
        char const* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::string(driver) != "x11")
            return SkipWithoutMovieWindow(std::string("SDL's video driver is ") + (driver ? driver : "none") +
                                          ", not x11");
        x11 = XOpenDisplay(nullptr);
        ASSERT_NE(nullptr, x11) << "the test's own connection to the display did not open: "
                                << WhyNoDisplay(said);
        str reason;
        TMovieWindow* window = platform->GetMovieWindow();
        if (!window || !window->Initialise(&reason))
            return SkipWithoutMovieWindow(std::string("no movie window here: ") +
                                          (window ? reason.c_str() : "none"));
    }
    void TearDown() override {
        if (x11) XCloseDisplay(x11);
        delete platform;
        SetDbgSink(nullptr);
        TFlashHostData::SetStartLimit(TFlashHostData::kStartLimit);
        TFlashHostData::SetReportAfter(TFlashHostData::kReportAfter);
        TFlashHostData::SetSilenceLimit(TFlashHostData::kSilenceLimit);
        // Where the machine's figures cannot be had, the look check cannot be made.
        if (!IsSkipped()) {
            EXPECT_TRUE(gameQueue.IsReadable()) << "the scheduler's figures of the game's thread cannot be "
                                                   "read (/proc/thread-self/schedstat)";
            EXPECT_EQ("", stallWatch.Fault()) << "the watch of the cores' stalls";
        }
        std::chrono::milliseconds raw{0};
        TWeighedLook const longest = LongestLook(&raw);
        std::printf(
            "the longest look of the game's loop: %lld ms (%lld ms as the clock gave it, of which %lld ms "
            "asleep in the background, %lld ms waiting for a core and %lld ms with one of its %d cores "
            "standing still); the longest as the clock gave it: %lld ms\n",
            static_cast<long long>(longest.Blamed().count()), static_cast<long long>(longest.took.count()),
            static_cast<long long>(longest.slept.count()), static_cast<long long>(longest.queued.count()),
            static_cast<long long>(longest.still.count()), stallWatch.Cores(),
            static_cast<long long>(raw.count()));
        EXPECT_LT(longest.Blamed().count(), 1000)
            << "the game's loop stood still while a look took " << longest.took.count() << " ms ("
            << longest.queued.count() << " ms of it waiting for a core, " << longest.still.count()
            << " ms with a core standing still, " << longest.slept.count() << " ms asleep in the background)";
        // A movie that could not play: the failure shows what the page went through.
        if (!mPageMayNeverStart)
            for (std::string const& line : MovieLines())
                if (line.find(" cannot play") != std::string::npos) ADD_FAILURE() << line;
    }

    // The game's lines about movies ("Flash movie ..."), in order.
    std::vector<std::string> MovieLines() const {
        std::vector<std::string> lines;
        for (std::string const& line : said)
            if (line.rfind("Flash movie ", 0) == 0) lines.push_back(line);
        return lines;
    }

    // The game's lines about its movie window's program ("Movie window: ...").
    std::vector<std::string> WindowLines() const {
        std::vector<std::string> lines;
        for (std::string const& line : said)
            if (line.rfind("Movie window: ", 0) == 0) lines.push_back(line);
        return lines;
    }

    // The lines that ended a movie as one that cannot play (a line that reports a late page may
    // come before, on a busy machine).
    std::vector<std::string> EndLines() const {
        std::vector<std::string> lines;
        for (std::string const& line : MovieLines())
            if (line.find(" cannot play") != std::string::npos) lines.push_back(line);
        return lines;
    }

    // Polls the movie (as the game's loop does) until the condition holds or the time is up.
    template <typename F>
    bool PollUntil(TFlashHost* host, F condition, int seconds = kMovieWaitSeconds) {
        auto const end = TWallClock::now() + std::chrono::seconds(seconds);
        while (TWallClock::now() < end) {
            TLookStart const start = LookBegins();
            bool const playing = host->IsPlaying();
            Looked(start);
            if (condition(playing)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The same, handling one of the game's events before each look, as the game's loop does
    // while a movie plays.
    template <typename F>
    bool PollWhileTheGameRuns(TFlashHost* host, F condition, int seconds = kMovieWaitSeconds) {
        auto const end = TWallClock::now() + std::chrono::seconds(seconds);
        while (TWallClock::now() < end) {
            TLookStart const start = LookBegins();
            TEvent event;
            platform->GetEvent(&event);
            bool const playing = host->IsPlaying();
            Looked(start);
            if (condition(playing)) return true;
            AwaitTheNextFrame(event);
        }
        return false;
    }

    // The game's loop alone for a while, as before a movie.
    void RunTheGame(std::chrono::milliseconds duration) {
        auto const end = TWallClock::now() + duration;
        while (TWallClock::now() < end) {
            TLookStart const start = LookBegins();
            TEvent event;
            platform->GetEvent(&event);
            Looked(start);
            AwaitTheNextFrame(event);
        }
    }

    // With nothing to handle, the game's loop draws its frame and waits for the next one; the
    // test's loop draws nothing, so it waits a little instead. Without that wait each test's loop
    // took a whole processor, and six tests on two processors left the web processes they test
    // next to none (a player that never warmed up in two and a half minutes).
    static void AwaitTheNextFrame(TEvent const& event) {
        if (event.type == TEvent::kIdle) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // A look of the game's loop begins: its time, how long the game's thread has waited for a core
    // so far, and how long the game has slept in the background so far.
    struct TLookStart {
        TWallClock::time_point at;
        std::chrono::nanoseconds queued;
        std::chrono::milliseconds slept;
    };
    TLookStart LookBegins() const { return {TWallClock::now(), gameQueue.SoFar(), backgroundSleep}; }

    // A look of the game's loop (one event, and the movie polled) is over. The game never waits
    // on the movie window: a look that takes a second is a game that stood still. The long ones
    // are kept, with how long the game's thread waited for a core and slept in the background
    // meanwhile, to be weighed once the test is over.
    void Looked(TLookStart const& start) {
        auto const end = TWallClock::now();
        if (end - start.at >= std::chrono::milliseconds(100))
            longLooks.push_back(
                {start.at, end, gameQueue.SoFar() - start.queued, backgroundSleep - start.slept});
    }

    // A long look, and what the machine took of it: the time the game's thread waited for a core,
    // and the moments in which one of the cores it may run on stood still. The two can be the same
    // time (the thread queued on a core that stood still), and where each fell in the look is not
    // known: so the larger of them is set aside, never their sum. Of the game's own time only its
    // sleep in the background is: a rest it takes by design, not a wait on the movie window.
    struct TWeighedLook {
        std::chrono::milliseconds took{0}, queued{0}, still{0}, slept{0};
        std::chrono::milliseconds Blamed() const { return took - slept - std::max(queued, still); }
    };

    // The look of the game's loop that took longest but for what the machine took of it; *raw is
    // the longest as the clock gave it.
    TWeighedLook LongestLook(std::chrono::milliseconds* raw) {
        using std::chrono::duration_cast;
        using std::chrono::milliseconds;
        TWeighedLook longest;
        *raw = milliseconds{0};
        for (TLook const& look : longLooks) {
            TWeighedLook const weighed{
                duration_cast<milliseconds>(look.end - look.start), duration_cast<milliseconds>(look.queued),
                duration_cast<milliseconds>(stallWatch.StillBetween(look.start, look.end)), look.slept};
            *raw = std::max(*raw, weighed.took);
            if (weighed.Blamed() > longest.Blamed()) longest = weighed;
        }
        return longest;
    }

    // The game's events until Escape is pressed, or for ten seconds.
    std::vector<TEvent> GameEventsUntilEscape() {
        std::vector<TEvent> events;
        auto const end = TWallClock::now() + std::chrono::seconds(10);
        while (TWallClock::now() < end) {
            TEvent event;
            platform->GetEvent(&event);
            AwaitTheNextFrame(event);
            if (event.type == TEvent::kIdle) continue;
            events.push_back(event);
            if (event.type == TEvent::kKeyDown && event.code == TEvent::kEscape) break;
        }
        return events;
    }

    // Polls the movie, or runs the game's loop where there is none, until the movie window's
    // record of its page (kept in `record`) holds the text, the movie has ended or the test's wait
    // is over.
    bool RecordSays(TFlashHost* host, char const* text) {
        TMovieWindow* window = platform->GetMovieWindow();
        auto const says = [&] {
            record = window->GetPageRecord().c_str();
            return record.find(text) != std::string::npos;
        };
        if (host)
            return PollWhileTheGameRuns(host, [&](bool playing) { return says() || !playing; }) && says();
        auto const end = TWallClock::now() + std::chrono::seconds(kMovieWaitSeconds);
        while (!says() && TWallClock::now() < end) RunTheGame(std::chrono::milliseconds(50));
        return says();
    }

    // As RecordSays, for two texts, the second after the first.
    bool RecordSaysInTurn(TFlashHost* host, char const* first, char const* then) {
        TMovieWindow* window = platform->GetMovieWindow();
        auto const says = [&] {
            record = window->GetPageRecord().c_str();
            size_t const at = record.find(first);
            return at != std::string::npos && record.find(then, at) != std::string::npos;
        };
        return PollWhileTheGameRuns(host, [&](bool playing) { return says() || !playing; }) && says();
    }

    // Starts the red square movie in the movie window.
    TFlashHost* StartSquare() {
        auto* host = new TFlashHost((std::string("::") + VELMORA_TEST_DATA "/movies/square-10s.swf").c_str());
        EXPECT_TRUE(host->IsInMovieWindow());
        EXPECT_TRUE(host->Start(false, false, false));
        return host;
    }

    // Polls the red square movie to its end (`ended` says whether it came); the web process other
    // than `other` that was on view as its picture first showed, 0 when it never did.
    pid_t PlaySquareToItsEnd(TFlashHost* host, bool* ended, pid_t other = 0) {
        int left = 0, top = 0;
        SDL_GetWindowPosition(data->mWindow, &left, &top);
        pid_t shownBy = 0;
        int redLooks = 0;
        *ended = PollWhileTheGameRuns(host, [&](bool playing) {
            if (playing && !shownBy && IsRed(ScreenPixel(x11, left + 512, top + 384))) {
                ++redLooks;
                shownBy = WebProcess(other);
            }
            if (mWatchForSilentRenewal) SilentRenewalSeen();
            return !playing;
        });
        // Which of the two failed, where one did: the picture, or the process it came from.
        if (shownBy == 0 && redLooks > 0)
            std::cerr << "the red square showed in " << redLooks << " looks, but no web process other than "
                      << other << " was found under the movie window's program" << std::endl;
        return shownBy;
    }

    // Whether the window's record tells of a silent page renewed ("the page has not answered for
    // ...: it loads in a new web process"); the note is kept in silentRenewal, which holds it from
    // then on (the record keeps only the last notes).
    bool SilentRenewalSeen() {
        if (!silentRenewal.empty()) return true;
        record = platform->GetMovieWindow()->GetPageRecord().c_str();
        size_t const renewal = record.find(": it loads in a new web process");
        if (renewal == std::string::npos) return false;
        size_t const note = record.rfind(" | ", renewal);
        std::string const text = record.substr(note == std::string::npos ? 0 : note + 3,
                                               renewal - (note == std::string::npos ? 0 : note + 3));
        if (text.find("the page has not answered for ") != std::string::npos) silentRenewal = text;
        return !silentRenewal.empty();
    }

    // The red square, whose page was renewed before the movie started, in a new web process (one
    // other than `stuck`). That process's player starts cold: it compiles its code anew, which takes
    // half a minute on a busy machine. So with the game's own start limit the movie plays where that
    // start comes in time, and otherwise ends by itself at the limit with its one line, which tells
    // of the renewal (or, where `renewalMayFollow`, of none yet: a page that spins is renewed once
    // it has used up its processor time, which on a busy machine may come after the limit). Either
    // way the movie ends.
    void PlaysOrEndsAtTheStartLimit(TFlashHost* host, pid_t stuck, bool renewalMayFollow = false) {
        mPageMayNeverStart = true;
        bool ended = false;
        pid_t const shownBy = PlaySquareToItsEnd(host, &ended, stuck);
        EXPECT_TRUE(ended) << "the movie did not end";
        std::vector<std::string> const lines = EndLines();
        if (shownBy != 0) {
            EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
            return;
        }
        ASSERT_EQ(1u, lines.size()) << "the movie's picture never showed, nor did the movie end at the start "
                                       "limit: "
                                    << ::testing::PrintToString(lines);
        EXPECT_NE(std::string::npos, lines[0].find(" cannot play: its page did not start it within 30 s"))
            << lines[0];
        // The renewal the fault forced; and, on a busy machine, one more for each trap of the
        // player's own code as it started again in a new web process (seen: "Out of bounds memory
        // access", "Unreachable code should not be executed"), each in the record with its reason.
        int const renewals = RenewalsIn(lines[0]);
        EXPECT_TRUE((renewals >= 1 && renewals - 1 <= OwnTrapsIn(lines[0])) ||
                    (renewalMayFollow && renewals == 0))
            << lines[0];
    }

    // The renewals of the movie's page that its line gives ("renewals N"); -1 where it gives none.
    static int RenewalsIn(std::string const& line) {
        size_t const at = line.find(", renewals ");
        return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + std::strlen(", renewals "));
    }

    // The page renewals in a line's notes for a trap of the player's code that no test brought about.
    static int OwnTrapsIn(std::string const& line) {
        int const traps =
            Occurrences(line, "the page reported a trap of its player's code: it loads in a new web process");
        return traps - Occurrences(line, "the page: error: RuntimeError: the player breaks on purpose");
    }

    static int Occurrences(std::string const& text, std::string const& part) {
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    // The next movie plays: its picture shows (in a web process other than `other`) and it ends by
    // itself. It has the tests' own start limit: the web process it comes to may be a new one, whose
    // player still starts cold (half a minute on a busy machine); what counts is that it plays. It
    // lasts ten seconds: a one-second movie played by a starved web process went by unseen.
    void PlayTheNextMovie(pid_t other) {
        SCOPED_TRACE("the next movie");
        TFlashHostData::SetStartLimit(kStartLimitSeconds * 1000);
        TFlashHostData::SetReportAfter(kReportAfterSeconds * 1000);
        auto* host = new TFlashHost((std::string("::") + VELMORA_TEST_DATA "/movies/square-10s.swf").c_str());
        EXPECT_TRUE(host->Start(false, false, false));
        bool ended = false;
        EXPECT_NE(0, PlaySquareToItsEnd(host, &ended, other))
            << "the next movie's picture never showed, or not in a new web process";
        EXPECT_TRUE(ended) << "the next movie did not end";
        delete host;
    }

    // The movies' start limits as the game has them, for a test of what the game's player sees.
    static void TheGamesLimits() {
        TFlashHostData::SetStartLimit(TFlashHostData::kStartLimit);
        TFlashHostData::SetReportAfter(TFlashHostData::kReportAfter);
    }

    // Whether the page's player has warmed up (loaded the warm-up movie). The game warms it up
    // while its splash pictures show, long before its first movie; a test of what becomes of a
    // movie once it has started waits for that too, so that the player's first start, which takes
    // half a minute on a busy machine, does not count against the movie's start limit.
    bool PlayerWarmedUp() { return RecordSays(nullptr, "player loaded"); }

    TPlatform* platform = nullptr;
    TPlatformData* data = nullptr;
    Display* x11 = nullptr;
    std::vector<std::string> said;
    std::string record;
    // The test plays a movie that cannot play (its page never starts, or is given up): its line
    // is what the test checks.
    bool mPageMayNeverStart = false;
    // The test looks for the renewal of a silent page as the red square plays (SilentRenewalSeen).
    bool mWatchForSilentRenewal = false;
    std::string silentRenewal;
    // The looks of the game's loop (one event, and the movie polled) that took long; how long the
    // game's thread (this one) has waited for a core; the moments in which one of its cores stood
    // still.
    struct TLook {
        TWallClock::time_point start, end;
        std::chrono::nanoseconds queued;
        std::chrono::milliseconds slept;
    };
    std::vector<TLook> longLooks;
    TRunQueueWait const gameQueue;
    TCoreStallWatch const stallWatch;
    // How long the game has slept in the background so far, by design.
    std::chrono::milliseconds backgroundSleep{0};
};

TEST_F(MovieWindowTest, AMoviePlaysOverTheGameUntilItsEndPageAndTheGameComesBack) {
    int left = 0, top = 0;
    SDL_GetWindowPosition(data->mWindow, &left, &top);
    // The middle of the picture: the test movie's red square covers the middle half of the stage.
    int const cx = left + 512, cy = top + 384;

    std::string const movie = VELMORA_TEST_DATA "/movies/square-10s.swf";
    auto* host = new TFlashHost(("::" + movie).c_str());
    ASSERT_TRUE(host->IsInMovieWindow());
    EXPECT_TRUE(IsHidden(data->mWindow));
    ASSERT_TRUE(host->Start(false, false, false));
    std::string const files[] = {host->GetTemporaryPath(0).c_str(), host->GetTemporaryPath(1).c_str(),
                                 host->GetTemporaryPath(2).c_str()};
    for (std::string const& file : files) EXPECT_EQ(0, access(file.c_str(), F_OK)) << file;

    bool sawPicture = false;
    bool ended = PollUntil(host, [&](bool playing) {
        if (playing && !sawPicture && IsRed(ScreenPixel(x11, cx, cy))) {
            sawPicture = true;
            // A right click on the movie: the player's menu would open beside the pointer.
            XTestFakeMotionEvent(x11, -1, cx, cy, 0);
            XTestFakeButtonEvent(x11, 3, True, 0);
            XTestFakeButtonEvent(x11, 3, False, 0);
            XSync(x11, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            unsigned long beside = ScreenPixel(x11, cx + 30, cy + 15);
            EXPECT_FALSE(IsLight(beside)) << std::hex << beside;
            // A left click and Escape on the movie reach the game as on its own window (they
            // skip a movie there); the right click does not.
            XTestFakeButtonEvent(x11, 1, True, 0);
            XTestFakeButtonEvent(x11, 1, False, 0);
            KeyCode const escape = XKeysymToKeycode(x11, XK_Escape);
            XTestFakeKeyEvent(x11, escape, True, 0);
            XTestFakeKeyEvent(x11, escape, False, 0);
            XSync(x11, False);
            std::vector<TEvent> const got = GameEventsUntilEscape();
            auto has = [&got](int32_t type, int32_t code) {
                for (TEvent const& e : got)
                    if (e.type == type && (type != TEvent::kKeyDown || e.code == code)) return &e;
                return static_cast<TEvent const*>(nullptr);
            };
            TEvent const* down = has(TEvent::kMouseDown, 0);
            EXPECT_NE(nullptr, down) << "no click reached the game";
            if (down) {
                EXPECT_EQ(512, down->x);
                EXPECT_EQ(384, down->y);
            }
            EXPECT_NE(nullptr, has(TEvent::kMouseUp, 0));
            EXPECT_NE(nullptr, has(TEvent::kKeyDown, TEvent::kEscape));
            for (TEvent const& e : got)
                EXPECT_NE(TEvent::kExtendedMouse, e.type) << "a right click reached the game";
        }
        return !playing;
    });
    EXPECT_TRUE(sawPicture) << "the movie's picture never showed at " << cx << "," << cy;
    EXPECT_TRUE(ended) << "the movie did not end";
    EXPECT_TRUE(IsHidden(data->mWindow));

    delete host;
    EXPECT_FALSE(IsHidden(data->mWindow));
    for (std::string const& file : files) EXPECT_NE(0, access(file.c_str(), F_OK)) << file;
}

TEST_F(MovieWindowTest, ABitmapMovieShowsItsPictureWhileTheGameHandlesItsEvents) {
    int left = 0, top = 0;
    SDL_GetWindowPosition(data->mWindow, &left, &top);
    // The bitmap covers the middle half of the stage: its middle and points near its corners.
    int const points[][2] = {{512, 384}, {270, 200}, {750, 200}, {270, 560}, {750, 560}};

    // The game in the background as the movie starts (its window lost the focus, and the
    // deactivation may come in late): the movie window takes the focus as it shows, and with it
    // the game is the active application again; else the movie window would stay out of sight.
    // The game's loop runs until its own window's activation has come in (SDL has the window
    // focused), and a second more, so that no late activation of its own window helps.
    auto const focusedBy = TWallClock::now() + std::chrono::seconds(10);
    while (!(SDL_GetWindowFlags(data->mWindow) & SDL_WINDOW_INPUT_FOCUS) && TWallClock::now() < focusedBy)
        RunTheGame(std::chrono::milliseconds(20));
    RunTheGame(std::chrono::seconds(1));
    data->mForeground = false;
    auto* host = new TFlashHost((std::string("::") + VELMORA_TEST_DATA "/movies/picture-10s.swf").c_str());
    ASSERT_TRUE(host->IsInMovieWindow());
    ASSERT_TRUE(host->Start(false, false, false));
    bool sawPicture = false;
    // The game's events are handled while the movie plays (the game's hidden window loses the
    // focus meanwhile, which must not take the movie away).
    bool ended = PollWhileTheGameRuns(host, [&](bool playing) {
        if (playing && !sawPicture) {
            bool all = true;
            for (auto const& p : points)
                all = all && IsBitmapGreen(ScreenPixel(x11, left + p[0], top + p[1]));
            if (all) {
                sawPicture = true;
                // Outside the bitmap the stage stays black.
                EXPECT_FALSE(IsBitmapGreen(ScreenPixel(x11, left + 100, top + 100)));
            }
        }
        return !playing;
    });
    EXPECT_TRUE(sawPicture) << "the movie's bitmap never showed; the game "
                            << (platform->IsForeground() ? "is" : "is not") << " the active application";
    EXPECT_TRUE(ended) << "the movie did not end";
    EXPECT_TRUE(platform->IsForeground());
    delete host;
}

TEST_F(MovieWindowTest, AMovieWhoseWebProcessDiesStartsAgainAndEnds) {
    int left = 0, top = 0;
    SDL_GetWindowPosition(data->mWindow, &left, &top);
    int const cx = left + 512, cy = top + 384;
    auto* host = new TFlashHost((std::string("::") + VELMORA_TEST_DATA "/movies/square-10s.swf").c_str());
    ASSERT_TRUE(host->IsInMovieWindow());
    ASSERT_TRUE(host->Start(false, false, false));
    pid_t killed = 0;
    bool goneBlack = false, shownAgain = false;
    auto const look = [&](bool playing) {
        if (!playing || shownAgain) return !playing;
        bool const red = IsRed(ScreenPixel(x11, cx, cy));
        if (!killed && red) {
            pid_t const web = WebProcess();
            EXPECT_GT(web, 0) << "no web process found";
            if (web <= 0) return true;
            kill(web, SIGKILL);
            killed = web;
        } else if (killed && !red) {
            goneBlack = true;
        } else if (killed && goneBlack && red) {
            pid_t const web = WebProcess();
            shownAgain = web > 0 && web != killed;
        }
        return false;
    };
    // The movie starts twice, each time in a web process whose player starts cold (a minute and
    // more beside three suites on two processors): each step, to the picture, to the picture again
    // and to the end, has the test's whole wait.
    bool ended = false;
    for (int step = 0; step < 3 && !ended; ++step) ended = PollWhileTheGameRuns(host, look);
    EXPECT_NE(0, killed);
    EXPECT_TRUE(shownAgain) << "the movie's picture did not show again in a new web process";
    EXPECT_TRUE(ended) << "the movie did not end";
    delete host;
}

// With the game's own limits: a web process that falls silent as the movie's body goes into its
// resting page (stopped here, its player ready): the body's script never comes back and the page
// does not start, so the movie window ends that web process and loads the movie's page in a new
// one, where the movie plays to its end if the new player starts before the game's limit, and
// otherwise ends by itself at the limit; the next movie plays in the new web process.
TEST_F(MovieWindowTest, AWebProcessSilentAsTheMovieGoesInIsEndedAndTheMoviePlaysOrEndsWithinTheGamesLimit) {
    TheGamesLimits();
    ASSERT_TRUE(PlayerWarmedUp()) << "the player never warmed up: " << record;
    pid_t const stopped = WebProcess();
    ASSERT_GT(stopped, 0) << "no web process";
    // Stopped; it dies with the movie window's program at the latest (its process group is killed).
    ASSERT_EQ(0, kill(stopped, SIGSTOP));
    TFlashHost* host = StartSquare();
    ASSERT_TRUE(RecordSays(host, "has stopped in its start")) << record;
    EXPECT_NE(std::string::npos, record.find("movie page into the resting page")) << record;
    PlaysOrEndsAtTheStartLimit(host, stopped);
    record = platform->GetMovieWindow()->GetPageRecord().c_str();
    EXPECT_NE(std::string::npos, record.find("web process ended: it was ended")) << record;
    delete host;
    PlayTheNextMovie(stopped);
}

TEST_F(MovieWindowTest, InFullScreenOnAWiderDisplayTheMovieIsFramedAsTheGamesPicture) {
    // The display is 1280 x 800: the 1024 x 768 stage is drawn 1067 x 800, centred, and its red
    // square (the middle half) spans 373 to 906 across.
    data->SetDisplay(1024, 768, true);
    auto* host = new TFlashHost((std::string("::") + VELMORA_TEST_DATA "/movies/square-10s.swf").c_str());
    ASSERT_TRUE(host->IsInMovieWindow());
    ASSERT_TRUE(host->Start(false, false, false));
    bool framed = false;
    bool ended = PollWhileTheGameRuns(host, [&](bool playing) {
        if (playing && !framed && IsRed(ScreenPixel(x11, 640, 400)) && IsRed(ScreenPixel(x11, 390, 400)) &&
            IsRed(ScreenPixel(x11, 890, 400)))
            framed = !IsRed(ScreenPixel(x11, 200, 400)) && !IsRed(ScreenPixel(x11, 1080, 400));
        return !playing;
    });
    EXPECT_TRUE(framed) << "the movie's picture was not centred and scaled to the display";
    EXPECT_TRUE(ended) << "the movie did not end";
    delete host;
}

TEST_F(MovieWindowTest, AStopEndsAMovieAtOnce) {
    // The game's loop runs a while first, as on the start-up pictures: the movie window, started
    // ahead and hidden, answers meanwhile, and is there for the movie all the same.
    RunTheGame(std::chrono::seconds(3));
    auto* host = new TFlashHost((std::string("::") + VELMORA_TEST_DATA "/movies/square.swf").c_str());
    ASSERT_TRUE(host->IsInMovieWindow());
    ASSERT_TRUE(host->Start(true, false, false));
    TLookStart const look = LookBegins();
    bool const playing = host->IsPlaying();
    Looked(look);
    EXPECT_TRUE(playing);
    host->Stop();
    EXPECT_FALSE(host->IsPlaying());
    EXPECT_FALSE(gbFlashPlaying);
    delete host;
    EXPECT_FALSE(IsHidden(data->mWindow));
}

TEST_F(MovieWindowTest, AMovieOfAnotherStageSizeFillsThePictureKeepingItsProportions) {
    int left = 0, top = 0;
    SDL_GetWindowPosition(data->mWindow, &left, &top);
    struct Case {
        char const* movie;
        // Where the movie's stage is drawn in the 1024 x 768 picture.
        int x, y, width, height;
    };
    // 800 x 600 grows to the whole picture; 1280 x 720 shrinks to 1024 x 576, centred.
    for (Case const& c :
         {Case{"square-800x600.swf", 0, 0, 1024, 768}, Case{"square-1280x720.swf", 0, 96, 1024, 576}}) {
        SCOPED_TRACE(c.movie);
        auto* host = new TFlashHost((std::string("::") + VELMORA_TEST_DATA "/movies/" + c.movie).c_str());
        ASSERT_TRUE(host->IsInMovieWindow());
        ASSERT_TRUE(host->Start(false, false, false));
        auto at = [&](int x, int y) { return ScreenPixel(x11, left + c.x + x, top + c.y + y); };
        int const w = c.width, h = c.height;
        bool filled = false;
        std::string seen;
        bool ended = PollWhileTheGameRuns(host, [&](bool playing) {
            if (playing && !filled && IsRed(at(w / 2, h / 2))) {
                // The stage's frame on its four edges, its square over the middle half, and
                // black round the stage.
                filled = IsBlue(at(3, h / 2)) && IsBlue(at(w - 4, h / 2)) && IsBlue(at(w / 2, 3)) &&
                         IsBlue(at(w / 2, h - 4)) && IsRed(at(w / 4 + 12, h / 4 + 12)) &&
                         IsRed(at(3 * w / 4 - 12, 3 * h / 4 - 12)) && !IsRed(at(w / 4 - 12, h / 4 - 12)) &&
                         (c.y == 0 || (at(w / 2, -c.y / 2) == 0 && at(w / 2, h + c.y / 2) == 0));
                std::ostringstream line;
                line << std::hex << at(3, h / 2) << " " << at(w - 4, h / 2) << " " << at(w / 2, 3) << " "
                     << at(w / 2, h - 4) << " " << at(w / 4 + 12, h / 4 + 12) << " "
                     << at(3 * w / 4 - 12, 3 * h / 4 - 12);
                seen = line.str();
            }
            return !playing;
        });
        EXPECT_TRUE(filled) << "the movie's picture did not fill its frame; last seen: " << seen;
        EXPECT_TRUE(ended) << "the movie did not end";
        delete host;
    }
}

TEST_F(MovieWindowTest, NothingWhiteShowsFromTheMoviesStartToItsFirstPicture) {
    int left = 0, top = 0;
    SDL_GetWindowPosition(data->mWindow, &left, &top);
    int const cx = left + 512, cy = top + 384;
    // From before the movie window maps over the game's window.
    TWhiteFrameWatch watch(left, top);
    auto* host = new TFlashHost((std::string("::") + VELMORA_TEST_DATA "/movies/square-10s.swf").c_str());
    ASSERT_TRUE(host->IsInMovieWindow());
    ASSERT_TRUE(host->Start(false, false, false));
    bool const pictured =
        PollWhileTheGameRuns(host, [&](bool playing) { return !playing || IsRed(ScreenPixel(x11, cx, cy)); });
    watch.Stop();
    EXPECT_TRUE(pictured) << "the movie's picture never showed";
    EXPECT_GT(watch.Looks(), 0);
    EXPECT_EQ(0, watch.WhiteLooks()) << "of " << watch.Looks() << " looks at the screen";
    host->Stop();
    delete host;
}

// The movie window: the top-level window on show that is not the game's.
Window MovieWindowOnShow(Display* display, SDL_Window* game) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    Window const gameWindow = SDL_GetWindowWMInfo(game, &info) == SDL_TRUE ? info.info.x11.window : 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (children[i] == gameWindow || !XGetWindowAttributes(display, children[i], &attributes)) continue;
        if (attributes.map_state == IsViewable && !attributes.override_redirect && attributes.width > 100)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

TEST_F(MovieWindowTest, ClosingTheMovieWindowIsTheGamesCloseRequest) {
    auto* host = new TFlashHost((std::string("::") + VELMORA_TEST_DATA "/movies/square.swf").c_str());
    ASSERT_TRUE(host->IsInMovieWindow());
    ASSERT_TRUE(host->Start(true, false, false));
    // The movie window shows as its program takes the game's word; the game goes on meanwhile.
    Window movie = 0;
    PollWhileTheGameRuns(
        host, [&](bool) { return (movie = MovieWindowOnShow(x11, data->mWindow)) != 0; }, 30);
    ASSERT_NE(0u, movie) << "no movie window on show";
    // What a window manager sends when the player closes the window.
    XEvent close = {};
    close.xclient.type = ClientMessage;
    close.xclient.window = movie;
    close.xclient.message_type = XInternAtom(x11, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(x11, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(x11, movie, False, NoEventMask, &close);
    XSync(x11, False);
    bool requested = false;
    PollUntil(
        host,
        [&](bool) {
            TEvent event;
            platform->GetEvent(&event);
            requested = requested || event.type == TEvent::kCloseRequest;
            return requested;
        },
        30);
    EXPECT_TRUE(requested) << "the close did not reach the game";
    // The window stays: the game decides what a close request does.
    EXPECT_TRUE(host->IsPlaying());
    host->Stop();
    delete host;
}

// Whether the keyboard's focus is the window, or a window inside it.
bool HasKeyboard(Display* display, Window window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    while (focus != None && focus != PointerRoot) {
        if (focus == window) return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, focus, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        if (parent == root) return false;
        focus = parent;
    }
    return false;
}

// Whether the window has the keyboard, or comes to have it within ten seconds (the programs'
// requests reach the display in their own order).
bool ComesToHaveKeyboard(Display* display, Window window) {
    auto const end = TWallClock::now() + std::chrono::seconds(10);
    while (!HasKeyboard(display, window)) {
        if (TWallClock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Whether a window manager runs on the display (one that says so, as they all do today).
bool HasWindowManager(Display* display) {
    Atom const check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* value = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                       &items, &left, &value);
    if (value) XFree(value);
    return items == 1;
}

// On a display without a window manager nothing gives the movie window the keyboard as it shows
// over the game's window but the movie window itself. Each movie has it, the second too (after a
// key on the first, and the game's window taking the keyboard back in between); a key pressed
// while it shows reaches the game (which skips the movie on it), a key held from before it showed
// does not; and after it the game's window has the keyboard again.
TEST_F(MovieWindowTest, WithoutAWindowManagerEachMovieHasTheKeyboardAndOnlyAKeyPressedOnItSkipsIt) {
    ASSERT_FALSE(HasWindowManager(x11)) << "the test's display has a window manager";
    int left = 0, top = 0;
    SDL_GetWindowPosition(data->mWindow, &left, &top);
    int const cx = left + 512, cy = top + 384;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_TRUE, SDL_GetWindowWMInfo(data->mWindow, &info));
    Window const gameWindow = info.info.x11.window;
    KeyCode const enter = XKeysymToKeycode(x11, XK_Return);
    // Never left held for the tests after this one, should this one stop half-way.
    struct TLetGo {
        Display* display;
        KeyCode key;
        ~TLetGo() {
            XTestFakeKeyEvent(display, key, False, 0);
            XSync(display, False);
        }
    } const letGo{x11, enter};
    // The game's key downs while its loop runs for the time given, or until one of the key.
    auto keyDowns = [this](std::chrono::milliseconds duration, int32_t until) {
        std::vector<int32_t> codes;
        auto const end = TWallClock::now() + duration;
        while (TWallClock::now() < end) {
            TEvent event;
            platform->GetEvent(&event);
            if (event.type != TEvent::kKeyDown) continue;
            codes.push_back(event.code);
            if (event.code == until) break;
        }
        return codes;
    };
    struct Case {
        char const* what;
        KeySym skip;
        int32_t code;
        // Enter is held down from before the movie shows, for a while after.
        bool enterHeld;
    };
    for (Case const& c : {Case{"the first movie, skipped by Escape", XK_Escape, TEvent::kEscape, false},
                          Case{"the second, skipped by Space", XK_space, ' ', true}}) {
        SCOPED_TRACE(c.what);
        if (c.enterHeld) {
            XTestFakeKeyEvent(x11, enter, True, 0);
            XSync(x11, False);
            EXPECT_EQ(std::vector<int32_t>{TEvent::kEnter},
                      keyDowns(std::chrono::seconds(10), TEvent::kEnter))
                << "the held key did not reach the game's window";
        }
        auto* host = new TFlashHost((std::string("::") + VELMORA_TEST_DATA "/movies/square-10s.swf").c_str());
        ASSERT_TRUE(host->IsInMovieWindow());
        ASSERT_TRUE(host->Start(false, false, false));
        bool const pictured = PollWhileTheGameRuns(
            host, [&](bool playing) { return !playing || IsRed(ScreenPixel(x11, cx, cy)); });
        EXPECT_TRUE(pictured) << "the movie's picture never showed";
        Window const movie = MovieWindowOnShow(x11, data->mWindow);
        ASSERT_NE(0u, movie) << "no movie window on show";
        EXPECT_TRUE(ComesToHaveKeyboard(x11, movie)) << "the movie window does not have the keyboard";
        if (c.enterHeld) {
            // Held on over the movie (the display repeats it): it skips nothing.
            EXPECT_EQ(std::vector<int32_t>{}, keyDowns(std::chrono::milliseconds(1500), 0));
            XTestFakeKeyEvent(x11, enter, False, 0);
            XSync(x11, False);
        }
        KeyCode const skip = XKeysymToKeycode(x11, c.skip);
        XTestFakeKeyEvent(x11, skip, True, 0);
        XTestFakeKeyEvent(x11, skip, False, 0);
        XSync(x11, False);
        EXPECT_EQ(std::vector<int32_t>{c.code}, keyDowns(std::chrono::seconds(10), c.code))
            << "the key did not reach the game";
        // The game skips the movie on that key. (The test movie is short: it may have ended by now,
        // which the host learns when it is polled next; its window shows until the host goes.)
        host->Stop();
        delete host;
        EXPECT_FALSE(IsHidden(data->mWindow));
        EXPECT_TRUE(ComesToHaveKeyboard(x11, gameWindow))
            << "the game's window did not get the keyboard back";
    }
}

TEST_F(MovieWindowTest, TheOpeningMoviesTextBandShowsItsTranslatedTitle) {
    int left = 0, top = 0;
    SDL_GetWindowPosition(data->mWindow, &left, &top);
    // The sample's opening movie, played as the game plays it: with its texts translated, its band
    // (the stage's rows 618 to 738) shows "FLASH_TITLE" of strings.xml.
    auto* host = new TFlashHost("movies/intro.swf");
    ASSERT_TRUE(host->IsInMovieWindow());
    ASSERT_TRUE(host->Start(false, true, false));
    int most = 0;
    PollWhileTheGameRuns(host, [&](bool playing) {
        most = std::max(most, BandTextPixels(x11, left + 100, top + 625, 824, 100));
        return !playing || most > 300;
    });
    EXPECT_GT(most, 300) << "the band's title never showed";
    host->Stop();
    delete host;
}

// A player folder of the test's own, given to the movie window as VELMORA_RUFFLE_DIR from its
// making; at its end the variable is as before and the folder is gone.
class TTestPlayerFolder {
public:
    TTestPlayerFolder() {
        char folder[] = "/tmp/velmora-testplayer-XXXXXX";
        if (mkdtemp(folder)) mPath = folder;
        char const* given = std::getenv("VELMORA_RUFFLE_DIR");
        if (given) mSaved = given;
        mHadOne = given != nullptr;
        setenv("VELMORA_RUFFLE_DIR", mPath.c_str(), 1);
    }
    ~TTestPlayerFolder() {
        if (mHadOne)
            setenv("VELMORA_RUFFLE_DIR", mSaved.c_str(), 1);
        else
            unsetenv("VELMORA_RUFFLE_DIR");
        for (std::string const& name : mNames) std::remove((mPath + "/" + name).c_str());
        if (!mPath.empty()) rmdir(mPath.c_str());
    }
    TTestPlayerFolder(TTestPlayerFolder const&) = delete;
    TTestPlayerFolder& operator=(TTestPlayerFolder const&) = delete;

    bool IsMade() const { return !mPath.empty(); }
    void Write(std::string const& name, std::string const& text) {
        mNames.push_back(name);
        std::ofstream(mPath + "/" + name) << text;
    }
    void Remove(std::string const& name) { std::remove((mPath + "/" + name).c_str()); }
    // The file of another folder, under the name here.
    bool Link(std::string const& file, std::string const& name) {
        mNames.push_back(name);
        return symlink(file.c_str(), (mPath + "/" + name).c_str()) == 0;
    }

private:
    std::string mPath;
    std::string mSaved;
    bool mHadOne = false;
    std::vector<std::string> mNames;
};

// A page whose player never starts (here a player folder whose ruffle.js does nothing): its start
// stops at once, and the movie window renews the page in a new web process as often as it renews
// one, then gives it up; with the game's own limits the movie shows no picture and ends by itself,
// as a movie that cannot play on (or, where the renewed pages are slow to show themselves idle, at
// the game's start limit), with a line that carries what the page went through; the game is shown
// again.
class MovieWindowWithoutPlayerTest : public MovieWindowTest {
protected:
    void SetUp() override {
        deadPlayer = std::make_unique<TTestPlayerFolder>();
        ASSERT_TRUE(deadPlayer->IsMade());
        deadPlayer->Write("ruffle.js", "/* a player that never starts */\n");
        mPageMayNeverStart = true;
        MovieWindowTest::SetUp();
        TheGamesLimits();
    }
    void TearDown() override {
        MovieWindowTest::TearDown();
        deadPlayer.reset();
    }

    std::unique_ptr<TTestPlayerFolder> deadPlayer;
};

TEST_F(MovieWindowWithoutPlayerTest, AMovieWhosePageNeverStartsIsRenewedAndEndsByItself) {
    std::string const movie = std::string("::") + VELMORA_TEST_DATA "/movies/square.swf";
    auto* host = new TFlashHost(movie.c_str());
    ASSERT_TRUE(host->IsInMovieWindow());
    ASSERT_TRUE(host->Start(false, false, false));
    bool const ended = PollWhileTheGameRuns(host, [](bool playing) { return !playing; });
    EXPECT_TRUE(ended) << "the movie did not end";
    EXPECT_FALSE(gbFlashPlaying);
    // The last line ends the movie (a line as the page is late may come before it, on a busy
    // machine); it carries what the window's page went through.
    std::vector<std::string> const lines = MovieLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 2u) << ::testing::PrintToString(lines);
    if (lines.size() == 2) {
        EXPECT_EQ(0u, lines[0].find("Flash movie " + movie + ": its page has not started it in "))
            << lines[0];
    }
    // The window gives the page up after its second renewal; where the renewed pages take long to
    // show themselves idle (a busy machine), the game's start limit comes first. Either way the
    // movie ends by itself.
    std::string const givenUp =
        "Flash movie " + movie + " cannot play on: its page has stopped in its start (";
    std::string const atTheLimit =
        "Flash movie " + movie +
        " cannot play: its page did not start it within 30 s; the movie window's page: ";
    std::vector<char const*> parts = {"movie started no", "op load"};
    std::string lastRecord;
    if (lines.back().find(givenUp) == 0) {
        std::string const page = ") and was given up; the movie window's page: ";
        size_t const at = lines.back().find(page);
        ASSERT_NE(std::string::npos, at) << lines.back();
        lastRecord = lines.back().substr(at + page.size());
        parts.push_back("renewed 2 times, it is given up");
        parts.push_back("in a new web process");
    } else {
        ASSERT_EQ(0u, lines.back().find(atTheLimit)) << lines.back();
        lastRecord = lines.back().substr(atTheLimit.size());
    }
    for (char const* part : parts)
        EXPECT_NE(std::string::npos, lastRecord.find(part)) << part << " in " << lastRecord;
    bool const renewedInTime = lastRecord.find("in a new web process") != std::string::npos;
    delete host;
    EXPECT_FALSE(IsHidden(data->mWindow));
    // Where the limit came before the window's first renewal (on a machine so busy that the page's
    // web process had not even loaded it yet), the renewal comes after it: the page then on view,
    // the resting page, never starts either.
    if (!renewedInTime) {
        EXPECT_TRUE(RecordSays(nullptr, "in a new web process")) << record;
    }
}

// A player of the test's own in front of the real one: its folder holds the real player's files
// (the real ruffle.js as player.js), and its ruffle.js starts the real player but for what a flag
// file of the folder asks of the page that finds it there as it loads:
//  - "hold.txt": the player's code never reaches the player, the page idle meanwhile: a player
//    stuck as it compiles its code;
//  - "busy.txt": the warm-up movie the player asks for once it has started reaches it only 15 s
//    later (several of the movie window's looks), the page working meanwhile: a player slow in the
//    midst of its start;
//  - "break.txt": the movie's object, as it goes into the page, is spoilt (the page's player would
//    never read the movie) and a trap of the player's code thrown: a player that breaks right
//    after the swap;
//  - "spin.txt": as the movie's object goes into the page, the page's script loops for good: a
//    player that never yields.
// The page says so in its console ("... is held back", "the player breaks", "the player spins").
class MovieWindowTestPlayerTest : public MovieWindowTest {
protected:
    explicit MovieWindowTestPlayerTest(char const* flag) : mFlag(flag) {}

    void SetUp() override {
        std::string const real = TMovieWindowProcess::FindPlayer();
        if (real.empty()) return SkipWithoutMovieWindow("no Flash player (Ruffle) here");
        testPlayer = std::make_unique<TTestPlayerFolder>();
        ASSERT_TRUE(testPlayer->IsMade());
        DIR* folder = opendir(real.c_str());
        ASSERT_NE(nullptr, folder) << real;
        while (dirent* entry = readdir(folder)) {
            std::string const name = entry->d_name;
            if (name == "." || name == "..") continue;
            EXPECT_TRUE(testPlayer->Link(real + "/" + name, name == "ruffle.js" ? "player.js" : name))
                << name;
        }
        closedir(folder);
        testPlayer->Write(
            "ruffle.js",
            "(function () {\n"
            "  var base = document.currentScript.src.replace(/ruffle\\.js$/, '');\n"
            "  var has = function (name) {\n"
            "    return fetch(base + name).then(function (answer) { return answer.ok; },\n"
            "                                   function () { return false; });\n"
            "  };\n"
            "  Promise.all([has('hold.txt'), has('busy.txt'), has('break.txt'), has('spin.txt')])\n"
            "      .then(function (flags) {\n"
            "    if (flags[0] || flags[1]) {\n"
            "      var held = flags[0] ? '.wasm' : 'velmora-warmup.swf';\n"
            "      var fetchAs = window.fetch;\n"
            "      window.fetch = function (request, options) {\n"
            "        var answer = fetchAs.call(window, request, options);\n"
            "        var url = String(request && request.url || request);\n"
            "        if (url.indexOf(held) < 0) return answer;\n"
            "        console.error((flags[0] ? 'the player\\'s code' : 'the warm-up movie') + ' is held "
            "back');\n"
            "        return answer.then(function (response) {\n"
            "          var since = Date.now();\n"
            "          return new Promise(function (resolve) {\n"
            "            var wait = setInterval(function () {\n"
            "              for (var until = Date.now() + (flags[1] ? 30 : 0); Date.now() < until;) {}\n"
            "              if (flags[0] || Date.now() - since < 15000) return;\n"
            "              clearInterval(wait);\n"
            "              resolve(response);\n"
            "            }, flags[1] ? 40 : 500);\n"
            "          });\n"
            "        });\n"
            "      };\n"
            "    }\n"
            "    if (flags[2] || flags[3]) {\n"
            "      new MutationObserver(function (changes) {\n"
            "        changes.forEach(function (change) {\n"
            "          Array.prototype.forEach.call(change.addedNodes, function (node) {\n"
            "            var data = node.getAttribute ? node.getAttribute('data') || '' : '';\n"
            "            if (node.tagName !== 'OBJECT' || data.indexOf('velmora-warmup') >= 0) return;\n"
            "            if (flags[3]) {\n"
            "              console.error('the player spins');\n"
            "              for (;;) {}\n"
            "            }\n"
            "            node.setAttribute('data', base + 'missing.swf');\n"
            "            console.error('the player breaks');\n"
            "            throw new WebAssembly.RuntimeError('the player breaks on purpose');\n"
            "          });\n"
            "        });\n"
            "      }).observe(document.documentElement, { childList: true, subtree: true });\n"
            "    }\n"
            "    var player = document.createElement('script');\n"
            "    player.src = base + 'player.js';\n"
            "    document.head.appendChild(player);\n"
            "  });\n"
            "})();\n");
        testPlayer->Write(mFlag, "on\n");
        MovieWindowTest::SetUp();
    }
    void TearDown() override {
        MovieWindowTest::TearDown();
        testPlayer.reset();
    }

    // The pages loaded from now on start as the real player does.
    void Unflag() { testPlayer->Remove(mFlag); }
    std::string const mFlag;
    std::unique_ptr<TTestPlayerFolder> testPlayer;
};

class MovieWindowHeldPlayerTest : public MovieWindowTestPlayerTest {
protected:
    MovieWindowHeldPlayerTest() : MovieWindowTestPlayerTest("hold.txt") {}
};

class MovieWindowBusyPlayerTest : public MovieWindowTestPlayerTest {
protected:
    MovieWindowBusyPlayerTest() : MovieWindowTestPlayerTest("busy.txt") {}
    void PlaysAfterASlowStartInTheSameWebProcess();
};

// The same with WebKit's sandbox forced on for the movie window's program.
class MovieWindowSandboxedBusyPlayerTest : public MovieWindowBusyPlayerTest {
protected:
    void SetUp() override {
        char const* given = std::getenv("WEBKIT_FORCE_SANDBOX");
        mHadSandboxSetting = given != nullptr;
        if (given) mSandboxSetting = given;
        setenv("WEBKIT_FORCE_SANDBOX", "1", 1);
        MovieWindowBusyPlayerTest::SetUp();
    }
    void TearDown() override {
        MovieWindowBusyPlayerTest::TearDown();
        if (mHadSandboxSetting)
            setenv("WEBKIT_FORCE_SANDBOX", mSandboxSetting.c_str(), 1);
        else
            unsetenv("WEBKIT_FORCE_SANDBOX");
    }

    bool mHadSandboxSetting = false;
    std::string mSandboxSetting;
};

class MovieWindowSpinningPlayerTest : public MovieWindowTestPlayerTest {
protected:
    MovieWindowSpinningPlayerTest() : MovieWindowTestPlayerTest("spin.txt") {}
};

class MovieWindowBreakingPlayerTest : public MovieWindowTestPlayerTest {
protected:
    MovieWindowBreakingPlayerTest() : MovieWindowTestPlayerTest("break.txt") {}
};

// With the game's own limits: the movie comes while the resting page's player is stuck compiling
// its code (its page idle, its web process answering): its body waits for the player, whose start
// has stopped, so the movie window ends that web process and loads the movie's page in a new one,
// where the movie plays to its end if the new player starts before the game's limit, and otherwise
// ends by itself at the limit; the next movie plays.
TEST_F(MovieWindowHeldPlayerTest,
       AMovieWhosePlayerIsStuckInItsStartIsRenewedAndPlaysOrEndsWithinTheGamesLimit) {
    TheGamesLimits();
    ASSERT_TRUE(RecordSays(nullptr, "the player's code is held back")) << record;
    Unflag();
    pid_t const stuck = WebProcess();
    ASSERT_GT(stuck, 0) << "no web process";
    TFlashHost* host = StartSquare();
    ASSERT_TRUE(RecordSays(host, "has stopped in its start")) << record;
    EXPECT_NE(std::string::npos, record.find("movie page waits for the page's player to load its movie"))
        << record;
    PlaysOrEndsAtTheStartLimit(host, stuck);
    delete host;
    PlayTheNextMovie(stuck);
}

// With the game's own limits: the resting page's player is stuck in its start between movies; the
// page is renewed before any movie comes, and the next movie goes into the new resting page.
TEST_F(MovieWindowHeldPlayerTest, AStuckRestingPageIsRenewedBeforeTheNextMovie) {
    TheGamesLimits();
    ASSERT_TRUE(RecordSays(nullptr, "the player's code is held back")) << record;
    Unflag();
    pid_t const stuck = WebProcess();
    ASSERT_GT(stuck, 0) << "no web process";
    ASSERT_TRUE(RecordSays(nullptr, "has stopped in its start")) << record;
    ASSERT_TRUE(RecordSays(nullptr, "player loaded")) << record;
    TFlashHost* host = StartSquare();
    bool ended = false;
    pid_t const shownBy = PlaySquareToItsEnd(host, &ended, stuck);
    EXPECT_NE(0, shownBy) << "the movie's picture never showed, or not in the new web process";
    EXPECT_TRUE(ended) << "the movie did not end";
    record = platform->GetMovieWindow()->GetPageRecord().c_str();
    EXPECT_NE(std::string::npos, record.find("movie page into the resting page")) << record;
    EXPECT_NE(std::string::npos, record.find("renewals 0")) << record;
    delete host;
}

// The movie comes while the resting page's player is slow in the midst of its start (it has asked
// for the warm-up movie, which is held back, the page working meanwhile): the movie's body waits
// for the player to have loaded its movie (a player taken away in the midst of its start can break
// the code the page's players share), the page is not renewed while it works, and once the player
// goes on the movie plays in the same web process, its player's code unbroken. The same with
// WebKit's sandbox forced on, where the web process runs under two bwrap processes that sleep all
// along: the window looks at every process under its program, so the start still works.
void MovieWindowBusyPlayerTest::PlaysAfterASlowStartInTheSameWebProcess() {
    ASSERT_TRUE(RecordSays(nullptr, "the warm-up movie is held back")) << record;
    Unflag();
    pid_t const web = WebProcess();
    ASSERT_GT(web, 0) << "no web process";
    TFlashHost* host = StartSquare();
    ASSERT_TRUE(RecordSays(host, "movie page waits for the page's player to load its movie")) << record;
    // Several of the window's looks at the page (one every two seconds) while the player works.
    auto const until = TWallClock::now() + std::chrono::seconds(10);
    PollWhileTheGameRuns(host, [&](bool playing) { return !playing || TWallClock::now() >= until; });
    record = platform->GetMovieWindow()->GetPageRecord().c_str();
    EXPECT_NE(std::string::npos, record.find("page watched yes")) << record;
    EXPECT_NE(std::string::npos, record.find("renewals 0")) << record;
    bool ended = false;
    pid_t const shownBy = PlaySquareToItsEnd(host, &ended);
    EXPECT_EQ(web, shownBy) << "the movie's picture never showed, or not in the first web process";
    EXPECT_TRUE(ended) << "the movie did not end";
    record = platform->GetMovieWindow()->GetPageRecord().c_str();
    EXPECT_EQ(std::string::npos, record.find("RuntimeError")) << record;
    EXPECT_EQ(std::string::npos, record.find("in a new web process")) << record;
    delete host;
}

TEST_F(MovieWindowBusyPlayerTest, AMovieWaitsForAPlayerSlowInItsStartAndPlaysInTheSameWebProcess) {
    PlaysAfterASlowStartInTheSameWebProcess();
}

TEST_F(MovieWindowSandboxedBusyPlayerTest, AMovieWaitsForAPlayerSlowInItsStartUnderTheSandbox) {
    ASSERT_TRUE(RecordSays(nullptr, "the warm-up movie is held back")) << record;
    // The processes from the movie window's program down to its web process.
    std::string tree;
    pid_t const program = MovieProgram();
    for (pid_t at = WebProcess(); at > 0 && at != program;) {
        std::string name;
        pid_t const parent = ParentOf(at, &name);
        tree = name + (tree.empty() ? "" : " > " + tree);
        at = parent;
    }
    ASSERT_EQ("bwrap > bwrap > WebKitWebProces", tree) << "the web process does not run in WebKit's sandbox";
    PlaysAfterASlowStartInTheSameWebProcess();
}

// With the game's own limits: the player breaks right after the movie's body has gone into the
// resting page (a trap of its code, the movie never read): the movie window renews the page at
// once, in a new web process, where the movie plays to its end if the new player starts before the
// game's limit, and otherwise ends by itself at the limit; the next movie plays.
TEST_F(MovieWindowBreakingPlayerTest,
       APlayerThatBreaksAsTheMovieGoesInIsRenewedAndTheMoviePlaysOrEndsWithinTheGamesLimit) {
    TheGamesLimits();
    ASSERT_TRUE(RecordSays(nullptr, "player loaded")) << record;
    EXPECT_NE(std::string::npos, record.find("served /velmora-player/break.txt")) << record;
    Unflag();
    pid_t const broken = WebProcess();
    ASSERT_GT(broken, 0) << "no web process";
    TFlashHost* host = StartSquare();
    // The player's own code can trap while it starts on a busy machine (its page is then renewed
    // before the test begins), so the note looked for is the trap this test brings about.
    ASSERT_TRUE(
        RecordSaysInTurn(host, "the page: error: RuntimeError: the player breaks on purpose",
                         "the page reported a trap of its player's code: it loads in a new web process"))
        << record;
    PlaysOrEndsAtTheStartLimit(host, broken);
    delete host;
    PlayTheNextMovie(broken);
}

// The movie window's program stands still for a while (stopped here) as its page has its player's
// code: its record says for how long its loop did not run and what it did last, and the movie
// plays.
TEST_F(MovieWindowTest, ALoopThatStoodStillIsInTheRecordAndTheMoviePlays) {
    ASSERT_TRUE(RecordSays(nullptr, ".wasm")) << record;
    pid_t const program = MovieProgram();
    ASSERT_GT(program, 0) << "no movie window program";
    ASSERT_EQ(0, kill(program, SIGSTOP));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    ASSERT_EQ(0, kill(program, SIGCONT));
    ASSERT_TRUE(RecordSays(nullptr, "the program's loop stood still for ")) << record;
    EXPECT_NE(std::string::npos, record.find(" ms; what it did last: ")) << record;
    TFlashHost* host = StartSquare();
    bool ended = false;
    EXPECT_NE(0, PlaySquareToItsEnd(host, &ended)) << "the movie's picture never showed";
    EXPECT_TRUE(ended) << "the movie did not end";
    delete host;
}

// With the game's own limits: the web process stops for good once the movie's picture shows (here
// it is stopped). The page falls silent, so the movie window ends that web process and loads the
// movie's page in a new one, where the movie plays to its end; the game's loop runs all along, and
// the next movie plays.
TEST_F(MovieWindowTest, AWebProcessStoppedForGoodOnceThePictureShowsIsRenewedAndTheNextMoviePlays) {
    TheGamesLimits();
    ASSERT_TRUE(PlayerWarmedUp()) << "the player never warmed up: " << record;
    int left = 0, top = 0;
    SDL_GetWindowPosition(data->mWindow, &left, &top);
    TFlashHost* host = StartSquare();
    pid_t stopped = 0;
    bool const ended = PollWhileTheGameRuns(host, [&](bool playing) {
        if (playing && !stopped && IsRed(ScreenPixel(x11, left + 512, top + 384))) {
            stopped = WebProcess();
            if (stopped > 0) kill(stopped, SIGSTOP);
        }
        return !playing;
    });
    ASSERT_GT(stopped, 0) << "the movie's picture never showed, or no web process";
    EXPECT_TRUE(ended) << "the movie did not end";
    record = platform->GetMovieWindow()->GetPageRecord().c_str();
    for (char const* note :
         {"has not answered for", "in a new web process", "web process ended: it was ended"})
        EXPECT_NE(std::string::npos, record.find(note)) << note << " in " << record;
    EXPECT_TRUE(HasEnded(stopped)) << "the stopped web process is still there";
    delete host;
    PlayTheNextMovie(stopped);
}

// With the game's own limits: the web process is kept runnable but given next to no processor for
// half a minute once the movie's picture shows (TStarvation). Its page falls silent meanwhile, its
// script's thread waiting for a processor: it is starved, not stuck. The movie window waits for it,
// and says so in its record, and the movie goes on in the same web process to its end page.
TEST_F(MovieWindowTest, AWebProcessStarvedForHalfAMinuteIsWaitedForAndItsMovieGoesOn) {
    TheGamesLimits();
    ASSERT_TRUE(PlayerWarmedUp()) << "the player never warmed up: " << record;
    int left = 0, top = 0;
    SDL_GetWindowPosition(data->mWindow, &left, &top);
    // Ten seconds long: it still plays as the starving starts.
    auto* host = new TFlashHost((std::string("::") + VELMORA_TEST_DATA "/movies/square-10s.swf").c_str());
    ASSERT_TRUE(host->Start(false, false, false));
    TMovieWindow* window = platform->GetMovieWindow();
    pid_t starved = 0;
    std::unique_ptr<TStarvation> starvation;
    std::string cannot;
    TWallClock::time_point since{};
    long long ranBefore = 0, waitedBefore = 0, ran = -1, waited = -1;
    // What each of the process's threads had waited for a processor as the starving began, and the
    // longest wait of one of them over the half minute: the page's thread waits on them at times.
    std::map<pid_t, long long> threadsWaitedBefore;
    long long threadWaited = -1;
    // The window's record as the movie plays: the waits for a starved page it noted before the
    // starving and after, and the movie's renewals (counted from its load on) as the starving
    // began: a page renewed before its picture showed (its player's own trap as it started, on a
    // busy machine) is not the starved one.
    size_t waitsNotedBefore = 0;
    int renewalsBefore = 0;
    bool waitedFor = false, renewed = false;
    std::string lastRecord;
    auto const waitsNoted = [&] { return Count(lastRecord, "; it is waited for, up to "); };
    bool const ended = PollWhileTheGameRuns(host, [&](bool playing) {
        lastRecord = window->GetPageRecord().c_str();
        waitedFor = waitedFor || (starvation && waitsNoted() > waitsNotedBefore);
        if (!playing) return true;
        // Once the picture shows, the record is the movie's.
        renewed = renewed || (starved && RenewalsIn(lastRecord) != renewalsBefore);
        if (!starved && IsRed(ScreenPixel(x11, left + 512, top + 384))) {
            starved = WebProcess();
            if (starved <= 0 || !ThreadTimes(starved, starved, &ranBefore, &waitedBefore)) return true;
            threadsWaitedBefore = WaitsOfThreads(starved);
            waitsNotedBefore = waitsNoted();
            renewalsBefore = RenewalsIn(lastRecord);
            starvation = std::make_unique<TStarvation>(starved);
            if (!starvation->Start(&cannot)) return true;
            since = TWallClock::now();
        } else if (starvation && ran < 0 && TWallClock::now() - since >= std::chrono::seconds(30)) {
            ThreadTimes(starved, starved, &ran, &waited);
            for (auto const& [thread, now] : WaitsOfThreads(starved)) {
                auto const before = threadsWaitedBefore.find(thread);
                threadWaited =
                    std::max(threadWaited, now - (before == threadsWaitedBefore.end() ? 0 : before->second));
            }
            starvation->Stop();
            ran -= ranBefore;
            waited -= waitedBefore;
        }
        return false;
    });
    ASSERT_GT(starved, 0) << "the movie's picture never showed, or no web process";
    ASSERT_EQ("", cannot) << "the web process could not be starved";
    starvation.reset();
    ASSERT_GE(ran, 0) << "the movie ended while its web process was starved: "
                      << ::testing::PrintToString(MovieLines()) << "; " << lastRecord;
    // The fault took: the page's thread ran next to never, and it, or a thread of its process it
    // waited on, waited for a processor most of the half minute.
    EXPECT_TRUE(ran < 3000 && std::max(waited, threadWaited) > 15000)
        << "the web process was not starved: its main thread ran " << ran << " ms and waited " << waited
        << " ms for a processor in 30 s, the longest wait of one of its threads " << threadWaited << " ms; "
        << lastRecord;
    EXPECT_TRUE(ended) << "the movie did not end";
    // It ended at its end page: by no line of the game's.
    EXPECT_EQ(std::vector<std::string>{}, EndLines());
    EXPECT_TRUE(waitedFor) << "the window did not note a wait for the starved page as it starved: "
                           << lastRecord;
    EXPECT_FALSE(renewed) << "renewed while starved (renewals as the starving began: " << renewalsBefore
                          << "): " << lastRecord;
    EXPECT_TRUE(RecordSays(nullptr, "the movie is over")) << record;
    EXPECT_FALSE(HasEnded(starved)) << "the starved web process has ended";
    delete host;
}

// With the game's own limits: the movie's web process ends three times in one movie (here it is
// killed each time the page of the moment has been served the movie's file: a page whose web process
// has read a file has long told the movie window its process id, which WebKit must have before one
// of its web processes may end). The window renews the page twice and then gives it up: the movie
// ends by itself with one line that carries the window's record, and the next movie plays in a new
// web process. The movie lasts a minute, so that it is still playing whenever the test gets to its
// kill however busy the machine. Now and then the player's own code traps as a movie goes in (its web
// process is renewed, and its new player starts cold): where that keeps the first movie from
// starting within the game's limit, the movie ends there with its line (an end the game's limits
// allow) before the test has killed anything, and the test brings its three ends about in the next
// movie, which has the tests' own start limit for its cold start.
TEST_F(MovieWindowTest, AWebProcessThatEndsThreeTimesInOneMovieEndsItAndTheNextMoviePlays) {
    TheGamesLimits();
    ASSERT_TRUE(PlayerWarmedUp()) << "the player never warmed up: " << record;
    mPageMayNeverStart = true;
    std::string const file = VELMORA_TEST_DATA "/movies/square-60s.swf";
    std::string const movie = "::" + file;
    TMovieWindow* window = platform->GetMovieWindow();
    // The web processes killed, and whether the movie ended, in one movie.
    auto const killThreeTimes = [&](std::vector<pid_t>* killed) {
        auto* host = new TFlashHost(movie.c_str());
        EXPECT_TRUE(host->Start(false, false, false));
        // The time of the served note acted on last: a kill waits for a note of a new serve.
        std::string actedOn;
        bool const ended = PollWhileTheGameRuns(host, [&](bool playing) {
            if (!playing) return true;
            if (killed->size() >= 3) return false;
            std::string const now = window->GetPageRecord().c_str();
            size_t const served = now.rfind("served " + file);
            size_t const lost = now.rfind("web process ended");
            if (served == std::string::npos || (lost != std::string::npos && lost > served)) return false;
            size_t const noteStart = now.rfind(" | ", served);
            std::string const note =
                now.substr(noteStart == std::string::npos ? 0 : noteStart + 3,
                           served - (noteStart == std::string::npos ? 0 : noteStart + 3));
            if (note == actedOn) return false;
            pid_t const web = WebProcess(killed->empty() ? 0 : killed->back());
            if (web > 0 && kill(web, SIGKILL) == 0) {
                killed->push_back(web);
                actedOn = note;
            }
            return false;
        });
        EXPECT_TRUE(ended) << "the movie did not end";
        EXPECT_FALSE(gbFlashPlaying);
        delete host;
    };
    std::vector<pid_t> killed;
    killThreeTimes(&killed);
    std::vector<std::string> lines = EndLines();
    ASSERT_EQ(1u, lines.size()) << ::testing::PrintToString(lines);
    std::string const atTheLimit =
        "Flash movie " + movie +
        " cannot play: its page did not start it within 30 s; the movie window's page: ";
    if (killed.empty() && lines[0].find(atTheLimit) == 0) {
        SCOPED_TRACE("the first movie was renewed before it started and ended at the start limit");
        EXPECT_EQ(std::string::npos, lines[0].find("renewals 0")) << lines[0];
        TFlashHostData::SetStartLimit(kStartLimitSeconds * 1000);
        TFlashHostData::SetReportAfter(kReportAfterSeconds * 1000);
        killThreeTimes(&killed);
        lines = EndLines();
        ASSERT_EQ(2u, lines.size()) << ::testing::PrintToString(lines);
        lines.erase(lines.begin());
    }
    // The test's kills are the web process's ends, but for one that the player's own code ended on
    // the way (a trap of its code also takes a renewal); the third end gives the page up.
    EXPECT_GE(killed.size(), 1u);
    EXPECT_LE(killed.size(), 3u);
    std::string const line = "Flash movie " + movie + " cannot play on: its page ";
    EXPECT_EQ(0u, lines[0].find(line)) << lines[0];
    bool const byKill = lines[0].find(line + "lost its web process (it crashed) and was given up; ") == 0;
    bool const byTrap = lines[0].find(line + "reported a trap of its player's code and was given up; ") == 0;
    EXPECT_TRUE(byKill || byTrap) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find("renewals 2")) << lines[0];
    PlayTheNextMovie(killed.empty() ? 0 : killed.back());
}

// A player that never yields: as the movie's object goes into the resting page, the page's script
// loops for good. The page falls silent, its script's thread working all along; with the game's own
// limits the movie window ends that web process once the thread has used up the processor time a
// silent page may use, and loads the movie's page in a new one (where the player no longer spins).
// On a quiet machine that comes within seconds and the movie plays to its end; on a busy one the
// spinning thread gets a part of a processor only, so the renewal may come later, and the new
// player's start later still: the movie then ends by itself at the limit, before or after the
// renewal. Either way the spinning page is renewed and its web process ends, and the next movie
// plays.
TEST_F(MovieWindowSpinningPlayerTest, APlayerThatNeverYieldsAsTheMovieGoesInIsRenewedAndTheNextMoviePlays) {
    TheGamesLimits();
    ASSERT_TRUE(RecordSays(nullptr, "player loaded")) << record;
    EXPECT_NE(std::string::npos, record.find("served /velmora-player/spin.txt")) << record;
    pid_t const spinning = WebProcess();
    ASSERT_GT(spinning, 0) << "no web process";
    TFlashHost* host = StartSquare();
    ASSERT_TRUE(RecordSays(host, "the player spins")) << record;
    Unflag();
    mWatchForSilentRenewal = true;
    PlaysOrEndsAtTheStartLimit(host, spinning, true);
    // Where it has not come yet, the renewal comes once the movie is over.
    if (!SilentRenewalSeen()) {
        auto const until = TWallClock::now() + std::chrono::seconds(kMovieWaitSeconds);
        while (!SilentRenewalSeen() && TWallClock::now() < until) RunTheGame(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(SilentRenewalSeen()) << "the spinning page was not renewed: " << record;
    // Its script's thread used up the processor time a silent page may use; on a machine so busy
    // that it never got that much, the long bound for a starved page ended the wait.
    EXPECT_TRUE(silentRenewal.find("its script's thread spinning: ") != std::string::npos ||
                silentRenewal.find(", starved beyond the bound") != std::string::npos)
        << silentRenewal;
    auto const until = TWallClock::now() + std::chrono::seconds(10);
    while (!HasEnded(spinning) && TWallClock::now() < until) RunTheGame(std::chrono::milliseconds(50));
    EXPECT_TRUE(HasEnded(spinning)) << "the spinning web process is still there";
    delete host;
    PlayTheNextMovie(spinning);
}

// The web process crashes once the movie's page has gone to its end page (here it is killed as soon
// as the window's record says the movie is over, before the game has looked at the movie again):
// the movie has ended, and nothing of it plays again; the view rests in a new web process, and the
// next movie plays.
TEST_F(MovieWindowTest, ACrashOnceThePageHasReachedItsEndPageEndsTheMovieAndNothingPlaysAgain) {
    TheGamesLimits();
    ASSERT_TRUE(PlayerWarmedUp()) << "the player never warmed up: " << record;
    int left = 0, top = 0;
    SDL_GetWindowPosition(data->mWindow, &left, &top);
    int const cx = left + 512, cy = top + 384;
    TFlashHost* host = StartSquare();
    TMovieWindow* window = platform->GetMovieWindow();
    bool pictured = false, over = false;
    auto const end = TWallClock::now() + std::chrono::seconds(kMovieWaitSeconds);
    while (!over && TWallClock::now() < end) {
        RunTheGame(std::chrono::milliseconds(20));
        pictured = pictured || IsRed(ScreenPixel(x11, cx, cy));
        record = window->GetPageRecord().c_str();
        over = record.find("the movie is over") != std::string::npos;
    }
    ASSERT_TRUE(over) << record;
    EXPECT_TRUE(pictured) << "the movie's picture never showed";
    pid_t const crashed = WebProcess();
    ASSERT_GT(crashed, 0) << "no web process";
    ASSERT_EQ(0, kill(crashed, SIGKILL));
    // The window stays meanwhile, as the game has not looked at its movie yet: once the movie's
    // last picture has gone, nothing of the movie shows again while the view comes to rest in a new
    // web process (watched until that page's player has loaded, and six seconds at least, however
    // slow the new process's start), and its page does not read the movie.
    std::string const ending = "web process ended: it crashed";
    auto const watchedFor = TWallClock::now() + std::chrono::seconds(6);
    auto const watchUntil = TWallClock::now() + std::chrono::seconds(kMovieWaitSeconds);
    bool gone = false, again = false, rested = false;
    while (TWallClock::now() < watchUntil && !(rested && TWallClock::now() >= watchedFor)) {
        RunTheGame(std::chrono::milliseconds(20));
        bool const red = IsRed(ScreenPixel(x11, cx, cy));
        again = again || (gone && red);
        gone = gone || !red;
        record = window->GetPageRecord().c_str();
        size_t const at = record.find(ending);
        rested = at != std::string::npos && record.find("player loaded", at) != std::string::npos;
    }
    EXPECT_TRUE(rested) << "the resting page's player never loaded in a new web process: " << record;
    EXPECT_TRUE(gone) << "the movie's last picture stayed";
    EXPECT_FALSE(again) << "the movie played again";
    EXPECT_FALSE(host->IsPlaying());
    record = window->GetPageRecord().c_str();
    size_t const at = record.find(ending);
    ASSERT_NE(std::string::npos, at) << record;
    EXPECT_NE(std::string::npos, record.find("resting page loads", at)) << record;
    for (char const* note :
         {"movie page loaded itself", "movie started", "served " VELMORA_TEST_DATA "/movies/square-10s.swf"})
        EXPECT_EQ(std::string::npos, record.find(note, at)) << note << " in " << record;
    delete host;
    PlayTheNextMovie(crashed);
}

// With the game's own limits: the movie window's program ends once the movie's picture shows (here
// it is killed; WebKit ends it so when a web process dies before it has told its process id). The
// movie ends by itself at once, with one line that says so; the game starts a new program at once,
// with a line of its own, and the next movie plays in it.
TEST_F(MovieWindowTest, AMovieWhoseProgramEndsEndsByItselfAndTheNextMoviePlaysInANewProgram) {
    TheGamesLimits();
    ASSERT_TRUE(PlayerWarmedUp()) << "the player never warmed up: " << record;
    mPageMayNeverStart = true;
    int left = 0, top = 0;
    SDL_GetWindowPosition(data->mWindow, &left, &top);
    std::string const movie = std::string("::") + VELMORA_TEST_DATA "/movies/square-10s.swf";
    pid_t const program = MovieProgram();
    ASSERT_GT(program, 0) << "no movie window program";
    // Looping: only the program's end ends it.
    auto* host = new TFlashHost(movie.c_str());
    ASSERT_TRUE(host->Start(true, false, false));
    pid_t web = 0;
    bool killed = false;
    bool const ended = PollWhileTheGameRuns(host, [&](bool playing) {
        if (playing && !killed && IsRed(ScreenPixel(x11, left + 512, top + 384))) {
            web = WebProcess();
            killed = kill(program, SIGKILL) == 0;
        }
        return !playing;
    });
    ASSERT_TRUE(killed) << "the movie's picture never showed";
    EXPECT_TRUE(ended) << "the movie did not end";
    std::vector<std::string> const lines = EndLines();
    ASSERT_EQ(1u, lines.size()) << ::testing::PrintToString(lines);
    EXPECT_EQ(0u, lines[0].find("Flash movie " + movie + " cannot play on: the movie window's program ended"))
        << lines[0];
    std::vector<std::string> const windowLines = WindowLines();
    ASSERT_EQ(1u, windowLines.size()) << ::testing::PrintToString(windowLines);
    EXPECT_EQ(0u, windowLines[0].find("Movie window: its program ended")) << windowLines[0];
    EXPECT_NE(std::string::npos,
              windowLines[0].find("; a new one starts (2 more replacements left this session)"))
        << windowLines[0];
    delete host;
    PlayTheNextMovie(web);
    EXPECT_TRUE(HasEnded(program)) << "the program that ended is still there";
    pid_t const now = MovieProgram();
    EXPECT_GT(now, 0) << "no movie window program";
    EXPECT_NE(program, now) << "the next movie played in the program that ended";
}

// The movie window's program stops for good once the movie's picture shows (here it is stopped,
// and never goes on), so the window says nothing more. The movie ends by itself once the program has
// said nothing for the silence limit (the test's own, shorter than the game's), with one line that
// carries the window's last record; the game's loop runs all along. The game ends the stopped
// program, which goes, and starts a new one, where the next movie plays.
TEST_F(MovieWindowTest,
       AMovieWhoseProgramStopsForGoodEndsAtTheSilenceLimitAndTheNextMoviePlaysInANewProgram) {
    TheGamesLimits();
    ASSERT_TRUE(PlayerWarmedUp()) << "the player never warmed up: " << record;
    TFlashHostData::SetSilenceLimit(kSilenceLimitMs);
    mPageMayNeverStart = true;
    int left = 0, top = 0;
    SDL_GetWindowPosition(data->mWindow, &left, &top);
    std::string const movie = std::string("::") + VELMORA_TEST_DATA "/movies/square-10s.swf";
    pid_t const program = MovieProgram();
    ASSERT_GT(program, 0) << "no movie window program";
    auto* host = new TFlashHost(movie.c_str());
    ASSERT_TRUE(host->Start(true, false, false));
    TWallClock::time_point stoppedAt{};
    pid_t web = 0;
    bool const ended = PollWhileTheGameRuns(host, [&](bool playing) {
        if (playing && stoppedAt == TWallClock::time_point{} &&
            IsRed(ScreenPixel(x11, left + 512, top + 384))) {
            web = WebProcess();
            if (kill(program, SIGSTOP) == 0) stoppedAt = TWallClock::now();
        }
        return !playing;
    });
    ASSERT_NE(TWallClock::time_point{}, stoppedAt) << "the movie's picture never showed";
    EXPECT_TRUE(ended) << "the movie did not end";
    std::vector<std::string> const lines = EndLines();
    ASSERT_EQ(1u, lines.size()) << ::testing::PrintToString(lines);
    EXPECT_EQ(0u, lines[0].find("Flash movie " + movie +
                                " cannot play on: the movie window's program said nothing for 10 s and was "
                                "ended; the movie window's page: "))
        << lines[0];
    std::vector<std::string> const windowLines = WindowLines();
    ASSERT_EQ(1u, windowLines.size()) << ::testing::PrintToString(windowLines);
    EXPECT_EQ(0u,
              windowLines[0].find("Movie window: its program said nothing for 10 s and was ended; a new one "
                                  "starts (2 more replacements left this session)"))
        << windowLines[0];
    delete host;
    // The new program's player starts cold: the game's own silence limit from here on.
    TFlashHostData::SetSilenceLimit(TFlashHostData::kSilenceLimit);
    PlayTheNextMovie(web);
    EXPECT_TRUE(HasEnded(program)) << "the stopped program is still there";
    pid_t const now = MovieProgram();
    EXPECT_GT(now, 0) << "no movie window program";
    EXPECT_NE(program, now) << "the next movie played in the stopped program";
}

// A movie skipped while its picture shows: as soon as its host is gone, the game's window, shown
// again over the movie window, is black where the picture was, before the game's next frame (the
// game's loop does not run in between; a busy game takes seconds to draw its next screen). The
// movie window's program stands still meanwhile, so that its own hide cannot uncover the spot:
// only the game's window can cover it.
TEST_F(MovieWindowTest, TheMoviesPictureGoesWithItsHostBeforeTheGamesNextFrame) {
    int left = 0, top = 0;
    SDL_GetWindowPosition(data->mWindow, &left, &top);
    int const cx = left + 512, cy = top + 384;
    TFlashHost* host = StartSquare();
    bool const pictured =
        PollWhileTheGameRuns(host, [&](bool playing) { return !playing || IsRed(ScreenPixel(x11, cx, cy)); });
    ASSERT_TRUE(pictured && host->IsPlaying()) << "the movie's picture never showed";
    pid_t const program = MovieProgram();
    ASSERT_GT(program, 0) << "no movie window program";
    struct TGoOn {
        pid_t program;
        ~TGoOn() { kill(program, SIGCONT); }
    } const goOn{program};
    ASSERT_EQ(0, kill(program, SIGSTOP));
    host->Stop();
    delete host;
    EXPECT_FALSE(IsHidden(data->mWindow));
    // The display takes the game's frame in its own time: looked at for a while.
    unsigned long seen = ScreenPixel(x11, cx, cy);
    auto const until = TWallClock::now() + std::chrono::seconds(10);
    while (IsRed(seen) && TWallClock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        seen = ScreenPixel(x11, cx, cy);
    }
    EXPECT_EQ(0ul, seen) << "the movie's picture stayed where it was: " << std::hex << seen;
}

// The player moved the movie window (here the test moves it, as a window manager would at the
// player's asking): once the movie is over, the game's window comes back where the movie window
// was, as the movie window tells the game after its hide.
TEST_F(MovieWindowTest, TheGamesWindowComesBackWhereThePlayerMovedTheMovieWindow) {
    TFlashHost* host = StartSquare();
    Window movie = 0;
    PollWhileTheGameRuns(
        host, [&](bool) { return (movie = MovieWindowOnShow(x11, data->mWindow)) != 0; }, 30);
    ASSERT_NE(0u, movie) << "no movie window on show";
    int left = 0, top = 0;
    SDL_GetWindowPosition(data->mWindow, &left, &top);
    int const x = left + 40, y = top + 30;
    XMoveWindow(x11, movie, x, y);
    XSync(x11, False);
    // Until the movie window has taken the move in (its program hears of it from the display).
    PollWhileTheGameRuns(
        host,
        [&](bool) {
            XWindowAttributes attributes;
            return XGetWindowAttributes(x11, movie, &attributes) && attributes.x == x && attributes.y == y;
        },
        10);
    RunTheGame(std::chrono::milliseconds(500));
    host->Stop();
    delete host;
    EXPECT_FALSE(IsHidden(data->mWindow));
    int shownX = 0, shownY = 0;
    auto const until = TWallClock::now() + std::chrono::seconds(10);
    while (TWallClock::now() < until && (shownX != x || shownY != y)) {
        RunTheGame(std::chrono::milliseconds(50));
        SDL_GetWindowPosition(data->mWindow, &shownX, &shownY);
    }
    EXPECT_EQ(x, shownX);
    EXPECT_EQ(y, shownY);
}

}  // namespace
