// The clue-card records of every room of the chapter, in the order the rooms handed them over.
// It owns them (decks, their cards, their objects) for as long as the clue system lives.
#pragma once

#include <list>
#include <memory>

#include "clues/cdb_carddeck.h"

class TCardDB {
public:
    TCardDB() = default;
    ~TCardDB() = default;
    TCardDB(TCardDB const&) = delete;
    TCardDB& operator=(TCardDB const&) = delete;

    // Takes the record over.
    void AddCardDeck(cdb_CardDeck* deck) {
        if (deck) mDecks.emplace_back(deck);
    }
    std::list<std::unique_ptr<cdb_CardDeck>> const& GetDecks() const { return mDecks; }

private:
    std::list<std::unique_ptr<cdb_CardDeck>> mDecks;
};
