// The HUD's clue cards: one deck per room of the chapter, of which the current room's is
// shown, ticked and clicked. The game window asks it whether a clicked object is on the
// active card; the scripts strike found objects off, open and choose cards and mark them
// unseen through the HUD.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/math/vec2.h"
#include "ui/guipart.h"

class cdb_CardDeck;
class TCardDB;
class TCardDeck;
class TSprite;

class TClueSystem : public TGuiPart {
public:
    TClueSystem();
    ~TClueSystem() override;

    void CInit() {}
    void HideActiveClueList() {}
    void ShowActiveClueList() {}
    void HideClueList(str) {}

    // Takes the room's record over and builds its deck.
    void AddClueList(cdb_CardDeck* record);
    std::unique_ptr<TCardDeck> MakeCardDeck(cdb_CardDeck const* record);
    // The room's deck becomes the active one; none for a room without a deck.
    void SetActiveRoom(str room);
    // The first deck that has the card makes it active (and becomes the active deck).
    void SetActiveClue(str card, bool open);
    // The active deck's active card when it is open; "" otherwise.
    str GetActiveClue();
    bool ClueInList(str card, str object);
    // Strikes the object off the first card of that name that lists it.
    void HideClueImage(str card, str object);
    bool IsCardOpen(str card);
    int GetCardType(str card);
    void SetUnseen(str card, bool unseen, bool now);
    TVec2 GetClueCardPos(str) { return TVec2(0.0f, 0.0f); }

    void SetTint(TColor const& color) override;
    void Update(float seconds) override;
    void Draw() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;

    TCardDeck* GetActiveDeck() const { return mActiveDeck; }
    std::vector<std::unique_ptr<TCardDeck>> const& GetDecks() const { return mDecks; }
    TCardDB* GetCardDB() const { return mCardDB.get(); }
    boost::shared_ptr<TSprite> const& GetRoot() const { return mRoot; }

private:
    boost::shared_ptr<TSprite> mRoot;
    TCardDeck* mActiveDeck = nullptr;
    std::unique_ptr<TCardDB> mCardDB;
    std::vector<std::unique_ptr<TCardDeck>> mDecks;
};
