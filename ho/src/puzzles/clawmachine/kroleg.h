// The rabbit prize ("mishki.kroleg.png").
#pragma once

#include "puzzles/clawmachine/clawprize.h"

class TKroleg : public TClawPrize {
public:
    TKroleg();
};
