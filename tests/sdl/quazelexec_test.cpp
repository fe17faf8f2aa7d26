// The engine entry: start-up order and the configuration it leaves, the command line, the
// data folders, teardown order and the exit status.
#include "sdl/quazelexec.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "buildconfig.h"
#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/io/temporaryfileledger.h"
#include "core/movie/flashhostdata.h"
#include "core/platform/config.h"
#include "core/platform/platform.h"
#include "sdl/platformdata.h"

namespace fs = std::filesystem;

namespace {

// What the game's main routine saw while the program was up.
struct Seen {
    int calls = 0;
    std::string commandLine;
    std::map<std::string, std::string> config;
    std::string userFolder, commonFolder, desktopFolder, windowTitle;
    std::string fileUserDir, fileCommonDir;
    bool platformWasSingleton = false;
};
Seen gSeen;
std::vector<std::string> gTeardown;

std::string Text(str const& s) {
    return s.c_str();
}

// Records, when deleted, whether the platform singleton and the configuration still exist.
class TeardownProbe : public TTask {
public:
    explicit TeardownProbe(char const* where) : mWhere(where) {}
    ~TeardownProbe() override {
        gTeardown.push_back(mWhere + (TPlatform::GetInstance() ? ": platform up" : ": platform gone") +
                            (TConfig::Map().empty() ? ", config empty" : ", config filled"));
    }
    bool DoTask() override { return true; }

private:
    std::string mWhere;
};

void RecordingMain(TPlatform* platform, char const* commandLine) {
    ++gSeen.calls;
    gSeen.commandLine = commandLine;
    gSeen.platformWasSingleton = platform && platform == TPlatform::GetInstance();
    for (auto const& entry : TConfig::Map()) gSeen.config[Text(entry.first)] = Text(entry.second);
    TPlatformServices* data = platform->GetData();
    gSeen.userFolder = data->mUserFolder;
    gSeen.commonFolder = data->mCommonFolder;
    gSeen.desktopFolder = data->mDesktopFolder;
    gSeen.windowTitle = data->mWindowTitle;
    gSeen.fileUserDir = Text(TFile::mUserDir);
    gSeen.fileCommonDir = Text(TFile::mCommonDir);
    platform->AdoptTask(new TeardownProbe("platform task list"));
    data->mRefreshList.AdoptTask(new TeardownProbe("platform data"));
    platform->GetRefreshListeners()->AdoptTask(new TeardownProbe("refresh listeners"));
}

void ThrowingMain(TPlatform*, char const*) {
    throw std::runtime_error("the game failed");
}

// Runs the entry in a private world: data and desktop folders and the resources folder
// (with its "assets/settings.xml") under a fresh temporary folder.
class EntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/velmora-entry-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        mRoot = pattern;
        mOldCwd = fs::current_path();
        for (char const* name : {"XDG_DATA_HOME", "XDG_DESKTOP_DIR", "VELMORA_ROOT"}) {
            char const* value = std::getenv(name);
            mOldEnv.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        fs::create_directories(mRoot / "data");
        fs::create_directories(mRoot / "game" / "assets");
        // An empty content folder would end the program before the game's main routine.
        std::ofstream(mRoot / "game" / "assets" / "readme.txt") << "test content\n";
        setenv("XDG_DATA_HOME", (mRoot / "data").c_str(), 1);
        setenv("XDG_DESKTOP_DIR", (mRoot / "desktop").c_str(), 1);
        setenv("VELMORA_ROOT", (mRoot / "game").c_str(), 1);
        mOldMask = umask(022);
        TConfig::Clear();
        gSeen = Seen();
        gTeardown.clear();
    }

    void TearDown() override {
        SetDbgSink(nullptr);
        fs::current_path(mOldCwd);
        for (auto const& [name, value] : mOldEnv) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        umask(mOldMask);
        TConfig::Clear();
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }

    void WriteSettings(char const* xml) { std::ofstream(mRoot / "game" / "assets" / "settings.xml") << xml; }

    int Run(std::vector<std::string> args, TGameMain main = RecordingMain) {
        args.insert(args.begin(), "velmora");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        return QuazelExec(static_cast<int>(args.size()), argv.data(), main, false);
    }

