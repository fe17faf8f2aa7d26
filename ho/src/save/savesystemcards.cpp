// The clue cards in the chapter save: every deck's active card, each card's done and open state
// and the objects it lists with their found state; the rooms' card lists corrected from the save
// before the HUD gets them, and the decks restored from it.
#include <functional>
#include <vector>

#include "clues/card.h"
#include "clues/cardblueelement.h"
#include "clues/carddeck.h"
#include "clues/cardgreenelement.h"
#include "clues/cardredelement.h"
#include "clues/cardview.h"
#include "clues/cardviewelement.h"
#include "clues/cdb_element.h"
#include "clues/cluesystem.h"
#include "clues/tcr_component.h"
#include "core/xml/xmlnode.h"
#include "hints/hintsystem.h"
#include "hints/shinesystem.h"
#include "hud/gui.h"
#include "save/savesystem.h"
#include "scene/chapter.h"
#include "scene/grayobject.h"
#include "scene/greenobject.h"
#include "scene/object.h"
#include "scene/redobject.h"
#include "scene/scene.h"

namespace {

using TSaveCardRecordVisitor = std::function<void(str const& name, str const& kind, bool found)>;

// Each object an entry of a card lists, in the entry's order: a text list's records, a
// picture's one record (none when it has none), a part picture's parts.
void VisitSaveCardRecords(TCardViewElement* element, TSaveCardRecordVisitor const& visit) {
    // An entry that is none of the three kinds lists nothing, so it leaves no item in the save.
    if (auto* blue = dynamic_cast<TCardBlueElement*>(element)) {
        for (auto const& record : blue->GetRecords()) visit(record->mName, record->mKind, record->mFound);
    } else if (auto* green = dynamic_cast<TCardGreenElement*>(element)) {
        if (cdb_Element const* record = green->GetRecord())
            visit(record->mName, record->mKind, record->mFound);
    } else if (auto* red = dynamic_cast<TCardRedElement*>(element)) {
        for (auto const& part : red->GetParts()) visit(part->mName, part->mKind, part->mFound);
    }
}

char const* SaveCardFlag(bool on) {
    return on ? "true" : "false";
}

// The last child of that element name whose "name" is the given one; null when there is none.
TXmlNode* LastSaveChildNamed(TXmlNode* parent, char const* element, str const& name) {
    // The search runs on past a match, so of several children with the same name the last one is
    // used, for reading and for rewriting alike.
    TXmlNode* found = nullptr;
    for (TXmlNode* child : parent->GetChildNodes()) {
        if (child->GetName() == element && child->GetAttribute("name") == name) found = child;
    }
    return found;
}

// Tells whether a card's element says more than its absence would: it lists something, or one of
// its flags is "true". An element with done="false", open="false" and no children is dropped, and
// LoadCards treats the missing card as untouched.
bool SaveCardKept(TXmlNode* card) {
    return card->HasChildren() || card->GetAttribute("done") == "true" ||
           card->GetAttribute("open") == "true";
}

}  // namespace

