// Why the game's display did not open, for a test that cannot run without it to say so: the
// platform's reason (SDL's answer, or the driver SDL fell back to unasked), with the video driver
// and the X display the run named.
#pragma once

#include <cstdlib>
#include <string>

#include "sdl/platformdata.h"
#include "sdl/sdldisplay.h"

// "" when the display opened or was never asked for.
inline std::string DisplayFailure(TPlatformData const* data) {
    TSdlDisplay const* display = data ? data->mDisplay.get() : nullptr;
    if (!display || display->IsOpen() || display->Failure().empty()) return std::string();
    auto setting = [](char const* name) {
        char const* value = std::getenv(name);
        return std::string(name) + (value ? std::string("=") + value : std::string(" unset"));
    };
    return "the game's display did not open: " + display->Failure() + " (" + setting("SDL_VIDEODRIVER") +
           ", " + setting("DISPLAY") +
           "). The test runs draw headless with SDL_VIDEODRIVER=offscreen; docs/guide.md says how to run "
           "a test alone.";
}
