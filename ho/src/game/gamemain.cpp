#include "game/gamemain.h"

#include "game/gameloop.h"

void Main(TPlatform* platform, char const*) {
    TGameLoop loop(platform);
    if (loop.Startup()) {
        while (loop.Turn()) {
        }
    }
    loop.Shutdown();
}
