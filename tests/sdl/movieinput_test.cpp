// The keys, clicks and focus changes the movie window passes on become the events the game's own
// window gives for the same keys, clicks and focus changes; anything else it might send is no input.
#include "sdl/movieinput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/event.h"
#include "sdl/eventtranslator.h"
#include "sdl/sdleventreader.h"

namespace {

std::vector<TEvent> Translated(std::vector<TRawEvent> const& records) {
    TEventTranslator translator;
    std::vector<TEvent> events;
    for (TRawEvent const& raw : records) translator.Translate(raw, TEventTranslator::TContext(), &events);
    return events;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Text(char const* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    return e;
}

// A focus change of the game's window (its id is 1 here).
SDL_Event Focus(Uint8 change) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = change;
    e.window.windowID = 1;
    return e;
}

SDL_Event Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST(MovieInputTest, AKeyOrClickPassedOnGivesTheEventsOfTheGamesOwnWindow) {
    // The picture drawn twice its size: window points are halved.
    TLetterbox box;
    box.Set(1024, 768, 2048, 1536, 2048, 1536);
    struct TCase {
        TMovieMessage message;
        std::vector<SDL_Event> own;  // what the game's window reports for the same input
    } const cases[] = {
        {{"event", "key", "down", "escape", ""}, {Key(SDL_KEYDOWN, SDLK_ESCAPE)}},
        {{"event", "key", "up", "escape", ""}, {Key(SDL_KEYUP, SDLK_ESCAPE)}},
        {{"event", "key", "down", "enter", ""}, {Key(SDL_KEYDOWN, SDLK_RETURN)}},
        {{"event", "key", "repeat", "enter", ""}, {Key(SDL_KEYDOWN, SDLK_RETURN, true)}},
        {{"event", "key", "down", "space", ""}, {Key(SDL_KEYDOWN, SDLK_SPACE), Text(" ")}},
        {{"event", "key", "up", "space", ""}, {Key(SDL_KEYUP, SDLK_SPACE)}},
        {{"event", "button", "down", "1000", "600", ""}, {Button(SDL_MOUSEBUTTONDOWN, 1000, 600)}},
        {{"event", "button", "up", "1000", "600", ""}, {Button(SDL_MOUSEBUTTONUP, 1000, 600)}},
        {{"event", "focus", "1"}, {Focus(SDL_WINDOWEVENT_FOCUS_GAINED)}},
        {{"event", "focus", "0"}, {Focus(SDL_WINDOWEVENT_FOCUS_LOST)}},
    };
    for (TCase const& c : cases) {
        SCOPED_TRACE(c.message[1] + " " + c.message[2]);
        std::vector<TRawEvent> passedOn;
        ASSERT_TRUE(TMovieInput::ToRawEvents(c.message, box, &passedOn));
        TSdlEventReader reader;
        std::vector<TRawEvent> own;
        for (SDL_Event const& e : c.own) reader.Read(e, box, 1, &own);
        // A key from the game's window carries wherever SDL last saw the pointer, which depends on
        // what ran before in this process; the movie window's keys come without a pointer.
        for (TRawEvent& raw : own) {
            if (raw.kind != TRawEvent::kMouseDown && raw.kind != TRawEvent::kMouseUp) raw.x = raw.y = 0;
        }
        std::vector<TEvent> const expected = Translated(own);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(expected, Translated(passedOn));
    }
    // A click lands where it is on the picture.
    std::vector<TRawEvent> click;
    TMovieInput::ToRawEvents({"event", "button", "down", "1000", "600", ""}, box, &click);
    ASSERT_EQ(1u, click.size());
    EXPECT_EQ(500, click[0].x);
    EXPECT_EQ(300, click[0].y);
}

TEST(MovieInputTest, ModifierLettersGiveTheModifierBits) {
    TLetterbox box;
    std::vector<TRawEvent> out;
    ASSERT_TRUE(TMovieInput::ToRawEvents({"event", "key", "down", "enter", "a"}, box, &out));
    ASSERT_TRUE(TMovieInput::ToRawEvents({"event", "button", "up", "1", "2", "sc"}, box, &out));
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(TEvent::kOption, out[0].modifiers);
    EXPECT_EQ(TEvent::kShift | TEvent::kControl, out[1].modifiers);
}

TEST(MovieInputTest, OtherMessagesAreNoInput) {
    TLetterbox box;
    TMovieMessage const others[] = {
        {"event", "close"},
        {"reply", "ok"},
        {"event", "key", "down", "tab", ""},
        {"event", "key", "press", "escape", ""},
        {"event", "key", "down", "escape"},
        {"event", "button", "down", "x", "2", ""},
        {"event", "button", "down", "1", "", ""},
        {"event", "button", "down", "99999999999", "2", ""},
        {"event", "button", "click", "1", "2", ""},
        {"event", "focus", "yes"},
        {"event", "focus"},
        {},
    };
    for (TMovieMessage const& message : others) {
        std::vector<TRawEvent> out;
        EXPECT_FALSE(TMovieInput::ToRawEvents(message, box, &out)) << (message.empty() ? "" : message[0]);
        EXPECT_TRUE(out.empty());
    }
}

TEST(MovieInputTest, WhileTheMovieWindowStandsInTheGameWindowsFocusChangesAreDropped) {
    auto record = [](TRawEvent::EKind kind) {
        TRawEvent raw;
        raw.kind = kind;
        return raw;
    };
    std::vector<TRawEvent> records = {record(TRawEvent::kDeactivated), record(TRawEvent::kKeyDown),
                                      record(TRawEvent::kActivated), record(TRawEvent::kDeactivated),
                                      record(TRawEvent::kMouseDown)};
    // Records read before the movie window stood in keep theirs.
    TMovieInput::DropFocusRecords(&records, 2);
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(TRawEvent::kDeactivated, records[0].kind);
    EXPECT_EQ(TRawEvent::kKeyDown, records[1].kind);
    EXPECT_EQ(TRawEvent::kMouseDown, records[2].kind);
    TMovieInput::DropFocusRecords(&records, 9);
    EXPECT_EQ(3u, records.size());
}

// The message stream between the game and its movie window: whole messages come out however the
// bytes are cut, and a length that does not add up breaks the stream instead of misreading it.
TEST(MovieMessageTest, MessagesComeOutWholeHoweverTheBytesAreCut) {
    TMovieMessage const first = {"load", std::string("<html>\0</html>", 14)};
    TMovieMessage const second = {"eval", "location.href", ""};
    std::string const bytes = EncodeMovieMessage(first) + EncodeMovieMessage(second);
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        TMovieMessageReader reader;
        std::vector<TMovieMessage> got;
        TMovieMessage message;
        reader.Feed(bytes.data(), cut);
        while (reader.Next(&message)) got.push_back(message);
        reader.Feed(bytes.data() + cut, bytes.size() - cut);
        while (reader.Next(&message)) got.push_back(message);
        ASSERT_EQ(2u, got.size()) << "cut at " << cut;
        EXPECT_EQ(first, got[0]);
        EXPECT_EQ(second, got[1]);
        EXPECT_FALSE(reader.IsBroken());
    }
}

TEST(MovieMessageTest, LengthsThatDoNotAddUpBreakTheStream) {
    std::string const good = EncodeMovieMessage({"ping"});
    std::string inner = good;
    inner[4] = 9;  // the string claims more bytes than the message holds
    std::string huge = good;
    huge[3] = '\x7F';  // a message beyond the limit
    for (std::string const& bytes : {inner, huge}) {
        TMovieMessageReader reader;
        reader.Feed(bytes.data(), bytes.size());
        TMovieMessage message;
        EXPECT_FALSE(reader.Next(&message));
        EXPECT_TRUE(reader.IsBroken());
    }
}

}  // namespace
