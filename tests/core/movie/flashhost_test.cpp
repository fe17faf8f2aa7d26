// The movie host. In a movie window (here a recording stand-in of the platform's): the
// temporary files, the page, learning from the window that the page went to the end page (or that
// the window gave the page up, fell silent or lost its program), and handing the game its window
// back. Without one: a movie is
// shown (the window painted black, the engine's drawing suspended) for as long as its frames take at the
// loader's rate on the injected clock, and then ends as a played movie ends; a skip ends it at once. The
// window script's movie functions and the splash screen run on it.
#include "core/movie/flashhost.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../windowscript/windowscripttest.h"
#include "core/io/file.h"
#include "core/movie/flashhostdata.h"
#include "core/movie/loadermovie.h"
#include "core/movie/moviepage.h"
#include "core/window/message.h"
#include "support/recordingmoviewindow.h"
#include "swfbytes.h"
#include "testpaths.h"

namespace {

// 90 frames: 3 s at the loader's 30 frames per second; 36 frames: 3 s at 12 per second.
std::string const gScene = swftest::Plain(90);
std::string const gIntro = swftest::Compressed(36);
std::string const gOdd = swftest::Plain(100);
std::string const gNotAMovie = "This is a text file, not a movie.";
// The most frames a header can claim: an hour and a half of black at 12 per second.
std::string const gEndless = swftest::Compressed(65535);

std::string SampleOpening() {
    std::ifstream in(VELMORA_ASSETS "/movies/intro.swf", std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

// The sample's opening movie cut to 100 bytes (its header intact), and whole with a header that
// gives its length as 0xFFFFFFFF.
std::string const gCut = SampleOpening().substr(0, 100);
std::string const gLying = SampleOpening().replace(4, 4, "\xff\xff\xff\xff");

std::string Contents(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

bool Exists(std::string const& path) {
    return access(path.c_str(), F_OK) == 0;
}

class FlashHostTest : public WindowScriptTest {
protected:
    void SetUp() override {
        WindowScriptTest::SetUp();
        Add("movies/scene.swf", gScene);
        Add("movies/intro.swf", gIntro);
        Add("movies/long/outro.swf", gIntro);
        Add("movies/odd.swf", gOdd);
        Add("movies/broken.swf", gNotAMovie);
        Add("movies/endless/intro.swf", gEndless);
        Add("movies/cut.swf", gCut);
        Add("movies/lying.swf", gLying);
        gbFlashPlaying = false;
    }
    void TearDown() override {
        TFlashHostData::SetMovieWindow(nullptr);
        TFlashHostData::SetTemporaryFolder("/tmp");
        WindowScriptTest::TearDown();
        gbFlashPlaying = false;
    }
    static void Add(char const* name, std::string const& bytes) {
        TFile::AddMemoryFile(name, const_cast<char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    }
    bool Suspended() const { return manager->IsDrawingSuspended(); }

    // The movie window of the tests that play in one. A member, so that it outlives the test's
    // body and TearDown: a movie that a failed assertion leaves playing ends against it there.
    TRecordingMovieWindow window;
};

TEST_F(FlashHostTest, AMovieInTheMovieWindowPlaysUntilTheLoaderGoesToTheEndPage) {
    TFlashHostData::SetMovieWindow(&window);
    std::string const movie = VELMORA_TEST_DATA "/movies/square.swf";
    auto* host = new TFlashHost(("::" + movie).c_str());
    ASSERT_TRUE(host->IsInMovieWindow());
    EXPECT_EQ((std::vector<std::string>{"initialise", "show", "serve " + movie}), window.calls);
    EXPECT_EQ(0, renderer.frames);

    window.calls.clear();
    ASSERT_TRUE(host->Start(false, true, true));
    EXPECT_TRUE(Suspended());
    EXPECT_TRUE(gbFlashPlaying);
    std::string const loader = host->GetTemporaryPath(0).c_str();
    std::string const strings = host->GetTemporaryPath(1).c_str();
    std::string const end = host->GetTemporaryPath(2).c_str();
    EXPECT_EQ(0u, loader.find("/tmp/"));
    EXPECT_EQ(".swf", loader.substr(loader.size() - 4));
    EXPECT_EQ(".txt", strings.substr(strings.size() - 4));
    EXPECT_EQ(".html", end.substr(end.size() - 5));
    EXPECT_EQ(std::string(reinterpret_cast<char const*>(kLoaderMovie), kLoaderMovieSize), Contents(loader));
    EXPECT_EQ("", Contents(strings));  // no string table here
    EXPECT_EQ(TMoviePage::kEndPage, Contents(end));
    EXPECT_EQ((std::vector<std::string>{"serve " + loader, "serve " + strings, "serve " + end,
                                        "load " + movie + " " + end}),
              window.calls);
    std::string const prefix = "velmora://game";
    EXPECT_EQ(std::string(TMoviePage::Page((prefix + loader).c_str(), (prefix + strings).c_str(),
                                           (prefix + movie).c_str(), (prefix + end).c_str(), 1024, 768, false)
                              .c_str()),
              window.page);

    // Polled: the page still plays; the window is refreshed.
    window.calls.clear();
    EXPECT_TRUE(host->IsPlaying());
    EXPECT_EQ((std::vector<std::string>{"refresh"}), window.calls);
    // The page went to another file of the game's: it plays on. The loader has gone to the end page.
    window.goneTo.insert(loader);
    EXPECT_TRUE(host->IsPlaying());
    window.goneTo.insert(end);
    EXPECT_FALSE(host->IsPlaying());
    EXPECT_FALSE(gbFlashPlaying);
    EXPECT_FALSE(host->IsPlaying());
    host->Stop();
    EXPECT_FALSE(Suspended());

    // Deleted: both buffers black (800 x 600), the window hidden, the files gone.
    window.calls.clear();
    delete host;
    EXPECT_EQ(2, renderer.frames);
    EXPECT_EQ((std::vector<TURect>{TURect(0, 0, 800, 600), TURect(0, 0, 800, 600)}), renderer.fills);
    EXPECT_EQ((std::vector<std::string>{"hide", "forget " + loader, "forget " + strings, "forget " + end}),
              window.calls);
    for (std::string const& path : {loader, strings, end}) EXPECT_FALSE(Exists(path)) << path;
    EXPECT_TRUE(manager->IsScreenInvalid());
}

TEST_F(FlashHostTest, APageThatNeverStartsTheMovieIsReportedOnceThenEndsAsAMovieThatCannotPlay) {
    window.pagesStart = false;
    window.record = "resting page loading yes, movie page pending yes; lately: 0.100 op warmup";
    TFlashHostData::SetMovieWindow(&window);
    std::string const movie = std::string("::") + VELMORA_TEST_DATA "/movies/square.swf";
    std::string const page = "; the movie window's page: " + window.record;
    dbg.clear();
    Run(("a = tostring(StartMovie('" + movie + "', false, false)); b = tostring(IsMoviePlaying())").c_str());
    EXPECT_EQ("true", Global("a"));
    EXPECT_EQ("true", Global("b"));
    // Polled until the limit, refreshed. On the way it is reported, once, with a line that says what
    // the page went through.
    wintest::gNow += TFlashHostData::kReportAfter - 1;
    Run("b = tostring(IsMoviePlaying())");
    EXPECT_TRUE(dbg.empty());
    wintest::gNow += 1;
    Run("b = tostring(IsMoviePlaying())");
    Run("b = tostring(IsMoviePlaying())");
    EXPECT_EQ((std::vector<std::string>{"Flash movie " + movie + ": its page has not started it in 10000 ms" +
                                        page}),
              dbg);
    dbg.clear();
    wintest::gNow += TFlashHostData::kStartLimit - TFlashHostData::kReportAfter - 1;
    Run("b = tostring(IsMoviePlaying())");
    EXPECT_EQ("true", Global("b"));
    EXPECT_TRUE(gbFlashPlaying);
    EXPECT_TRUE(dbg.empty());
    // Then it has ended, as a movie that cannot play, with one line that says where the page stuck.
    wintest::gNow += 1;
    Run("b = tostring(IsMoviePlaying())");
    EXPECT_EQ("false", Global("b"));
    EXPECT_FALSE(gbFlashPlaying);
    EXPECT_EQ((std::vector<std::string>{"Flash movie " + movie +
                                        " cannot play: its page did not start it within 30 s" + page}),
              dbg);
    EXPECT_EQ(30000u, TFlashHostData::kStartLimit);
    Run("StopMovie()");

    // A window that keeps no record: the lines end with what the host knows.
    window.record.clear();
    dbg.clear();
    {
        TFlashHost host(movie.c_str());
        ASSERT_TRUE(host.Start(false, false, false));
        wintest::gNow += TFlashHostData::kStartLimit;
        EXPECT_FALSE(host.IsPlaying());
    }
    EXPECT_EQ((std::vector<std::string>{"Flash movie " + movie +
                                        " cannot play: its page did not start it within 30 s"}),
              dbg);

    // A page that starts the movie in time plays it to its end page, and is never reported.
    window.pagesStart = true;
    window.calls.clear();
    dbg.clear();
    auto* host = new TFlashHost(movie.c_str());
    ASSERT_TRUE(host->Start(false, false, false));
    wintest::gNow += TFlashHostData::kStartLimit + 1000;
    EXPECT_TRUE(host->IsPlaying());
    window.goneTo.insert(host->GetTemporaryPath(2).c_str());
    EXPECT_FALSE(host->IsPlaying());
    delete host;
    EXPECT_TRUE(dbg.empty()) << ::testing::PrintToString(dbg);
}

// A movie that the window gave up (its page stuck, or lost its web process, more often than the
// window renews one), and one whose window has said nothing for the silence limit since the movie
// started, whether or not it had started: each ends as a movie that cannot play on, with one line
// that carries the window's record; the next movie plays.
TEST_F(FlashHostTest, AMovieThatTheWindowGaveUpOrWhoseWindowFellSilentEndsWithOneLine) {
    TFlashHostData::SetMovieWindow(&window);
    window.record = "movie page set, web process ends 3; lately: 9.500 web process ended: it crashed";
    std::string const movie = std::string("::") + VELMORA_TEST_DATA "/movies/square.swf";
    std::string const page = "; the movie window's page: " + window.record;
    struct Case {
        char const* what;
        bool started;
        std::string givenUp;
        uint32_t silence;
        std::string line;
    };
    for (Case const& c :
         {Case{"given up once started", true, "lost its web process (it crashed)", 0,
               " cannot play on: its page lost its web process (it crashed) and was given up"},
          Case{"given up in its start", false, "has stopped in its start (no step for 4 s)", 0,
               " cannot play on: its page has stopped in its start (no step for 4 s) and was given up"},
          Case{"silent once started", true, "", TFlashHostData::kSilenceLimit,
               " cannot play on: the movie window has said nothing for 30 s"},
          Case{"silent in its start", false, "", TFlashHostData::kSilenceLimit + 2500,
               " cannot play on: the movie window has said nothing for 32 s"}}) {
        SCOPED_TRACE(c.what);
        window.pagesStart = c.started;
        window.givenUp.clear();
        window.silence = 0;
        dbg.clear();
        auto* host = new TFlashHost(movie.c_str());
        ASSERT_TRUE(host->Start(false, false, false));
        // A window silent since before the movie: its silence counts from the movie's start.
        window.silence = 2 * TFlashHostData::kSilenceLimit;
        wintest::gNow += 1000;
        EXPECT_TRUE(host->IsPlaying());
        if (!c.givenUp.empty()) window.givenUp[host->GetTemporaryPath(2).c_str()] = c.givenUp;
        wintest::gNow += c.silence;
        window.silence = c.silence;
        EXPECT_FALSE(host->IsPlaying());
        EXPECT_FALSE(gbFlashPlaying);
        EXPECT_EQ((std::vector<std::string>{"Flash movie " + movie + c.line + page}), dbg);
        delete host;
    }
    // A movie given up is that page's matter only: the next one (another end page) plays.
    window.silence = 0;
    window.pagesStart = true;
    auto* host = new TFlashHost(movie.c_str());
    ASSERT_TRUE(host->Start(false, false, false));
    EXPECT_TRUE(host->IsPlaying());
    delete host;
    EXPECT_EQ(30000u, TFlashHostData::kSilenceLimit);
}

// The window loses the program that shows a movie (it ended, or fell silent) and starts a new one:
// that movie ends at once with one line that carries the window's record, though a program is
// there again, and the next movie plays in the new program. A movie whose page had reached its end
// page before its program was lost has ended as a played movie.
TEST_F(FlashHostTest, AMovieWhoseWindowLostItsProgramEndsWithOneLineAndTheNextPlaysInTheNewOne) {
    TFlashHostData::SetMovieWindow(&window);
    window.record = "movie started; lately: 4.200 player loaded";
    std::string const movie = std::string("::") + VELMORA_TEST_DATA "/movies/square.swf";
    auto* over = new TFlashHost(movie.c_str());
    ASSERT_TRUE(over->Start(false, false, false));
    EXPECT_TRUE(over->IsPlaying());
    window.goneTo.insert(over->GetTemporaryPath(2).c_str());
    window.lost[1] = "ended";
    window.program = 2;
    dbg.clear();
    EXPECT_FALSE(over->IsPlaying());
    EXPECT_TRUE(dbg.empty()) << ::testing::PrintToString(dbg);
    delete over;

    auto* host = new TFlashHost(movie.c_str());
    ASSERT_TRUE(host->Start(false, false, false));
    wintest::gNow += 1000;
    EXPECT_TRUE(host->IsPlaying());
    window.lost[2] = "ended (killed by signal 9)";
    window.program = 3;
    EXPECT_FALSE(host->IsPlaying());
    EXPECT_FALSE(gbFlashPlaying);
    EXPECT_EQ((std::vector<std::string>{"Flash movie " + movie +
                                        " cannot play on: the movie window's program ended (killed by signal "
                                        "9); the movie window's page: " +
                                        window.record}),
              dbg);
    delete host;

    dbg.clear();
    auto* next = new TFlashHost(movie.c_str());
    ASSERT_TRUE(next->Start(false, false, false));
    wintest::gNow += 1000;
    EXPECT_TRUE(next->IsPlaying());
    EXPECT_TRUE(dbg.empty()) << ::testing::PrintToString(dbg);
    delete next;
}

TEST_F(FlashHostTest, TemporaryFilesThatCannotBeCreatedAreLoggedAndTheMovieCannotPlay) {
    TFlashHostData::SetMovieWindow(&window);
    TFlashHostData::SetTemporaryFolder("/nonexistent-velmora-folder");
    std::string const movie = std::string("::") + VELMORA_TEST_DATA "/movies/square.swf";
    dbg.clear();
    testing::internal::CaptureStderr();
    Run(("a = tostring(StartMovie('" + movie + "', false, false)); b = tostring(IsMoviePlaying())").c_str());
    std::string const errors = testing::internal::GetCapturedStderr();
    TFlashHostData::SetTemporaryFolder("/tmp");
    // One line for each file, naming it; then the movie is refused as one that cannot play.
    std::vector<std::string> suffixes;
    std::istringstream lines(errors);
    std::string const said = "unable to open tmp file /nonexistent-velmora-folder/";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(said, 0) == 0) suffixes.push_back(line.substr(line.rfind('.')));
    EXPECT_EQ((std::vector<std::string>{".swf", ".txt", ".html"}), suffixes) << errors;
    EXPECT_TRUE(LogHas("cannot play: its temporary files could not be written"));
    EXPECT_EQ("false", Global("a"));
    EXPECT_EQ("false", Global("b"));
    EXPECT_FALSE(Suspended());
    EXPECT_FALSE(gbFlashPlaying);
    // No page was loaded; the window went back to the game.
    for (std::string const& call : window.calls) EXPECT_NE(0u, call.rfind("load", 0)) << call;
    EXPECT_EQ("hide", window.calls.back());
}

// The temporary files are listed in the ledger of the game's data folder while the movie plays,
// and taken out as the host deletes them. Those of a game killed while its movie played go at the
// next start; those of a game still playing one stay.
TEST_F(FlashHostTest, TheTemporaryFilesOfAGameKilledDuringAMovieGoAtTheNextStart) {
    char pattern[] = "/tmp/velmora-ledger-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    std::string const root = pattern;
    std::string const folder = root + "/tmp";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
    ASSERT_EQ(0, mkdir((root + "/user").c_str(), 0700));
    struct TUserDirBack {
        str dir = TFile::mUserDir;
        ~TUserDirBack() { TFile::mUserDir = dir; }
    } const userDirBack;
    TFile::mUserDir = (root + "/user").c_str();
    TFlashHostData::SetTemporaryFolder(folder);
    TFlashHostData::SetMovieWindow(&window);
    std::string const movie = std::string("::") + VELMORA_TEST_DATA "/movies/square.swf";
    auto listed = [&] {
        std::ifstream in(root + "/user/temporaryfiles.txt");
        std::vector<std::string> paths;
        for (std::string line; std::getline(in, line);) paths.push_back(line.substr(line.find(" /") + 1));
        return paths;
    };
    auto filesOf = [](TFlashHost const& host) {
        return std::vector<std::string>{host.GetTemporaryPath(0).c_str(), host.GetTemporaryPath(1).c_str(),
                                        host.GetTemporaryPath(2).c_str()};
    };

    std::vector<std::string> played;
    {
        TFlashHost host(movie.c_str());
        ASSERT_TRUE(host.Start(false, false, false));
        played = filesOf(host);
        EXPECT_EQ(played, listed());
    }
    for (std::string const& path : played) EXPECT_FALSE(Exists(path)) << path;
    EXPECT_TRUE(listed().empty());

    // A game killed while its movie plays.
    int said[2];
    ASSERT_EQ(0, pipe(said));
    pid_t const game = fork();
    if (game == 0) {
        auto* host = new TFlashHost(movie.c_str());
        std::string paths;
        if (host->Start(false, false, false))
            for (std::string const& path : filesOf(*host)) paths += path + "\n";
        if (write(said[1], paths.data(), paths.size()) != static_cast<ssize_t>(paths.size())) _exit(3);
        kill(getpid(), SIGKILL);
    }
    close(said[1]);
    std::string text;
    char buffer[1024];
    for (ssize_t n; (n = read(said[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(said[0]);
    int status = 0;
    ASSERT_EQ(game, waitpid(game, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    std::vector<std::string> killed;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) killed.push_back(line);
    ASSERT_EQ(3u, killed.size()) << text;
    for (std::string const& path : killed) EXPECT_TRUE(Exists(path)) << path;

    {
        // This game plays a movie meanwhile; the start of another finds the killed game's files.
        TFlashHost playing(movie.c_str());
        ASSERT_TRUE(playing.Start(false, false, false));
        TFlashHostData::RemoveStaleTemporaryFiles();
        for (std::string const& path : killed) EXPECT_FALSE(Exists(path)) << path;
        for (std::string const& path : filesOf(playing)) EXPECT_TRUE(Exists(path)) << path;
        EXPECT_EQ(filesOf(playing), listed());
    }
    EXPECT_TRUE(listed().empty());
    std::system(("rm -rf '" + root + "'").c_str());
}

TEST_F(FlashHostTest, AMovieThatCannotBeShownTouchesNeitherTheWindowNorAnyFile) {
    TFlashHostData::SetMovieWindow(&window);
    for (char const* file :
         {"movies/none.swf", "movies/broken.swf", "", "movies/cut.swf", "movies/lying.swf"}) {
        SCOPED_TRACE(file);
        {
            TFlashHost host(file);
            EXPECT_FALSE(host.IsValid());
            EXPECT_FALSE(host.Start(false, true, false));
            EXPECT_FALSE(host.IsPlaying());
            EXPECT_TRUE(host.GetTemporaryPath(0).empty());
        }
        EXPECT_TRUE(window.calls.empty());
        EXPECT_EQ(0, renderer.frames);
    }
}

TEST_F(FlashHostTest, WithoutAMovieWindowOneLineSaysWhyAndTheBlackScreenStandsIn) {
    window.failure = "no display (SDL's \"offscreen\" video driver)";
    TFlashHostData::SetMovieWindow(&window);
    dbg.clear();
    TFlashHost host("movies/scene.swf");
    EXPECT_FALSE(host.IsInMovieWindow());
    ASSERT_EQ(1u, dbg.size());
    EXPECT_EQ(
        "Flash movie movies/scene.swf shown as a black screen for 3000 ms: no display (SDL's \"offscreen\" "
        "video driver)",
        dbg[0]);
    EXPECT_EQ(2, renderer.frames);
    ASSERT_TRUE(host.Start(false, false, false));
    EXPECT_TRUE(host.IsPlaying());
    EXPECT_EQ((std::vector<std::string>{"initialise"}), window.calls);
    EXPECT_TRUE(host.GetTemporaryPath(0).empty());
    // A movie kept in memory (or a pack) has no file the window could read.
    window.failure.clear();
    dbg.clear();
    TFlashHost packed("movies/scene.swf");
    EXPECT_FALSE(packed.IsInMovieWindow());
    ASSERT_EQ(1u, dbg.size());
    EXPECT_NE(std::string::npos, dbg[0].find("not a file of its own on disk"));
}

TEST_F(FlashHostTest, AMovieLastsItsFramesAtTheLoadersRate) {
    struct Case {
        char const* file;
        uint32_t duration;
    };
    for (Case const& c : {Case{"movies/scene.swf", 3000}, Case{"movies/intro.swf", 3000},
                          Case{"movies/long/outro.swf", 3000}, Case{"movies/odd.swf", 3334}}) {
        SCOPED_TRACE(c.file);
        TFlashHost host(c.file);
        EXPECT_TRUE(host.IsValid());
        EXPECT_EQ(c.duration, host.GetDuration());
    }
    EXPECT_EQ(12, TFlashHostData::FrameRateFor("movies/intro.swf"));
    EXPECT_EQ(12, TFlashHostData::FrameRateFor("outro.swf"));
    EXPECT_EQ(30, TFlashHostData::FrameRateFor("movies/scene.swf"));
    EXPECT_EQ(30, TFlashHostData::FrameRateFor("movies/Intro.swf"));
    EXPECT_EQ(0u, TFlashHostData::Duration(0, 30));
}

TEST_F(FlashHostTest, AMovieThatClaimsHoursIsCutToTenMinutesAndLogged) {
    TFlashHost host("movies/endless/intro.swf");
    ASSERT_TRUE(host.IsValid());
    EXPECT_EQ(TFlashHostData::kMaxDuration, host.GetDuration());
    EXPECT_EQ(600000u, TFlashHostData::kMaxDuration);
    EXPECT_TRUE(
        LogHas("Flash movie movies/endless/intro.swf: its header claims 65535 frames (5461 s at 12 per "
               "second); it is shown for 600 s"));
    ASSERT_TRUE(host.Start(false, false, false));
    wintest::gNow += 600000;
    EXPECT_FALSE(host.IsPlaying());
    host.Stop();
}

TEST_F(FlashHostTest, AMovieEndsAfterItsTimeOnTheClock) {
    TFlashHost host("movies/scene.swf");
    // Shown at once: painted black into both buffers.
    EXPECT_EQ(2, renderer.frames);
    ASSERT_EQ(2u, renderer.fills.size());
    EXPECT_EQ(TURect(0, 0, 1024, 768), renderer.fills.back());
    EXPECT_FALSE(host.IsPlaying());  // not started yet

    ASSERT_TRUE(host.Start(false, false, false));
    EXPECT_TRUE(Suspended());
    EXPECT_TRUE(gbFlashPlaying);
    EXPECT_TRUE(host.IsPlaying());
    wintest::gNow += 2999;
    EXPECT_TRUE(host.IsPlaying());
    EXPECT_TRUE(gbFlashPlaying);
    // Polling repaints the window (not more often than the repaint interval).
    EXPECT_EQ(3, renderer.frames);
    EXPECT_TRUE(host.IsPlaying());
    EXPECT_EQ(3, renderer.frames);

    wintest::gNow += 1;
    EXPECT_FALSE(host.IsPlaying());
    EXPECT_FALSE(gbFlashPlaying);
    EXPECT_FALSE(host.IsPlaying());
    // Drawing stays suspended until the movie is stopped or the host goes.
    EXPECT_TRUE(Suspended());
    host.Stop();
    EXPECT_FALSE(Suspended());
}

TEST_F(FlashHostTest, ALoopingMovieRunsUntilStopped) {
    TFlashHost host("movies/scene.swf");
    ASSERT_TRUE(host.Start(true, false, false));
    wintest::gNow += 60000;
    EXPECT_TRUE(host.IsPlaying());
    host.Stop();
    EXPECT_FALSE(host.IsPlaying());
}

TEST_F(FlashHostTest, ASkipEndsTheMovieAtOnce) {
    auto* host = new TFlashHost("movies/scene.swf");
    ASSERT_TRUE(host->Start(false, false, true));
    wintest::gNow += 100;
    ASSERT_TRUE(host->IsPlaying());
    host->Stop();
    EXPECT_FALSE(host->IsPlaying());
    EXPECT_FALSE(gbFlashPlaying);
    EXPECT_FALSE(Suspended());
    manager->DrawStack();
    EXPECT_FALSE(manager->IsScreenInvalid());
    delete host;
    // The engine redraws its whole screen once the movie window goes.
    EXPECT_TRUE(manager->IsScreenInvalid());
}

TEST_F(FlashHostTest, AMissingOrBrokenMovieShowsNothing) {
    for (char const* file :
         {"movies/none.swf", "movies/broken.swf", "", "movies/cut.swf", "movies/lying.swf"}) {
        SCOPED_TRACE(file);
        dbg.clear();
        {
            TFlashHost host(file);
            EXPECT_FALSE(host.IsValid());
            EXPECT_FALSE(host.Start(false, false, false));
            EXPECT_FALSE(host.IsPlaying());
            host.Stop();
        }
        EXPECT_EQ(0, renderer.frames);
        EXPECT_FALSE(Suspended());
        EXPECT_FALSE(gbFlashPlaying);
        EXPECT_FALSE(dbg.empty());
    }
    // A movie cut short, or whose header's length lies, gets the one line a file that is not a
    // movie gets, and the window script goes on as for any movie that cannot play.
    for (char const* file : {"movies/broken.swf", "movies/cut.swf", "movies/lying.swf"}) {
        SCOPED_TRACE(file);
        dbg.clear();
        Run((std::string("a = tostring(StartMovie('") + file + "', false, false))").c_str());
        EXPECT_EQ("false", Global("a"));
        ASSERT_EQ(1u, dbg.size());
        EXPECT_EQ(0u, dbg[0].find(std::string("Flash movie ") + file + ": not a Flash movie")) << dbg[0];
    }
}

TEST_F(FlashHostTest, TheWindowScriptStartsPollsAndStopsTheMovie) {
    for (char const* file : {"", "movies/none.swf", "movies/broken.swf"}) {
        Run((std::string("a = tostring(StartMovie('") + file +
             "', false, false)); b = tostring(IsMoviePlaying())")
                .c_str());
        EXPECT_EQ("false", Global("a")) << file;
        EXPECT_EQ("false", Global("b")) << file;
        EXPECT_FALSE(Suspended());
    }

    Run("a = tostring(StartMovie('movies/scene.swf', false, false)); b = tostring(IsMoviePlaying())");
    EXPECT_EQ("true", Global("a"));
    EXPECT_EQ("true", Global("b"));
    EXPECT_TRUE(Suspended());
    Run("StopMovie(); b = tostring(IsMoviePlaying())");
    EXPECT_EQ("false", Global("b"));
    EXPECT_FALSE(Suspended());
    EXPECT_FALSE(gbFlashPlaying);

    // A close request of the application window stops a playing movie.
    Run("StartMovie('movies/scene.swf', false, false)");
    EXPECT_TRUE(gbFlashPlaying);
    script->CloseRequested();
    EXPECT_FALSE(gbFlashPlaying);
    EXPECT_FALSE(Suspended());
    Run("b = tostring(IsMoviePlaying())");
    EXPECT_EQ("false", Global("b"));
}

TEST_F(FlashHostTest, ASplashMovieEndsAfterItsTimeAndTheDialogGoesOn) {
    Run("return function() DisplaySplash('movies/scene.swf', nil, 0); splashDone = true end");
    EXPECT_TRUE(Suspended());
    EXPECT_NE(static_cast<TModalWindow*>(screen), Top());
    // Turns of 20 ms: the movie has not ended after 2.9 s ...
    for (int i = 0; i < 145; ++i) Turn();
    EXPECT_TRUE(IsNil("splashDone"));
    // ... and the splash is over once its 3 s have passed.
    EXPECT_TRUE(TurnUntil([&] { return !IsNil("splashDone"); }, 10));
    EXPECT_FALSE(Suspended());
    EXPECT_FALSE(gbFlashPlaying);
    EXPECT_TRUE(TurnUntil([&] { return Top() == static_cast<TModalWindow*>(screen); }, 3));
}

TEST_F(FlashHostTest, AKeyPressSkipsASplashMovie) {
    Run("return function() DisplaySplash('movies/scene.swf', nil, 0); splashDone = true end");
    Turn();
    EXPECT_TRUE(IsNil("splashDone"));
    manager->PostWindowMessage(new TMessage(TMessage::kPressAnyKey, "key", nullptr));
    EXPECT_TRUE(TurnUntil([&] { return !IsNil("splashDone"); }, 3));
    EXPECT_LT(wintest::gNow, 1000u + 200u);
    EXPECT_FALSE(Suspended());
    EXPECT_FALSE(gbFlashPlaying);
}

}  // namespace
