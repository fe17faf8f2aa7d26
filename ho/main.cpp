#include "game/gamemain.h"
#include "game/velmorainit.h"
#include "sdl/quazelexec.h"

int main(int argc, char** argv) {
    VelmoraInit();
    return QuazelExec(argc, argv, Main, false);
}
