// The monkey prize ("mishki.monkey.png"), the lightest of the three.
#pragma once

#include "puzzles/clawmachine/clawprize.h"

class TMonkey : public TClawPrize {
public:
    TMonkey();
};