    static unsigned Mode(fs::path const& p) {
        struct stat st;
        return stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0xFFFF;
    }

    fs::path mRoot;
    fs::path mOldCwd;
    std::vector<std::pair<std::string, std::optional<std::string>>> mOldEnv;
    mode_t mOldMask = 022;
};

TEST(CommandLine, JoiningTable) {
    struct Case {
        std::vector<std::string> args;
        char const* joined;
    } cases[] = {
        {{}, ""},
        {{"x"}, "x "},
        {{"-a", "b c", ""}, "-a b c  "},
    };
    for (auto c : cases) {
        c.args.insert(c.args.begin(), "velmora");
        std::vector<char*> argv;
        for (auto& a : c.args) argv.push_back(a.data());
        str out("stale");
        EXPECT_STREQ(c.joined, JoinCommandLine(static_cast<int>(argv.size()), argv.data(), out));
        EXPECT_STREQ(c.joined, out.c_str());
    }
}

TEST(CommandLine, CheatArgumentTable) {
    struct Case {
        std::vector<std::string> args;
        char const* code;  // null: "cheatcode" stays unset
    } cases[] = {
        {{"--cheat=abc"}, "abc"},
        {{"prefix--cheat=abc"}, "abc"},  // the match may start anywhere in the argument
        {{"--cheat:xyz"}, "xyz"},        // any one separator character
        {{"--cheat"}, ""},
        {{"--cheat="}, ""},
        {{"--cheat=a", "other", "--cheat=b"}, "b"},  // every match applies, in order
        {{"-cheat=abc", "cheat"}, nullptr},
    };
    for (auto c : cases) {
        TConfig::Clear();
        c.args.insert(c.args.begin(), "velmora");
        std::vector<char*> argv;
        for (auto& a : c.args) argv.push_back(a.data());
        ApplyCheatArguments(static_cast<int>(argv.size()), argv.data());
        str got = TPlatform::GetConfig("cheatcode", "<unset>");
        EXPECT_STREQ(c.code ? c.code : "<unset>", got.c_str()) << c.args[1];
    }
    TConfig::Clear();
}

TEST_F(EntryTest, FillOrderOfTheConfiguration) {
    // What the game sets before the engine starts (as its init routine does).
    TPlatform::SetConfig(TPlatform::kGameName, "HollowClues");
    TPlatform::SetConfig(TPlatform::kEncryptionKey, "0123456789ab");
    TPlatform::SetConfig(TPlatform::kSpriteAlwaysTestChildren, "1");
    TPlatform::SetConfig(TPlatform::kFlashMajorVersion, "8");
    TPlatform::SetConfig(TPlatform::kUTF8Mode, "1");
    WriteSettings(
        "<settings><hittestchildren>0</hittestchildren><memorymax>5</memorymax>"
        "<gamename>bogus</gamename><version>99</version><computerid>TESTMACHINE00000</computerid>"
        "<utf8mode>0</utf8mode></settings>");
    str code = TConfig::DeveloperCode("TESTMACHINE00000", "0123456789ab");
    std::string cheat = std::string("--cheat=") + code.c_str();

    std::vector<std::string> log;
    SetDbgSink([&](char const* line) { log.push_back(line); });
    EXPECT_EQ(0, Run({cheat, "--stringtest", "-url=http://example.test/a", "tail"}));
    SetDbgSink(nullptr);

    ASSERT_EQ(1, gSeen.calls);
    EXPECT_TRUE(gSeen.platformWasSingleton);
    EXPECT_EQ(cheat + " --stringtest -url=http://example.test/a tail ", gSeen.commandLine);
    str product(VELMORA_BUNDLE_NAME);
    product.downcase();
    std::map<std::string, std::string> want = {
        {"hittestchildren", "0"},           // the settings file overrides the game's value
        {"flashmajorversion", "8"},         // a game value the file leaves alone
        {"memorymax", "5"},                 // the file overrides the engine default
        {"texturememorymax", "100000000"},  // the engine default
        {"gamename", Text(product)},        // start-up facts come after the file
        {"version", VELMORA_VERSION},
        {"computerid", "TESTMACHINE00000"},  // the file replaces the machine id
        {"utf8modeinit", "1"},               // taken before the file
        {"utf8mode", "0"},
        {"stringtest", "1"},
        {"downloadurl", "http://example.test/a"},
        {"cheatcode", code.c_str()},
        {"cheatmode", "1"},  // the code of this machine id under the game's key
    };
    for (auto const& [key, value] : want) EXPECT_EQ(value, gSeen.config[key]) << key;

    for (auto const& line : log) EXPECT_EQ(std::string::npos, line.find(code.c_str())) << line;
    EXPECT_EQ(nullptr, TPlatform::GetInstance());
    EXPECT_TRUE(TConfig::Map().empty());  // emptied by teardown
}

