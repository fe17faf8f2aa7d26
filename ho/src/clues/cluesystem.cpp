/*
 * Keeps one deck per room record and passes the HUD's time, drawing and mouse input to the active
 * one alone. Calls that name a card search the decks in the order they were added and stop at the
 * first that answers for it, whichever room is active. mActiveDeck points into mDecks without
 * owning anything; it stays valid as decks are added, since the vector moves the pointers and not
 * the decks.
 */
#include "clues/cluesystem.h"

#include "clues/carddb.h"
#include "clues/carddeck.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"

TClueSystem::TClueSystem() : mRoot(TSprite::Create(0)), mCardDB(std::make_unique<TCardDB>()) {}

TClueSystem::~TClueSystem() {
    // The decks first: the records they were built from go with the database.
    mActiveDeck = nullptr;
    mDecks.clear();
    mCardDB.reset();
    mRoot.reset();
}

void TClueSystem::AddClueList(cdb_CardDeck* record) {
    if (!record) return;
    // The database gets the record first and keeps it alive for the deck built from it. The new
    // deck is not active until a room or card is chosen.
    mCardDB->AddCardDeck(record);
    mDecks.push_back(MakeCardDeck(record));
}

std::unique_ptr<TCardDeck> TClueSystem::MakeCardDeck(cdb_CardDeck const* record) {
    auto deck = std::make_unique<TCardDeck>();
    deck->mName = record->mName;
    for (auto const& card : record->mCards) deck->AddCard(card.get());
    return deck;
}

void TClueSystem::SetActiveRoom(str room) {
    // Cleared before the search, so an unknown room leaves no deck active; in SetActiveClue an
    // unknown card leaves the active deck unchanged.
    mActiveDeck = nullptr;
    for (auto const& deck : mDecks) {
        if (deck->mName == room) {
            mActiveDeck = deck.get();
            return;
        }
    }
}

void TClueSystem::SetActiveClue(str card, bool open) {
    for (auto const& deck : mDecks) {
        if (deck->SetActiveCard(card, open)) {
            mActiveDeck = deck.get();
            return;
        }
    }
}

str TClueSystem::GetActiveClue() {
    return mActiveDeck ? mActiveDeck->GetActiveCardName() : str();
}

bool TClueSystem::ClueInList(str card, str object) {
    for (auto const& deck : mDecks) {
        if (deck->ClueInList(card, object)) return true;
    }
    return false;
}

void TClueSystem::HideClueImage(str card, str object) {
    for (auto const& deck : mDecks) {
        if (deck->FoundClue(card, object)) return;
    }
}

bool TClueSystem::IsCardOpen(str card) {
    for (auto const& deck : mDecks) {
        if (deck->IsCardOpen(card)) return true;
    }
    return false;
}

int TClueSystem::GetCardType(str card) {
    for (auto const& deck : mDecks) {
        int const type = deck->GetCardType(card);
        // A deck answers -1 for a card it does not have, so the search goes on.
        if (type != -1) return type;
    }
    return -1;
}

void TClueSystem::SetUnseen(str card, bool unseen, bool now) {
    for (auto const& deck : mDecks) {
        if (deck->SetUnseen(card, unseen, now)) return;
    }
}

void TClueSystem::SetTint(TColor const& color) {
    // Neither sprite has a texture and colours do not pass to children: the cards keep theirs.
    if (mActiveDeck) mActiveDeck->GetSprite()->mDrawSpec.mColor = color;
    mRoot->mDrawSpec.mColor = color;
}

void TClueSystem::Update(float seconds) {
    // Time stands still for the decks of the other rooms.
    if (mActiveDeck) mActiveDeck->Update(seconds);
}

void TClueSystem::Draw() {
    if (mActiveDeck) mActiveDeck->Draw();
    mRoot->Draw(TDrawSpec(), -1);
}

bool TClueSystem::OnMouseDown(TPoint const& point) {
    return mActiveDeck && mActiveDeck->OnMouseDown(point);
}

bool TClueSystem::OnMouseMove(TPoint const& point) {
    return mActiveDeck && mActiveDeck->OnMouseMove(point);
}

bool TClueSystem::OnMouseUp(TPoint const& point) {
    return mActiveDeck && mActiveDeck->OnMouseUp(point);
}
