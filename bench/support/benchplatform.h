// The benchmarks' whole platform: the engine's own window and context at the given size
// (offscreen when there is no desktop), vsync off so frames are as fast as the engine makes
// them. Null, with one line naming the benchmark, when the display does not open.
#pragma once

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "core/platform/platform.h"
#include "sdl/platformdata.h"

inline TPlatform* OpenBenchPlatform(char const* bench, char** argv, int width = 1024, int height = 768) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto* data = new TPlatformData(0, argv, false);
    auto* platform = new TPlatform(data);
    platform->SetDisplay(width, height, false);
    if (!data->mWindow || !data->mContext) {
        std::fprintf(stderr, "%s: the display did not open: %s\n", bench, SDL_GetError());
        delete platform;
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0);
    return platform;
}
