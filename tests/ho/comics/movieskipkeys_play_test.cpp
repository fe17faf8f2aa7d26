// A key held down from before a movie starts skips nothing, however it reaches the game: as the
// repeats of the game's own window (SDL's key events, through the platform's event pump) or as
// the movie window's events, where a key held from before it appeared arrives as a first press.
// Let go and pressed again while the movie shows, it skips the movie. Played on the opening movie
// in its black stand-in, with Enter and Space (Escape, pressed on the main menu before the movie,
// would ask to quit; the pump's own test has it with the other two).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/movie/flashhostdata.h"
#include "core/platform/platform.h"
#include "ho/support/gamedriver.h"
#include "sdl/eventpump.h"
#include "sdl/movieinput.h"
#include "sdl/platformdata.h"
#include "support/recordingmoviewindow.h"

namespace {

// A key of the game's own window as SDL reports it.
void PushOwnKey(SDL_Keycode key, Uint32 type, bool repeat) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat ? 1 : 0;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

// Whether the opening movie is still on top after the game took what was given.
bool MovieShows(TGameDriver& g) {
    g.Turns(30);
    return TGameDriver::TopName() == "opening";
}

}  // namespace

TEST(MovieSkipKeysPlayTest, AKeyHeldFromBeforeTheMovieSkipsNothingAndAPressWhileItShowsSkipsIt) {
    struct TKey {
        SDL_Keycode key;
        char const* name;  // as the movie window names it
    } const keys[] = {{SDLK_RETURN, "enter"}, {SDLK_SPACE, "space"}};
    for (TKey const& k : keys) {
        SCOPED_TRACE(k.name);
        // The black stand-in, also on a display where the movie window could play.
        TRecordingMovieWindow noMovieWindow;
        noMovieWindow.failure = "the test shows the black stand-in";
        TFlashHostData::SetMovieWindow(&noMovieWindow);
        TGameDriver game;
        game.RunGame([&k](TGameDriver& g) {
            ASSERT_TRUE(g.TurnUntilMainMenu());
            std::vector<TRawEvent> passedOn;
            TPlatformData::Of(g.Platform())
                ->GetEventPump()
                ->SetMovieInputFunction([&passedOn](std::vector<TRawEvent>* out) {
                    out->insert(out->end(), passedOn.begin(), passedOn.end());
                    passedOn.clear();
                });
            auto movieWindow = [&](char const* action) {
                TMovieInput::ToRawEvents({"event", "key", action, k.name, ""}, TLetterbox(), &passedOn);
            };

            // Pressed on the main menu, which takes no such key, and held as the play entry starts
            // a new game with its opening movie.
            PushOwnKey(k.key, SDL_KEYDOWN, false);
            g.Turns(2);
            PushOwnKey(k.key, SDL_KEYDOWN, true);
            ASSERT_TRUE(g.StartFromMainMenu());
            ASSERT_EQ("opening", TGameDriver::TopName());
            PushOwnKey(k.key, SDL_KEYDOWN, true);
            PushOwnKey(k.key, SDL_KEYDOWN, true);
            EXPECT_TRUE(MovieShows(g)) << "the held key's repeats skipped the movie";
            // The movie window, had it shown, would pass the same hold on as a press and repeats.
            movieWindow("down");
            movieWindow("repeat");
            EXPECT_TRUE(MovieShows(g)) << "the held key reaching the movie window skipped the movie";
            movieWindow("up");
            EXPECT_TRUE(MovieShows(g));

            movieWindow("down");
            EXPECT_FALSE(MovieShows(g)) << "a press while the movie shows did not skip it";
        });
        TFlashHostData::SetMovieWindow(nullptr);
    }
}

// Through the game's own window alone: let go, and pressed again while the movie shows.
TEST(MovieSkipKeysPlayTest, AKeyLetGoAndPressedAgainInTheGamesWindowSkipsTheMovie) {
    TRecordingMovieWindow noMovieWindow;
    noMovieWindow.failure = "the test shows the black stand-in";
    TFlashHostData::SetMovieWindow(&noMovieWindow);
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.TurnUntilMainMenu());
        PushOwnKey(SDLK_RETURN, SDL_KEYDOWN, false);
        g.Turns(2);
        ASSERT_TRUE(g.StartFromMainMenu());
        ASSERT_EQ("opening", TGameDriver::TopName());
        PushOwnKey(SDLK_RETURN, SDL_KEYDOWN, true);
        EXPECT_TRUE(MovieShows(g));
        PushOwnKey(SDLK_RETURN, SDL_KEYUP, false);
        EXPECT_TRUE(MovieShows(g));
        PushOwnKey(SDLK_RETURN, SDL_KEYDOWN, false);
        EXPECT_FALSE(MovieShows(g)) << "a press while the movie shows did not skip it";
    });
    TFlashHostData::SetMovieWindow(nullptr);
}
