/*
 * Keeps a room's cards in a fan and decides which one is active. AddCard builds the fan, and
 * SetCardPos lays it out again for the new number of cards. Clicks, choices by name and completed
 * cards all end in Swap, which moves mActiveIndex, raises the chosen card to layer 4 and informs
 * the game window. Most queries go by card name, and names may repeat, so it matters whether a
 * method stops at the first match or tries further cards.
 */
#include "clues/carddeck.h"

#include "base/gamewindowmessage.h"
#include "clues/card.h"
#include "core/base/debug.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"

TCardDeck::TCardDeck() : mSprite(TSprite::Create(0)) {}

TCardDeck::~TCardDeck() {
    // Each card holds a raw pointer back to this deck, so the cards go while the deck is still
    // whole.
    mCards.clear();
}

void TCardDeck::AddCard(cdb_Card const* record) {
    auto card = std::make_unique<TCard>(record);
    card->mDeck = this;
    TCard* added = card.get();
    mCards.push_back(std::move(card));
    // The count and the vector must both be up to date before SetCardPos, which picks the layout
    // by the count and reaches the earlier cards through mCards.
    mCardCount = static_cast<unsigned>(mCards.size());
    SetCardPos(added, static_cast<int>(mCardCount) - 1);
    mSprite->AddChild(added->GetRoot());
}

void TCardDeck::SetCardPos(TCard* card, int index) {
    struct TFanPlace {
        float x, y;
        int layer;
        bool iconBottom;
    };
    auto place = [](TCard* at, TFanPlace const& fan) {
        at->SetPos(TVec2(fan.x, fan.y));
        at->SetLayer(fan.layer);
        at->SetIconBottom(fan.iconBottom);
    };
    static TFanPlace const kTwo[2] = {{83.0f, 301.0f, 3, true}, {107.0f, 262.0f, 2, false}};
    static TFanPlace const kThree[3] = {
        {77.0f, 313.0f, 3, true}, {94.0f, 283.0f, 2, false}, {110.0f, 252.0f, 1, false}};
    switch (mCardCount) {
        case 1:
            place(card, {93.0f, 279.0f, 3, true});
            break;
        // Adding the card at index 1 puts card 0 on layer 3 at (83, 301) and the new card on layer
        // 2 at (107, 262).
        case 2:
            // The second card moves the first into the two-card fan.
            for (int i = 0; i <= index && i < 2; ++i) place(i == index ? card : mCards[i].get(), kTwo[i]);
            break;
        case 3:
            for (int i = 0; i <= index && i < 3; ++i) place(i == index ? card : mCards[i].get(), kThree[i]);
            break;
        default:
            // A fourth card and later ones lie at the origin below the fan.
            WriteDbg(
                "Clue cards of the room \"%s\": the card \"%s\" is its card number %u; the HUD fans three, "
                "so it is drawn at the top-left corner",
                mName.c_str(), card->GetName().c_str(), mCardCount);
            place(card, {0.0f, 0.0f, 0, true});
            break;
    }
}

// An index outside the deck changes nothing. The two indices should differ: with two cards, equal
// ones would drop the active card from layer 4 back to 2.
void TCardDeck::Swap(int oldIndex, int newIndex) {
    if (newIndex < 0 || newIndex >= static_cast<int>(mCards.size())) return;
    mActiveIndex = newIndex;
    mCards[newIndex]->SetLayer(4);
    if (mCards.size() == 3) {
        if (newIndex == 2) {
            mCards[1]->SetLayer(2);
            mCards[0]->SetLayer(1);
        } else if (newIndex == 1) {
            // The third card keeps its layer. From the first layout's layers 3, 2, 1, a swap from
            // 0 to 1 gives 2, 4, 1.
            mCards[oldIndex]->SetLayer(2);
        } else {
            mCards[1]->SetLayer(2);
            mCards[2]->SetLayer(1);
        }
    } else if (oldIndex >= 0 && oldIndex < static_cast<int>(mCards.size())) {
        mCards[oldIndex]->SetLayer(2);
    }
    GameWindowMessage::Send("Action", "Gui", "SetActiveClue", mCards[newIndex]->GetName(), "dont_open",
                            str());
}

