// What the movie element asks of the engine's movie host: start the movie, ask whether it
// still plays, end it. The game plays Flash movies through TFlashMovieHost; tests stand a
// host of their own in its place.
#pragma once

class TMovieHostInterface {
public:
    virtual ~TMovieHostInterface() = default;

    // Starts the movie (loop, translate its texts, let input through); false when it cannot.
    virtual bool Start(bool loop, bool translate, bool allowInput) = 0;
    // False once the movie has ended or was stopped.
    virtual bool IsPlaying() = 0;
    // Ends the movie at once.
    virtual void Stop() = 0;
};
