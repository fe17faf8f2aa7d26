// The program as a player starts it, with content or a display missing: each case logs one
// line naming what is missing and ends with a non-zero status instead of a silent black
// window. A script that never ends does not keep the program from closing on SIGTERM.
// "--version" prints the program's version.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "buildconfig.h"

namespace fs = std::filesystem;

namespace {

struct StartupOutcome {
    bool exited = false;
    int status = -1;
    std::string log;

    int Count(std::string const& part) const {
        int n = 0;
        for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++n;
        return n;
    }
};

fs::path StartupProgram() {
    fs::path self = fs::read_symlink("/proc/self/exe");
    return self.parent_path().parent_path() / "ho" / "velmora";
}

// Runs the program with the environment changed (a value of nullopt unsets the variable);
// sends SIGTERM once the log holds `termAfter` (when given). Gives up after 30 seconds.
StartupOutcome RunStartupProgram(std::map<std::string, std::optional<std::string>> const& env,
                                 char const* termAfter = nullptr) {
    StartupOutcome outcome;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return outcome;
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        for (auto const& [name, value] : env) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        std::string const program = StartupProgram().string();
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    bool termSent = false;
    int status = 0;
    for (int waited = 0;; waited += 5) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
            outcome.log.append(buffer, static_cast<size_t>(n));
        if (termAfter && !termSent && outcome.log.find(termAfter) != std::string::npos) {
            kill(child, SIGTERM);
            termSent = true;
        }
        if (waitpid(child, &status, WNOHANG) == child) break;
        if (waited >= 30000) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        usleep(5000);
    }
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        outcome.log.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    outcome.exited = WIFEXITED(status);
    outcome.status = outcome.exited ? WEXITSTATUS(status) : -1;
    return outcome;
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/velmora-startup-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        root = pattern;
        fs::create_directories(root / "data");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    void Write(std::string const& name, std::string const& text) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    }

    // A headless run on the folder `game` below the scratch root.
    std::map<std::string, std::optional<std::string>> Env(fs::path const& game) {
        return {{"VELMORA_ROOT", game.string()},
                {"XDG_DATA_HOME", (root / "data").string()},
                {"XDG_DESKTOP_DIR", (root / "desktop").string()},
                {"SDL_VIDEODRIVER", "offscreen"}};
    }

    fs::path root;
};

TEST_F(StartupTest, MissingContentEndsWithOneLineAndAFailureStatus) {
    struct Case {
        char const* what;
        char const* file;      // a file written below the game folder first (or null)
        char const* contents;  // its text
        char const* line;      // the log line's telling part
    } const cases[] = {
        {"VELMORA_ROOT names nothing", nullptr, nullptr, "VELMORA_ROOT names a folder that does not exist"},
        {"no assets folder", "readme.txt", "", "holds no assets/ folder"},
        {"an empty assets folder", "assets/.keep", "", "The assets/ folder is empty"},
        {"no start-up script", "assets/settings.xml", "<settings/>",
         "assets/scripts/mainloop.lua is missing; the game cannot start."},
        {"a start-up script that returns no function", "assets/scripts/mainloop.lua", "return 42",
         "assets/scripts/mainloop.lua does not return a function; the game cannot start."},
        {"a start-up script that does not compile", "assets/scripts/mainloop.lua", "return function(",
         "assets/scripts/mainloop.lua failed to load or run; the game cannot start."},
    };
    int n = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path const game = root / ("game" + std::to_string(n++));
        if (c.file) Write(game.filename().string() + "/" + c.file, c.contents);
        StartupOutcome const out = RunStartupProgram(Env(game));
        ASSERT_TRUE(out.exited) << out.log;
        EXPECT_EQ(1, out.status) << out.log;
        EXPECT_EQ(1, out.Count(c.line)) << out.log;
    }
}