// The scan starts at card 0, so with cards 0 and 2 open and unfinished, card 0 wins even while 2
// is active. If no card qualifies, the active one stays.
void TCardDeck::SetActiveFreeCard() {
    for (size_t i = 0; i < mCards.size(); ++i) {
        if (!mCards[i]->IsOpen() || mCards[i]->IsDone()) continue;
        if (static_cast<int>(i) != mActiveIndex) Swap(mActiveIndex, static_cast<int>(i));
        return;
    }
}

void TCardDeck::ChildNotify() {
    // The completed card must already report IsDone, or the scan could choose it again.
    SetActiveFreeCard();
}

bool TCardDeck::SetActiveCard(str name, bool open) {
    if (mCards.empty()) return false;
    TCard* active = mCards[mActiveIndex].get();
    if (active->GetName() == name && active->IsOpen()) return true;
    for (size_t i = 0; i < mCards.size(); ++i) {
        TCard* card = mCards[i].get();
        if (card->GetName() != name) continue;
        // Tested before the flip below, so a card that was closed when the call came does not post
        // "chosen".
        if (card->IsOpen())
            GameWindowMessage::Send("Action", "Chapter", "SetGlobalState", card->GetName(), "chosen", str());
        if (!card->IsOpen() && open) card->Flip();
        // A closed card becomes active even when it was not asked to open.
        if (static_cast<int>(i) != mActiveIndex) Swap(mActiveIndex, static_cast<int>(i));
        return true;
    }
    return false;
}

str TCardDeck::GetActiveCardName() {
    if (mCards.empty() || !mCards[mActiveIndex]->IsOpen()) return str();
    return mCards[mActiveIndex]->GetName();
}

TCard* TCardDeck::FindCard(str const& name) const {
    for (auto const& card : mCards) {
        if (card->GetName() == name) return card.get();
    }
    return nullptr;
}

bool TCardDeck::IsCardOpen(str name) {
    for (auto const& card : mCards) {
        // Looks past a closed card, as a later one of the same name may be open.
        if (card->GetName() == name && card->IsOpen()) return true;
    }
    return false;
}

int TCardDeck::GetCardType(str name) {
    TCard* card = FindCard(name);
    return card ? card->GetType() : -1;
}

bool TCardDeck::FoundClue(str card, str object) {
    for (auto const& entry : mCards) {
        // Cards sharing the name are tried in turn until one accepts the object; those after it
        // are not offered it.
        if (entry->GetName() == card && entry->FoundClue(object)) return true;
    }
    return false;
}

bool TCardDeck::ClueInList(str card, str object) {
    TCard* entry = FindCard(card);
    return entry && entry->ClueInList(object);
}

bool TCardDeck::SetUnseen(str card, bool unseen, bool now) {
    TCard* entry = FindCard(card);
    if (!entry) return false;
    entry->SetUnseen(unseen, now);
    return true;
}

void TCardDeck::Update(float seconds) {
    for (auto const& card : mCards) card->Update(seconds);
}

void TCardDeck::Draw() {
    mSprite->Draw(TDrawSpec(), -1);
}

bool TCardDeck::OnMouseDown(TPoint const& point) {
    if (mCards.empty()) return false;
    int const count = static_cast<int>(mCards.size());
    std::vector<int> order = {mActiveIndex};
    if (count == 2) {
        order.push_back(1 - mActiveIndex);
    } else if (count >= 3) {
        int next = mActiveIndex + 1;
        int after = mActiveIndex + 2;
        // Wraps within three cards: with card 2 active, next is 3 - 3 = 0 and after is 4 - 3 = 1.
        if (next > 2) next -= 3;
        if (after > 2) after -= 3;
        // The higher of the two first; on equal layers the one two places on.
        if (mCards[next]->GetLayer() > mCards[after]->GetLayer()) {
            order.push_back(next);
            order.push_back(after);
        } else {
            order.push_back(after);
            order.push_back(next);
        }
    }
    for (int index : order) {
        TCard* card = mCards[index].get();
        // The first card hit takes the click, even if it cannot be chosen, so nothing reaches a
        // card beneath it.
        if (!card->OnMouseDown(point)) continue;
        // A closed card that is unseen and not done cannot be chosen by a click.
        if (index != mActiveIndex && (!card->IsUnseen() || card->IsOpen() || card->IsDone()))
            Swap(mActiveIndex, index);
        return true;
    }
    return false;
}
