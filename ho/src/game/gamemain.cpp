#include "game/gamemain.h"

#include "game/gameloop.h"

void Main(TPlatform* platform, char const*) {
    TGameLoop loop(platform);
    // A start-up that fails has logged why and set the program's failure status.
    if (loop.Startup()) {
        while (loop.Turn()) {
        }
    }
    loop.Shutdown();
}