// "velmora --version" prints the version the options dialog shows, the build's project version,
// and ends without opening a window.
TEST(StartupVersionTest, VersionPrintsTheProjectVersion) {
    std::string const command = StartupProgram().string() + " --version";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, out);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    int const status = pclose(out);
    EXPECT_EQ(std::string("Velmora ") + VELMORA_VERSION + "\n", text);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(StartupTest, ADisplayThatFallsBackToMemoryUnaskedEndsTheProgram) {
    auto env = Env(fs::current_path());
    env["SDL_VIDEODRIVER"] = std::nullopt;
    env["DISPLAY"] = std::nullopt;
    env["WAYLAND_DISPLAY"] = std::nullopt;
    StartupOutcome const out = RunStartupProgram(env);
    ASSERT_TRUE(out.exited) << out.log;
    EXPECT_NE(0, out.status) << out.log;
    // SDL either finds no video driver at all or falls back to its headless one.
    EXPECT_TRUE(out.Count("No display found (SDL chose its ") == 1 ||
                out.Count("Cannot start the video system") == 1)
        << out.log;
    EXPECT_EQ(0, out.Count("The start-up script"));

    // Asked for by name, the headless driver is used, and logged.
    env["SDL_VIDEODRIVER"] = "offscreen";
    StartupOutcome const asked = RunStartupProgram(env, "Video driver: offscreen");
    EXPECT_EQ(1, asked.Count("Video driver: offscreen")) << asked.log;
    EXPECT_EQ(0, asked.Count("No display found")) << asked.log;
    ASSERT_TRUE(asked.exited) << asked.log;
    EXPECT_EQ(0, asked.status) << asked.log;  // ended by SIGTERM as a close request
}

TEST_F(StartupTest, WithoutHomeNoDataFolderIsMadeInsideTheContent) {
    Write("game/assets/settings.xml", "<settings/>");
    auto env = Env(root / "game");
    env["HOME"] = std::nullopt;
    env["XDG_DATA_HOME"] = std::nullopt;
    StartupOutcome const out = RunStartupProgram(env);
    ASSERT_TRUE(out.exited) << out.log;
    EXPECT_EQ(1, out.Count("the game keeps no saved data")) << out.log;
    EXPECT_FALSE(fs::exists(root / "game" / ".local"));
    EXPECT_FALSE(fs::exists(root / "game" / "Velmora"));
}

TEST_F(StartupTest, AScriptThatNeverEndsStopsOnSigtermAndTheProgramEndsCleanly) {
    Write("game/assets/scripts/mainloop.lua",
          "return function()\n"
          "    io = nil\n"
          "    local n = 0\n"
          "    while true do n = n + 1 end\n"
          "end\n");
    StartupOutcome const out = RunStartupProgram(Env(root / "game"), "Video driver: offscreen");
    ASSERT_TRUE(out.exited) << out.log;
    EXPECT_EQ(0, out.status) << out.log;
    EXPECT_EQ(1, out.Count("script stopped: the program is closing")) << out.log;
}

// A start-up script may start a game at once, before the menu: the chapter it opens finds its Lua
// functions in the script commander (which exists before the script runs), so a room's trigger
// can set a global state.
TEST_F(StartupTest, AStartUpScriptThatStartsAGameAtOnceGetsTheChaptersFunctions) {
    Write("game/assets/scripts/mainloop.lua",
          "return function()\n"
          "    NewGame()\n"
          "    while true do WaitForMessage() end\n"
          "end\n");
    Write("game/assets/gamemap.xml",
          "<gamemap><chapters><chapter name=\"c\"><levels start=\"r\">"
          "<level name=\"r\" file=\"rooms/r.xml\" open=\"1\"/></levels></chapter></chapters></gamemap>"
          "<levelmap><element name=\"c\"/></levelmap>");
    Write("game/assets/rooms/r.xml",
          "<scene name=\"r\"><triggers><trigger name=\"first\"><conditions>"
          "<condition globalstate=\"player.location\" value=\"r\"/></conditions>"
          "<script>SetGlobalState('seen', 'yes'); print('chapter functions: ' .. "
          "GetGlobalState('seen'))</script>"
          "</trigger></triggers></scene>");
    StartupOutcome const out = RunStartupProgram(Env(root / "game"), "chapter functions: yes");
    ASSERT_TRUE(out.exited) << out.log;
    EXPECT_EQ(1, out.Count("chapter functions: yes")) << out.log;
    EXPECT_EQ(0, out.Count("a nil value")) << out.log;
}

}  // namespace