TEST_F(EntryTest, WrongCheatCodeAndNoSettingsFile) {
    TPlatform::SetConfig(TPlatform::kEncryptionKey, "0123456789ab");
    EXPECT_EQ(0, Run({"--cheat=0000000000000000"}));
    EXPECT_EQ("0", gSeen.config["cheatmode"]);
    EXPECT_EQ("100000000", gSeen.config["memorymax"]);
    EXPECT_EQ(0u, gSeen.config.count("stringtest"));
    EXPECT_EQ("--cheat=0000000000000000 ", gSeen.commandLine);

    gSeen = Seen();
    EXPECT_EQ(0, Run({}));
    EXPECT_EQ("", gSeen.commandLine);
    EXPECT_EQ(0u, gSeen.config.count("cheatcode"));
}

TEST_F(EntryTest, TeardownOrder) {
    EXPECT_EQ(0, Run({}));
    std::vector<std::string> want = {
        "platform task list: platform up, config filled",  // tasks go before the singleton is cleared
        "platform data: platform gone, config filled",     // the platform data before the store
        "refresh listeners: platform gone, config empty",  // the listeners last
    };
    EXPECT_EQ(want, gTeardown);
    EXPECT_EQ(nullptr, TPlatform::GetInstance());
}

TEST_F(EntryTest, DataFoldersNamedAfterTheProductByDefault) {
    umask(0);  // the folders must not come out world-writable even so
    TPlatform::SetConfig(TPlatform::kPublisherName, "TernwickGames");
    TPlatform::SetConfig(TPlatform::kGameName, "HollowClues");
    EXPECT_EQ(0, Run({}));
    fs::path data = mRoot / "data";
    fs::path user = data / VELMORA_BUNDLE_NAME;
    fs::path common = data / "Quazel" / VELMORA_BUNDLE_NAME;
    EXPECT_EQ(user.string() + "/", gSeen.userFolder);
    EXPECT_EQ(common.string() + "/", gSeen.commonFolder);
    EXPECT_EQ((mRoot / "desktop").string() + "/", gSeen.desktopFolder);
    EXPECT_EQ(user.string(), gSeen.fileUserDir);
    EXPECT_EQ(common.string(), gSeen.fileCommonDir);
    EXPECT_EQ(VELMORA_BUNDLE_NAME, gSeen.windowTitle);
    for (fs::path const& p : {user, common, data / "Quazel"}) EXPECT_EQ(0755u, Mode(p)) << p;
    EXPECT_FALSE(fs::exists(data / "HollowClues"));
}

TEST_F(EntryTest, DataFoldersNamedByTheGameWithTheFixSwitch) {
    TPlatform::SetConfig(TPlatform::kPublisherName, "TernwickGames");
    TPlatform::SetConfig(TPlatform::kGameName, "HollowClues");
    TPlatform::SetConfig("mac_fix_common_and_user_dirs", "1");
    EXPECT_EQ(0, Run({}));
    fs::path data = mRoot / "data";
    EXPECT_EQ((data / "HollowClues").string() + "/", gSeen.userFolder);
    EXPECT_EQ((data / "TernwickGames" / "HollowClues").string() + "/", gSeen.commonFolder);
    EXPECT_EQ("HollowClues", gSeen.windowTitle);
    EXPECT_EQ(0755u, Mode(data / "HollowClues"));
    EXPECT_EQ(0755u, Mode(data / "TernwickGames" / "HollowClues"));
    // An existing folder is the normal case: a second start succeeds the same way.
    TConfig::Clear();
    TPlatform::SetConfig(TPlatform::kGameName, "HollowClues");
    TPlatform::SetConfig("mac_fix_common_and_user_dirs", "1");
    EXPECT_EQ(0, Run({}));
    EXPECT_EQ((data / "HollowClues").string() + "/", gSeen.userFolder);
}

