// The game's puzzles, each added to one registry from its own folder on first use.
#pragma once

class TPuzzleRegistry;

class TGamePuzzles {
public:
    static TPuzzleRegistry& Registry();
};