// Brings the saved cards up to date in place instead of writing them anew: elements are looked up
// by name, created when missing and removed again when they turn out to say nothing. The scene
// element is shared with other parts of the save, such as the room's achievements, so it must not
// be cleared here.
void TSaveSystem::SaveCards() {
    TClueSystem* clues = mGui ? mGui->GetClueSystem() : nullptr;
    if (!clues) return;
    TXmlNode* chapterNode = GetChapterNode();
    chapterNode->SetAttribute("name", mOwner ? mOwner->GetElementName().c_str() : "");
    for (auto const& deck : clues->GetDecks()) {
        // The deck's name serves as the room's name: the card elements go into that room's scene
        // element.
        TXmlNode* scene = LastSaveChildNamed(chapterNode, "scene", deck->mName);
        if (!scene) {
            scene = chapterNode->CreateChild("scene");
            scene->SetAttribute("name", deck->mName.c_str());
        }
        scene->SetAttribute("activecard", deck->GetActiveCardName().c_str());
        for (auto const& card : deck->GetCards()) {
            TXmlNode* cardNode = GetCardNode(deck->mName, card->GetName(), scene);
            if (!cardNode) {
                cardNode = scene->CreateChild("card");
                cardNode->SetAttribute("name", card->GetName().c_str());
            }
            cardNode->SetAttribute("done", SaveCardFlag(card->IsDone()));
            // A card still turning face up counts as open.
            cardNode->SetAttribute("open", SaveCardFlag(card->IsOpen() || card->IsFlipping()));
            if (TCardView* view = card->GetCardView()) {
                for (auto const& element : view->GetElements()) {
                    // Read once for the entry and written to each new item of it: the records have
                    // no animation state of their own.
                    bool const animating = element->IsFoundAnimating();
                    VisitSaveCardRecords(element.get(), [&](str const& name, str const& kind, bool found) {
                        // For an item already in the save only the picked flag is rewritten. Its
                        // type stays as first written, and CorrectSceneCardsBeforeSendingToGui
                        // sorts names by that type.
                        if (TXmlNode* item = LastSaveChildNamed(cardNode, "item", name)) {
                            item->SetAttribute("picked", SaveCardFlag(found));
                            return;
                        }
                        TXmlNode* item = cardNode->CreateChild("item");
                        item->SetAttribute("name", name.c_str());
                        item->SetAttribute("picked", SaveCardFlag(found));
                        item->SetAttribute("type", kind.c_str());
                        item->SetAttribute("being_picked", SaveCardFlag(animating));
                    });
                }
            }
            // Decided only after the items are written, because one item is enough to keep the
            // card. The loop runs over the deck's cards, not over the scene's children, so
            // deleting a child here does not disturb it.
            if (!SaveCardKept(cardNode)) scene->DeleteChild(cardNode);
        }
        // The active card's name goes with the element: a room with no card worth keeping is saved
        // as if its deck had never been touched.
        if (!scene->HasChildren()) chapterNode->DeleteChild(scene);
    }
}

// Replaces what the level file says about cards and their objects with what the save says, in both
// directions: the red objects' name lists and the owner stored in each gray or green object.
// BuildRoom calls it before the room's lists go to the GUI; later the lists sent would still hold
// the file's version.
void TSaveSystem::CorrectSceneCardsBeforeSendingToGui(TScene* room) {
    if (!room) return;
    // With nothing saved for the chapter, or below for the room, the lists read from the level
    // file stay as they are.
    if (!GetChapterNode()->HasChildren()) return;
    TXmlNode* scene = GetSceneNode(room->GetName());
    if (!scene->HasChildren()) return;
    for (auto const& object : room->GetObjects()) {
        str const& kind = object->GetKind();
        if (kind == "red") {
            auto* red = dynamic_cast<TRedObject*>(object.get());
            if (!red) continue;
            // Cleared before the card is looked up, so a red object whose card is not in the saved
            // room ends with both lists empty. That agrees with SaveCards, which drops a card's
            // element only when it has no items.
            red->mGrayNames.clear();
            red->mGreenNames.clear();
            TXmlNode* card = GetCardNode(room->GetName(), red->GetName(), scene);
            if (!card) continue;
            for (TXmlNode* item : card->GetChildNodes()) {
                if (item->GetName() != "item") continue;
                // Any other type is passed over: a red object has only these two lists to fill
                // here.
                str const type = item->GetAttribute("type");
                if (type == "gray")
                    red->mGrayNames.push_back(item->GetAttribute("name"));
                else if (type == "green")
                    red->mGreenNames.push_back(item->GetAttribute("name"));
            }
        } else if (kind == "gray" || kind == "green") {
            // Stays empty when no saved card lists the object, and this clears an owner set from
            // the level file. With card A listing x and card B listing x and y, x belongs to A, y
            // to B, and z to none.
            str master;
            for (TXmlNode* card : scene->GetChildNodes()) {
                if (card->GetName() != "card") continue;
                str const cardName = card->GetAttribute("name");
                // An empty name means "no owner" below, so a card without a name cannot be one.
                if (cardName.empty()) continue;
                bool listed = false;
                for (TXmlNode* item : card->GetChildNodes()) {
                    if (item->GetName() == "item" && item->GetAttribute("name") == object->GetName()) {
                        listed = true;
                        break;
                    }
                }
                // The first card in the save's order wins; later cards listing the same object are
                // not looked at.
                if (listed) {
                    master = cardName;
                    break;
                }
            }
            if (auto* gray = dynamic_cast<TGrayObject*>(object.get()))
                gray->mCardOwner = master;
            else if (auto* green = dynamic_cast<TGreenObject*>(object.get()))
                green->mCardOwner = master;
        }
    }
}

