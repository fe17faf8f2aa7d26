#include "core/movie/flashhost.h"

#include <algorithm>

#include "core/base/debug.h"
#include "core/movie/flashhostdata.h"
#include "core/movie/moviepage.h"
#include "core/movie/moviewindow.h"
#include "core/platform/platform.h"
#include "core/window/windowmanager.h"

bool gbFlashPlaying = false;

namespace {

void SuspendDrawing(bool on) {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetDrawingSuspended(on);
}

}  // namespace

TFlashHost::TFlashHost(char const* file) : mFile(file ? file : "") {
    mData = new TFlashHostData(mFile.c_str());
}

TFlashHost::~TFlashHost() {
    if (mData->started && !mData->ended) gbFlashPlaying = false;
    delete mData;
    mData = nullptr;
}

bool TFlashHost::IsValid() const {
    return mData->valid;
}

bool TFlashHost::IsInMovieWindow() const {
    return mData->window != nullptr;
}

uint32_t TFlashHost::GetDuration() const {
    return mData->duration;
}

str TFlashHost::GetTemporaryPath(int which) const {
    switch (which) {
        case 0:
            return mData->loaderPath;
        case 1:
            return mData->stringsPath;
        default:
            return mData->endPagePath;
    }
}

bool TFlashHost::IsTranslating() const {
    return mData->valid && mData->started && mData->translate;
}

bool TFlashHost::Start(bool loop, bool translate, bool allowInput) {
    if (!mData->valid) return false;
    mData->loop = loop;
    mData->translate = translate;
    mData->allowInput = allowInput;
    if (mData->window) {
        mData->WriteTemporaryFiles(mFile.c_str());
        // Without its loader or its end page the page would show black and never end: the movie
        // cannot play, and its caller goes on as for a movie that cannot.
        if (!mData->HasPlayableFiles()) {
            WriteDbg("Flash movie %s cannot play: its temporary files could not be written", mFile.c_str());
            return false;
        }
    }
    mData->started = true;
    mData->ended = false;
    mData->startTime = TPlatform::Timer();
    gbFlashPlaying = true;
    if (!mData->window) {
        SuspendDrawing(true);
        return true;
    }
    unsigned width = 1024, height = 768;
    bool fullscreen = false;
    if (TPlatform* platform = TPlatform::GetInstance()) platform->GetDisplay(&width, &height, &fullscreen);
    SuspendDrawing(true);
    TMovieWindow* window = mData->window;
    str const prefix = window->GetUrlPrefix();
    for (str const* path : {&mData->loaderPath, &mData->stringsPath, &mData->endPagePath})
        if (!path->empty()) window->Serve(*path);
    str page = TMoviePage::Page(TMoviePage::FileUrl(prefix, mData->loaderPath),
                                TMoviePage::FileUrl(prefix, mData->stringsPath), mData->movieUrl,
                                TMoviePage::FileUrl(prefix, mData->endPagePath), width, height, loop);
    // The page loads while the game goes on; IsPlaying watches it start the movie.
    if (!window->LoadMoviePage(page, mData->moviePath, mData->endPagePath))
        WriteDbg("Flash movie %s: the movie window did not take its page", mFile.c_str());
    return true;
}

bool TFlashHost::IsPlaying() {
    if (!mData->valid || !mData->started || mData->ended) return false;
    if (!mData->window) {
        uint32_t elapsed = TPlatform::Timer() - mData->startTime;
        if (!mData->loop && elapsed >= mData->duration) {
            mData->ended = true;
            gbFlashPlaying = false;
            return false;
        }
        mData->standIn.Refresh();
        return true;
    }
    TMovieWindow* window = mData->window;
    mData->Looked();
    if (!mData->movieStarted) mData->movieStarted = window->HasRead(mData->moviePath);
    // The game never waits on the window: it learns what the page did from what the window has
    // said so far. The loader goes to the end page once the movie is over.
    bool ended = window->HasGoneTo(mData->endPagePath);
    str why;
    uint32_t const waited = TPlatform::Timer() - mData->startTime;
    // The window's silence counts from the movie's start at the earliest: what it said before is
    // of another movie (a program that stood still between two movies may just have gone on).
    uint32_t const silence = ended ? 0 : std::min(window->GetSilence(), waited);
    if (!ended && window->HasLostProgram(mData->program, &why)) {
        // The program that showed the movie has gone; the window's next movie plays in a new one.
        mData->Report(" cannot play on: the movie window's program %s", why.c_str());
        ended = true;
    } else if (!ended && window->HasGivenUp(mData->endPagePath, &why)) {
        // The window gave the page up (stuck, or without a web process, once more than it renews
        // one); its next movie plays in a new web process.
        mData->Report(" cannot play on: its page %s and was given up", why.c_str());
        ended = true;
    } else if (!ended && silence >= TFlashHostData::GetSilenceLimit()) {
        // The window itself is not there: nothing it could say would come in time.
        mData->Report(" cannot play on: the movie window has said nothing for %u s", silence / 1000u);
        ended = true;
    } else if (!ended && !mData->movieStarted) {
        // A page that never starts would leave the game black for good: it has a bounded time to
        // start (the window itself renews a page whose start has stopped). A page that is late is
        // reported once, a while before the limit; each line carries what the window's page went
        // through, which says where it stuck.
        uint32_t const limit = TFlashHostData::GetStartLimit();
        if (waited >= limit) {
            mData->Report(" cannot play: its page did not start it within %u s", limit / 1000u);
            ended = true;
        } else if (!mData->reported && waited >= TFlashHostData::GetReportAfter()) {
            mData->reported = true;
            mData->Report(": its page has not started it in %u ms", waited);
        }
    }
    if (ended) {
        mData->ended = true;
        gbFlashPlaying = false;
        return false;
    }
    if (TPlatform* platform = TPlatform::GetInstance()) platform->ShowCursor(true);
    window->Refresh();
    return true;
}

void TFlashHost::Stop() {
    if (!mData->valid) return;
    SuspendDrawing(false);
    if (mData->started && !mData->ended) {
        mData->ended = true;
        gbFlashPlaying = false;
    }
}
