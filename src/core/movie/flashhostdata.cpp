#include "core/movie/flashhostdata.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/io/temporaryfileledger.h"
#include "core/math/color.h"
#include "core/math/urect.h"
#include "core/movie/loadermovie.h"
#include "core/movie/moviepage.h"
#include "core/movie/moviewindow.h"
#include "core/platform/platform.h"
#include "core/text/stringtable.h"
#include "core/window/windowmanager.h"
#include "core/window/windowrenderer.h"

namespace {

// The movie's file on disk as an absolute path; empty when it is not a loose file.
str DiskPathOf(str const& name) {
    str resolved = TFile::TranslateResource(name, true);
    if (resolved.empty()) return str();
    // With a null buffer realpath allocates its result, which has to be freed here; it gives null
    // when the path does not resolve.
    char* absolute = realpath(resolved.c_str(), nullptr);
    if (!absolute) return str();
    str path(absolute);
    std::free(absolute);
    return path;
}

// One write may take only part of the bytes, so the loop goes on from where it stopped. An
// interrupted call is repeated; a result of 0 counts as a failure, which keeps the loop from
// running forever.
bool WriteAll(int fd, char const* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

TMovieWindow* TFlashHostData::sMovieWindow = nullptr;

std::string& TFlashHostData::TemporaryFolder() {
    // A static inside the function is made at its first use, so callers do not depend on the order
    // in which statics of other source files are set up.
    static std::string folder = "/tmp";
    return folder;
}

TTemporaryFileLedger TFlashHostData::Ledger() {
    return TTemporaryFileLedger(TFile::TranslateResource(kLedgerName, false).c_str(), TemporaryFolder());
}

void TFlashHostData::RemoveStaleTemporaryFiles() {
    Ledger().RemoveStale();
}

uint32_t& TFlashHostData::StartLimit() {
    static uint32_t limit = kStartLimit;
    return limit;
}

uint32_t& TFlashHostData::SilenceLimit() {
    static uint32_t limit = kSilenceLimit;
    return limit;
}

uint32_t& TFlashHostData::ReportAfter() {
    static uint32_t after = kReportAfter;
    return after;
}

// Each early return leaves valid false, and the destructor then does nothing: no window was shown
// and no drawing has to be resumed.
TFlashHostData::TFlashHostData(char const* movie) : file(movie ? movie : "") {
    str const& name = file;
    if (name.empty() || !TFile::Exists(name)) {
        WriteDbg("Flash movie %s not found", name.c_str());
        return;
    }
    if (!header.ReadFile(name)) return;
    valid = true;
    frameRate = FrameRateFor(name.c_str());
    duration = ShownDuration(name.c_str(), header.GetFrameCount(), frameRate);

    TPlatform* platform = TPlatform::GetInstance();
    // A window given to SetMovieWindow wins over the platform's, and works without a platform too.
    TMovieWindow* movieWindow = sMovieWindow ? sMovieWindow : platform ? platform->GetMovieWindow() : nullptr;
    str reason = "this platform has no movie window";
    str path = DiskPathOf(name);
    // Two things are needed for the movie window: it initialises, and the movie has a path on disk
    // that it can serve. If either fails, window stays null, which is what the other methods and
    // TFlashHost test to tell the two ways of showing apart.
    if (movieWindow && movieWindow->Initialise(&reason)) {
        if (path.empty())
            reason = "the movie is not a file of its own on disk";
        else
            window = movieWindow;
    }
    if (!window) {
        WriteDbg("Flash movie %s shown as a black screen for %u ms: %s", name.c_str(), duration,
                 reason.c_str());
        standIn.Show();
        return;
    }
    // Remembered now, because IsPlaying later asks the window whether this very program was lost.
    program = window->GetProgram();
    if (platform) platform->ShowCursor(true);
    window->ShowOverGameWindow();
    Looked();
    movieUrl = TMoviePage::FileUrl(window->GetUrlPrefix(), path);
    moviePath = path;
    window->Serve(path);
}

TFlashHostData::~TFlashHostData() {
    if (!valid) return;
    if (!window) {
        // Drawing is allowed again before Hide asks for the whole screen to be redrawn.
        if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetDrawingSuspended(false);
        standIn.Hide();
        return;
    }
    TWindowManager* manager = TWindowManager::GetInstance();
    if (manager) manager->SetDrawingSuspended(false);
    if (TPlatform* platform = TPlatform::GetInstance()) platform->ShowCursor(false);
    window->Hide();
    // Both buffers black once the game's window shows again: drawn while it was hidden, the black
    // was lost, and the window showed the movie's last picture until the game's next frame.
    if (TWindowRenderer* renderer = manager ? manager->GetRenderer() : nullptr) {
        for (int i = 0; i < 2; ++i) {
            if (!renderer->BeginDraw(true)) break;
            renderer->FillRect(TURect(0, 0, 800, 600), TColor(0.0f, 0.0f, 0.0f, 1.0f));
            renderer->EndDraw(true);
        }
    }
    Looked();
    if (char const* debug = std::getenv("VELMORA_MOVIE_DEBUG"); debug && *debug == '1')
        WriteDbg("Flash movie %s: the game's loop looked at it every %u ms at most", file.c_str(),
                 longestLook);
    std::vector<std::string> removed;
    for (str const* path : {&loaderPath, &stringsPath, &endPagePath}) {
        // An empty path means the file was not written, as for a host that was deleted without a
        // start.
        if (path->empty()) continue;
        window->Forget(*path);
        std::remove(path->c_str());
        removed.emplace_back(path->c_str());
    }
    // The entries go after the files: a game killed between the two steps leaves entries for files
    // already gone, not files that no entry names.
    Ledger().Remove(removed);
    if (manager) manager->InvalidateScreen();
}

void TFlashHostData::Looked() {
    uint32_t const now = TPlatform::Timer();
    // A lastLook of 0 means there was no look yet, so the first one only sets the mark. Looks at
    // 1000, 1040 and 1200 ms give a longest time of 160.
    if (lastLook != 0 && now - lastLook > longestLook) longestLook = now - lastLook;
    lastLook = now;
}

void TFlashHostData::Report(char const* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // Text beyond 511 characters is cut off; the buffer's last byte is kept for the terminator.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    str const record = window ? window->GetPageRecord() : str();
    WriteDbg("Flash movie %s%s%s%s", file.c_str(), text,
             record.empty() ? "" : "; the movie window's page: ", record.c_str());
}

int TFlashHostData::FrameRateFor(char const* file) {
    // The name is matched anywhere in the path and with its case, so "movies/intro.swf" gets 12
    // and "Intro.swf" gets 30.
    if (file && (std::strstr(file, "intro.swf") || std::strstr(file, "outro.swf")))
        return kIntroOutroFrameRate;
    return kLoaderFrameRate;
}

uint32_t TFlashHostData::ShownDuration(char const* file, int frameCount, int frameRate) {
    uint32_t const full = Duration(frameCount, frameRate);
    // 18000 frames at 30 per second take exactly 600000 ms and pass unlogged; 65535 frames at 12
    // would take 5461250 ms and are cut to 600000.
    if (full <= kMaxDuration) return full;
    WriteDbg("Flash movie %s: its header claims %d frames (%u s at %d per second); it is shown for %u s",
             file ? file : "", frameCount, full / 1000u, frameRate, kMaxDuration / 1000u);
    return kMaxDuration;
}

uint32_t TFlashHostData::Duration(int frameCount, int frameRate) {
    if (frameCount <= 0 || frameRate <= 0) return 0;
    // Adding the rate less one before dividing rounds up: 100 frames at 30 give (100000 + 29) / 30
    // = 3334 ms. The product is taken in 64 bits because more than about 4.29 million frames times
    // 1000 would overflow 32.
    uint64_t ms = (static_cast<uint64_t>(frameCount) * 1000u + static_cast<uint64_t>(frameRate) - 1) /
                  static_cast<uint64_t>(frameRate);
    return static_cast<uint32_t>(ms);
}

std::string TFlashHostData::LoaderBytes(char const* file, int stageWidth, int stageHeight) {
    // The patches go into a copy, so the built-in loader stays as it is for the next movie. Each
    // patch is made only where its offset lies inside the bytes.
    std::string bytes(reinterpret_cast<char const*>(kLoaderMovie), kLoaderMovieSize);
    if (FrameRateFor(file) == kIntroOutroFrameRate && bytes.size() > kLoaderFrameRateOffset)
        bytes[kLoaderFrameRateOffset] = static_cast<char>(kIntroOutroFrameRate);
    if (stageWidth > 0 && stageHeight > 0) {
        for (auto [offset, value] : {std::pair<unsigned, int>{kLoaderStageWidthOffset, stageWidth},
                                     std::pair<unsigned, int>{kLoaderStageHeightOffset, stageHeight}}) {
            if (offset + 4 > bytes.size()) continue;
            // The value is written as four bytes, lowest first: a width of 800 (0x320) becomes 20
            // 03 00 00.
            for (unsigned i = 0; i < 4; ++i)
                bytes[offset + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFFu);
        }
    }
    return bytes;
}

str TFlashHostData::WriteTemporaryFile(char const* suffix, std::string const& bytes) {
    std::string path = TemporaryFolder() + "/XXXXXX" + suffix;
    // mkstemps replaces the six X's in path itself, so path names the real file from here on. The
    // suffix length tells it where the X's end.
    int fd = mkstemps(&path[0], static_cast<int>(std::strlen(suffix)));
    if (fd < 0) {
        std::fprintf(stderr, "unable to open tmp file %s\n", path.c_str());
        return str();
    }
    // Listed before the bytes are written, so that a game killed during the write still leaves an
    // entry for the file.
    Ledger().Add(path);
    bool written = WriteAll(fd, bytes.data(), bytes.size());
    // A write error may show only at close, so a failed close counts as a failed write and the
    // file is removed again.
    if (::close(fd) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "unable to write tmp file %s\n", path.c_str());
        std::remove(path.c_str());
        Ledger().Remove({path});
        return str();
    }
    return str(path.c_str());
}

void TFlashHostData::WriteTemporaryFiles(char const* file) {
    loaderPath =
        WriteTemporaryFile(".swf", LoaderBytes(file, header.GetStageWidth(), header.GetStageHeight()));
    std::string strings;
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* table = platform ? platform->GetStringTable() : nullptr;
    // Without translation or a string table the text stays empty, but the file is still written,
    // so the page gets a strings path either way.
    if (translate && table) strings = TMoviePage::StringsText(*table).c_str();
    stringsPath = WriteTemporaryFile(".txt", strings);
    endPagePath = WriteTemporaryFile(".html", TMoviePage::kEndPage);
}
