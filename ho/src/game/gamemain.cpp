#include "game/gamemain.h"

#include "core/platform/platform.h"

void Main(TPlatform*, char const*) {
    // The display and the event loop join here as the platform layer grows.
}
