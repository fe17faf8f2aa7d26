#include <cstdio>
#include <cstring>

#include "buildconfig.h"
#include "game/gamemain.h"
#include "game/velmorainit.h"
#include "sdl/quazelexec.h"

int main(int argc, char** argv) {
    // The version the options dialog shows too: the build's project version.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Velmora %s\n", VELMORA_VERSION);
        return 0;
    }
    VelmoraInit();
    return QuazelExec(argc, argv, Main, false);
}
