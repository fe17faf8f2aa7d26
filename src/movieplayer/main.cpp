// velmora-movie: the game's movie window (see movieplayer.h). Started by the game with the
// player's folder as its one argument; it ends when the game closes its standard input or dies.
#include <fcntl.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>

#include "movieplayer/movieplayer.h"

int main(int argc, char** argv) {
    // Ends with the game, even when the game is killed.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == 1) return 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-movie PLAYER-FOLDER (started by the game)\n");
        return 2;
    }
    // The answers get a descriptor of their own: what the libraries print goes to the log.
    int answers = dup(STDOUT_FILENO);
    if (answers < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 1;
    fcntl(answers, F_SETFD, FD_CLOEXEC);
    signal(SIGPIPE, SIG_IGN);
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "velmora-movie: no display\n");
        return 1;
    }
    TMoviePlayer player(STDIN_FILENO, answers, argv[1]);
    player.Run();
    return 0;
}
