// The state of one movie host: whether the movie can be shown at all, the flags it was started
// with, and how it is shown: in the platform's movie window (the page and its temporary files;
// the movie is over once the window says the page went to the end page, known by its path), or,
// where no movie window can play, by the timed black stand-in (the movie's header gives its
// length).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/base/str.h"
#include "core/movie/blackmoviewindow.h"
#include "core/movie/swfheader.h"

class TMovieWindow;
class TTemporaryFileLedger;

class TFlashHostData {
public:
    // The rate at which the loader plays movies, and the slower one of the opening and
    // closing movies ("intro.swf", "outro.swf").
    static constexpr int kLoaderFrameRate = 30;
    static constexpr int kIntroOutroFrameRate = 12;
    // The longest a movie is shown: a header that claims more (65,535 frames, an hour and a
    // half of black at 12 per second) is a damaged or foreign file.
    static constexpr uint32_t kMaxDuration = 10u * 60u * 1000u;
    // The longest the movie window's page may take to start the movie (its player reads the
    // movie's file) before the movie counts as one that cannot play: a page that never starts
    // would leave the game black for good. A cold start of the player on a busy machine takes
    // seconds; a page that has not started by then is not going to.
    static constexpr uint32_t kStartLimit = 30u * 1000u;
    // The longest the movie window may say nothing (it says something every second while it is
    // there) before the movie counts as one that cannot play on: a window whose program stands
    // still would leave the game black for good.
    static constexpr uint32_t kSilenceLimit = 30u * 1000u;
    // A page that has not started the movie this long after the start (a warmed-up page starts
    // it within a second) is reported in the log, once, with what the window's page went
    // through: a movie that then starts late says where its start stood.
    static constexpr uint32_t kReportAfter = 10u * 1000u;

    // Reads the movie's header and shows the movie window (or the stand-in); invalid (nothing
    // shown) when the file is missing or is not a Flash movie.
    explicit TFlashHostData(char const* movie);
    // Hands the window back to the engine and deletes the temporary files (valid hosts only).
    ~TFlashHostData();
    TFlashHostData(TFlashHostData const&) = delete;
    TFlashHostData& operator=(TFlashHostData const&) = delete;

    // The frames per second the movie of that name plays at.
    static int FrameRateFor(char const* file);
    // How long frameCount frames take at the rate, in milliseconds (rounded up).
    static uint32_t Duration(int frameCount, int frameRate);
    // The duration of the file's frames, at most kMaxDuration (a longer one is logged).
    static uint32_t ShownDuration(char const* file, int frameCount, int frameRate);
    // The loader's bytes for the movie of that name (its frame rate patched for the opening and
    // closing movies) and of that stage size (the carried 1024 x 768 kept for a size that is not
    // positive).
    static std::string LoaderBytes(char const* file, int stageWidth = 1024, int stageHeight = 768);

    // The movie window hosts use instead of the platform's (tests); null restores the platform's.
    static void SetMovieWindow(TMovieWindow* window) { sMovieWindow = window; }
    // The folder of the temporary files ("/tmp"; tests name one that cannot be written).
    static void SetTemporaryFolder(std::string const& folder) { TemporaryFolder() = folder; }
    // The ledger of the temporary files, in the game's data folder: each file with the process
    // that made it, so that a start can remove what a game that was killed left behind.
    static constexpr char const* kLedgerName = "user:temporaryfiles.txt";
    // For the game's start: removes the temporary files of games that ended without deleting
    // them (killed), as the ledger lists them; those of games still running stay.
    static void RemoveStaleTemporaryFiles();
    // The start limit in milliseconds (kStartLimit; tests that wait on a real window's picture
    // give it their own wait, tests of a page that never starts a short one).
    static void SetStartLimit(uint32_t ms) { StartLimit() = ms; }
    static uint32_t GetStartLimit() { return StartLimit(); }
    // The same for the silence limit (kSilenceLimit).
    static void SetSilenceLimit(uint32_t ms) { SilenceLimit() = ms; }
    static uint32_t GetSilenceLimit() { return SilenceLimit(); }
    // The same for the time after which a page that has not started the movie is reported.
    static void SetReportAfter(uint32_t ms) { ReportAfter() = ms; }
    static uint32_t GetReportAfter() { return ReportAfter(); }

    // Writes the loader, strings and end page files, in that order; a file that cannot be
    // written is logged and its path stays empty.
    void WriteTemporaryFiles(char const* file);
    // Whether the page can play the movie: the loader and the end page were written (without the
    // strings file the movie shows its texts untranslated).
    bool HasPlayableFiles() const { return !loaderPath.empty() && !endPagePath.empty(); }
    // The game's loop looks at the movie in the window (its show, each poll, its hide): notes the
    // longest time between two looks, which the log gives under VELMORA_MOVIE_DEBUG=1.
    void Looked();
    // Writes the line "Flash movie <file>" and the text, with the window's record of its page.
    void Report(char const* format, ...) __attribute__((format(printf, 2, 3)));

    // The movie's file, as the game named it.
    str file;
    bool valid = false;
    bool loop = false;
    bool translate = false;
    bool allowInput = false;
    str movieUrl;
    // The movie's file on disk, served to the window's pages.
    str moviePath;
    str loaderPath;
    str stringsPath;
    str endPagePath;

    // The platform's movie window; null when the stand-in shows the movie.
    TMovieWindow* window = nullptr;
    // The window's program that shows the movie (the window may replace a program it loses).
    uint32_t program = 0;
    bool started = false;
    // The page has started the movie (its player read the movie's file).
    bool movieStarted = false;
    // The page, not started in good time, was reported.
    bool reported = false;
    bool ended = false;
    TSwfHeader header;
    int frameRate = kLoaderFrameRate;
    uint32_t duration = 0;   // milliseconds, for the stand-in
    uint32_t startTime = 0;  // TPlatform::Timer() at the start
    uint32_t lastLook = 0;
    uint32_t longestLook = 0;
    TBlackMovieWindow standIn;

private:
    static TMovieWindow* sMovieWindow;
    static std::string& TemporaryFolder();
    static uint32_t& StartLimit();
    static uint32_t& ReportAfter();
    static uint32_t& SilenceLimit();
    // A new file "/tmp/XXXXXX" + suffix holding the bytes, listed in the ledger; its path, or empty.
    static str WriteTemporaryFile(char const* suffix, std::string const& bytes);
    static TTemporaryFileLedger Ledger();
};
