// The state of one movie host: whether the movie can be shown at all, the flags it was
// started with, its header and the time it takes, and the window it is shown in.
#pragma once

#include <cstdint>

#include "core/base/str.h"
#include "core/movie/moviewindow.h"
#include "core/movie/swfheader.h"

class TFlashHostData {
public:
    // The rate at which the loader plays movies, and the slower one of the opening and
    // closing movies ("intro.swf", "outro.swf").
    static constexpr int kLoaderFrameRate = 30;
    static constexpr int kIntroOutroFrameRate = 12;
    // The longest a movie is shown: a header that claims more (65,535 frames, an hour and a
    // half of black at 12 per second) is a damaged or foreign file.
    static constexpr uint32_t kMaxDuration = 10u * 60u * 1000u;

    // Reads the movie's header and shows the movie window; invalid (nothing shown) when the
    // file is missing or is not a Flash movie.
    explicit TFlashHostData(char const* file);
    // Hands the window back to the engine (valid hosts only).
    ~TFlashHostData();
    TFlashHostData(TFlashHostData const&) = delete;
    TFlashHostData& operator=(TFlashHostData const&) = delete;

    // The frames per second the movie of that name plays at.
    static int FrameRateFor(char const* file);
    // How long frameCount frames take at the rate, in milliseconds (rounded up).
    static uint32_t Duration(int frameCount, int frameRate);
    // The duration of the file's frames, at most kMaxDuration (a longer one is logged).
    static uint32_t ShownDuration(char const* file, int frameCount, int frameRate);

    bool valid = false;
    bool loop = false;
    bool translate = false;
    bool allowInput = false;
    bool started = false;
    bool ended = false;
    TSwfHeader header;
    int frameRate = kLoaderFrameRate;
    uint32_t duration = 0;   // milliseconds
    uint32_t startTime = 0;  // TPlatform::Timer() at the start
    TMovieWindow window;
};
