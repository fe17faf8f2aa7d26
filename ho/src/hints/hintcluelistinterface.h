// What the hint and shine systems ask of the clue cards: whether an object is still listed on
// a card, so that a card's targets are given only while its objects wait to be found. The HUD
// answers it from its clue system.
#pragma once

#include "core/base/str.h"

class THintClueListInterface {
public:
    virtual ~THintClueListInterface() = default;
    // The object is on the card's face (found or not).
    virtual bool ClueInList(str card, str object) = 0;
};
