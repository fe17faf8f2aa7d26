// The clue cards of one room: a fan of up to three cards at the left of the HUD, the active
// card on top. A click on a card makes it active (a closed card that is unseen and not done
// cannot be chosen); scripts choose cards by name, opening closed ones with a flip.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/math/point.h"

class cdb_Card;
class TCard;
class TSprite;

class TCardDeck {
public:
    TCardDeck();
    ~TCardDeck();
    TCardDeck(TCardDeck const&) = delete;
    TCardDeck& operator=(TCardDeck const&) = delete;

    void AddCard(cdb_Card const* record);
    // The fan layout: the card at its index among the cards there are now.
    void SetCardPos(TCard* card, int index);
    // Makes the card at the new index active, re-layers the fan and tells the game window.
    void Swap(int oldIndex, int newIndex);
    // The first open card that is not done becomes active.
    void SetActiveFreeCard();
    // A card of the deck was completed.
    void ChildNotify();
    // Chooses the first card of the name, opening it with a flip when asked; false when the
    // deck has no such card.
    bool SetActiveCard(str name, bool open);
    // "" unless the active card is open.
    str GetActiveCardName();
    bool IsCardOpen(str name);
    int GetCardType(str name);
    bool FoundClue(str card, str object);
    bool ClueInList(str card, str object);
    bool SetUnseen(str card, bool unseen, bool now);
    void Update(float seconds);
    void Draw();
    bool OnMouseDown(TPoint const& point);
    bool OnMouseMove(TPoint const&) { return false; }
    bool OnMouseUp(TPoint const&) { return false; }

    str mName;

    std::vector<std::unique_ptr<TCard>> const& GetCards() const { return mCards; }
    unsigned GetCardCount() const { return mCardCount; }
    int GetActiveIndex() const { return mActiveIndex; }
    boost::shared_ptr<TSprite> const& GetSprite() const { return mSprite; }

private:
    TCard* FindCard(str const& name) const;

    boost::shared_ptr<TSprite> mSprite;
    std::vector<std::unique_ptr<TCard>> mCards;
    unsigned mCardCount = 0;
    int mActiveIndex = 0;
};
