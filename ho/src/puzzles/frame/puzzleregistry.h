// The puzzle windows the game window opens by name (Lua "Puzzle"). Each puzzle adds its entry
// from its own folder (puzzles/registry/ lists them): its name, the chapter's global states it
// reads, whether it may open now, how its window is made from them and, once the window sits
// over the room, how it is started (the inputs set on it directly, then its CInit).
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "core/base/str.h"

class chapter;
class TGui;
class TWindow;

// What the game window read for one puzzle, in the order the puzzle's class takes it.
struct TPuzzleInputs {
    str name;
    chapter* room = nullptr;
    // Constructor inputs.
    std::vector<str> texts;
    std::vector<bool> flags;
    std::vector<int> numbers;
    std::vector<float> reals;
    // Set on the puzzle before its CInit: piece or disk states (piece 1 first), the second
    // stage, the light and dark durations.
    std::vector<int> pieces;
    bool secondStage = false;
    int lightDuration = 0;
    int darkDuration = 0;
};

// The chapter's states a puzzle reads; an unset state reads as "".
class TPuzzleStateReader {
public:
    explicit TPuzzleStateReader(chapter& room) : mRoom(room) {}

    str Text(char const* name, char const* unset = "") const;
    bool Is(char const* name, char const* value) const;
    int Number(char const* name) const;
    float Real(char const* name, char const* unset) const;
    // The states "<prefix><n>.state" for n = 1 to count.
    std::vector<int> Pieces(char const* prefix, int count) const;

private:
    chapter& mRoom;
};

struct TPuzzleCreator {
    // Makes the window (owned by the caller); null when it cannot.
    std::function<TWindow*(TPuzzleInputs const&)> create;
    // The window sits over the room: direct inputs, then its CInit. Without one a puzzle
    // window is started by its CInit alone.
    std::function<void(TWindow*, TPuzzleInputs const&)> start = nullptr;
};

class TPuzzleRegistry {
public:
    using TInputReader = std::function<void(TPuzzleStateReader const&, TPuzzleInputs&)>;
    // Asked once the inputs are read, before the window is made: true to open. It may act on
    // the way (take an item from the HUD's bag, say); one that refuses tells the player why.
    using TOpenCheck = std::function<bool(TPuzzleInputs const&, TGui& hud)>;

    // A puzzle's entry; a later one of the same name replaces it. Without a check the puzzle
    // always opens.
    void Add(str const& name, TInputReader read, TPuzzleCreator creator, TOpenCheck mayOpen = nullptr);
    // Reads the inputs of a name from the room; false for a name no puzzle has.
    bool ReadInputs(str const& name, chapter& room, TPuzzleInputs& in) const;
    // The name's check on the inputs read; true for a puzzle without one.
    bool MayOpen(str const& name, TPuzzleInputs const& in, TGui& hud) const;
    // The creator of a name's puzzle; an empty one (it makes no window) for a name no puzzle has.
    TPuzzleCreator Get(str const& name) const;

private:
    // A name is known once added.
    std::map<str, TInputReader> mReaders;
    std::map<str, TOpenCheck> mOpenChecks;
    std::map<str, TPuzzleCreator> mCreators;
};
