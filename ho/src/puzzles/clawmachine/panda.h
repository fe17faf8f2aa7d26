// The panda prize ("mishki.panda.png"): the one that wins the puzzle.
#pragma once

#include "puzzles/clawmachine/clawprize.h"

class TPanda : public TClawPrize {
public:
    TPanda();
};