// A start removes the temporary files that a game killed during a movie left behind, as the
// ledger in the user folder lists them; those of a game still running stay.
TEST_F(EntryTest, AStartRemovesTheTemporaryFilesOfAGameThatWasKilled) {
    fs::path const user = mRoot / "data" / VELMORA_BUNDLE_NAME;
    fs::path const folder = mRoot / "tmp";
    fs::create_directories(user);
    fs::create_directories(folder);
    struct TFolderBack {
        ~TFolderBack() { TFlashHostData::SetTemporaryFolder("/tmp"); }
    } const folderBack;
    TFlashHostData::SetTemporaryFolder(folder.string());
    TTemporaryFileLedger ledger((user / "temporaryfiles.txt").string(), folder.string());
    auto newFile = [&folder] {
        std::string path = (folder / "XXXXXX.swf").string();
        close(mkstemps(path.data(), 4));
        return path;
    };
    std::string const running = newFile();
    ledger.Add(running);
    std::string const left = newFile();
    pid_t const game = fork();
    if (game == 0) {
        ledger.Add(left);
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(game, waitpid(game, &status, 0));
    ASSERT_TRUE(fs::exists(left));
    EXPECT_EQ(0, Run({}));
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(running));
}

// Names from the game's values that would climb out of the data folder, or hide in it, are not
// used: the folders take the product's name instead.
TEST_F(EntryTest, DataFolderNamesThatLeaveTheDataFolderFallBackToTheProductName) {
    fs::path const data = mRoot / "data";
    for (char const* bad : {"..", ".", "../elsewhere", "a/b", "/tmp"}) {
        SCOPED_TRACE(bad);
        TConfig::Clear();
        TPlatform::SetConfig(TPlatform::kPublisherName, bad);
        TPlatform::SetConfig(TPlatform::kGameName, bad);
        TPlatform::SetConfig("mac_fix_common_and_user_dirs", "1");
        ASSERT_EQ(0, Run({}));
        EXPECT_EQ((data / VELMORA_BUNDLE_NAME).string() + "/", gSeen.userFolder);
        EXPECT_EQ((data / VELMORA_BUNDLE_NAME / VELMORA_BUNDLE_NAME).string() + "/", gSeen.commonFolder);
    }
    EXPECT_FALSE(fs::exists(mRoot / "elsewhere"));
    EXPECT_FALSE(fs::exists(data / "a"));
    // Nothing but the product's folder was made in the data folder.
    std::vector<std::string> made;
    for (auto const& entry : fs::directory_iterator(data)) made.push_back(entry.path().filename().string());
    EXPECT_EQ(std::vector<std::string>{VELMORA_BUNDLE_NAME}, made);
}

TEST_F(EntryTest, UnhandledExceptionExitsNonZero) {
    EXPECT_EXIT(std::exit(Run({}, ThrowingMain)), ::testing::ExitedWithCode(1), "Unhandled exception");
}

// Whether the process has a handler for the signal (its caught-signal mask in /proc).
bool CatchesSignal(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        unsigned long long const mask = std::stoull(line.substr(7), nullptr, 16);
        return (mask >> (signal - 1)) & 1u;
    }
    return false;
}

// The real program, run headless: it must end by itself (or on a close request) with status 0.
TEST_F(EntryTest, ProgramExitsCleanlyHeadless) {
    fs::path self = fs::read_symlink("/proc/self/exe");
    fs::path program = self.parent_path().parent_path() / "ho" / "velmora";
    ASSERT_TRUE(fs::exists(program)) << program;
    pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        unsetenv("VELMORA_ROOT");
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    bool closeSent = false;
    for (int waited = 0;; waited += 5) {
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        // Still running after 3 s: ask it to close as a user would, once it answers the request
        // (under the sanitizers on a busy machine it can take longer to get that far).
        if (waited >= 3000 && !closeSent && CatchesSignal(child, SIGTERM)) {
            kill(child, SIGTERM);
            closeSent = true;
        }
        if (waited >= 30000) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the program did not end";
        }
        usleep(5000);
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(0, WEXITSTATUS(status));
}

}  // namespace