// Puts the saved state back deck by deck: first each card's flags, then its found objects, and the
// active card last. The HUD must already hold the decks, and the rooms must exist, since a deck is
// matched to its room by name and the found objects are hidden in the rooms.
void TSaveSystem::LoadCards() {
    TClueSystem* clues = mGui ? mGui->GetClueSystem() : nullptr;
    if (!clues) return;
    THintSystem* hints = mGui->GetHintSystem();
    TShineSystem* shines = mGui->GetShineSystem();
    TXmlNode* chapterNode = GetChapterNode();
    // A name that belongs to no object of the chapter is passed over quietly.
    auto hide = [this](str const& name) {
        if (TObject* object = mOwner ? mOwner->GetObjectByName(name) : nullptr)
            object->HideAndDisableClickZone();
    };
    for (auto const& deck : clues->GetDecks()) {
        if (!GetScene(deck->mName) || !chapterNode->HasChildren()) continue;
        TXmlNode* scene = LastSaveChildNamed(chapterNode, "scene", deck->mName);
        if (!scene) continue;
        for (auto const& card : deck->GetCards()) {
            // The clean-up at the end of an earlier pass may have deleted the last child, and then
            // no further card can be found.
            if (!scene->HasChildren()) break;
            str const cardName = card->GetName();
            TXmlNode* cardNode = GetCardNode(deck->mName, cardName, scene);
            if (!cardNode) continue;
            bool const done = cardNode->GetAttribute("done") == "true";
            bool const open = cardNode->GetAttribute("open") == "true";
            // The card has been taken from the room: it lies face up, its object is hidden there,
            // and the shine and hint that pointed at it are switched off.
            if (open || done) {
                card->FlipNow();
                hide(cardName);
                if (shines) shines->EnableShine(cardName, false);
                if (hints) {
                    hints->EnableHint(cardName, false);
                    hints->SetCurrentCard(cardName, true);
                }
                if (shines) shines->SetCurrentCard(cardName, true);
            }
            if (done) {
                card->FlipNow();
                card->SetDone(true);
                card->BeginSetUnseenNow();
            }
            TCardView* view = card->GetCardView();
            // Does for one object what finding it in play leaves behind: the clue is marked in the
            // card, the object is gone from the room, and neither shine nor hint leads to it any
            // more. Without a view only the marking is left out.
            auto restore = [&](str const& object, bool silent) {
                if (view) view->FoundClue(object, silent);
                hide(object);
                if (shines) shines->RemoveShine(cardName, object);
                if (hints) hints->RemoveHint(cardName, object);
            };
            if (view) {
                // Each line is rendered once, after all of its objects are restored.
                view->HoldTextUpdates(true);
                // The names first: restoring may change the entries' lists.
                std::vector<str> listed;
                for (auto const& element : view->GetElements()) {
                    VisitSaveCardRecords(element.get(),
                                         [&](str const& name, str const&, bool) { listed.push_back(name); });
                }
                for (str const& object : listed) {
                    // A done card counts as complete whatever its items say, so all its objects
                    // are restored without looking at their picked flags.
                    if (done) {
                        restore(object, true);
                        continue;
                    }
                    // An object without an item marked picked stays unfound. The names come from
                    // the card's own entries, so a saved item the card no longer lists is ignored.
                    TXmlNode* picked = nullptr;
                    for (TXmlNode* item : cardNode->GetChildNodes()) {
                        if (item->GetName() == "item" && item->GetAttribute("name") == object &&
                            item->GetAttribute("picked") == "true")
                            picked = item;
                    }
                    if (picked) restore(object, picked->GetAttribute("being_picked").empty());
                }
                // Must pair with the call above on every path; nothing between the two leaves the
                // block early.
                view->HoldTextUpdates(false);
            }
            if (!SaveCardKept(cardNode)) scene->DeleteChild(cardNode);
        }
        // Without a card left there is no active card to restore either, and the deck keeps the
        // one it has.
        if (!scene->HasChildren()) {
            chapterNode->DeleteChild(scene);
            continue;
        }
        str const active = scene->GetAttribute("activecard");
        if (active.empty())
            deck->SetActiveFreeCard();
        else
            deck->SetActiveCard(active, false);
        // Asked back from the deck, because with no saved name the deck has chosen the card
        // itself. The loop above made each open card current in turn, so hints and shines need
        // this last call to end on the active one.
        str const now = deck->GetActiveCardName();
        if (hints) hints->SetCurrentCard(now, true);
        if (shines) shines->SetCurrentCard(now, true);
    }
}
