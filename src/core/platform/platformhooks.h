// Calls the platform layer makes into parts of the engine that sit above it (the sound
// manager, the window manager, the renderer, the movie window). Each part sets its hook when
// it starts; a hook left null is skipped.
#pragma once

struct TPlatformHooks {
    // After every wait of the event pump: deliver the sound manager's notifications.
    void (*soundNotifications)() = nullptr;
    // The application came to the front (true) or went to the back (false).
    void (*soundActivate)(bool active) = nullptr;
    // A close request is being delivered: the window script's CloseRequested.
    void (*closeRequested)() = nullptr;
    // Option-F1: the renderer's statistics display.
    void (*toggleHud)() = nullptr;
    // The pointer moved: the engine cursor must be redrawn.
    void (*invalidateScreen)() = nullptr;
    // Whether a Flash movie is playing (Option-Return then does not switch full screen).
    bool (*flashPlaying)() = nullptr;
    // Milliseconds until the window manager has work for an idle event (a frame, a task of
    // the top modal); 0xFFFFFFFF when only input can bring any.
    unsigned int (*windowTimeUntilDue)() = nullptr;
};
