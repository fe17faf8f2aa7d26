// What a room hands the HUD at chapter start: its clue-card deck, its hint tree, its shine
// tree and its inventory items.
#include <functional>
#include <map>

#include "clues/cdb_carddeck.h"
#include "hints/hintcards.h"
#include "hints/hintlevels.h"
#include "hints/shinecards.h"
#include "hints/shinelevels.h"
#include "scene/clickzone.h"
#include "scene/grayobject.h"
#include "scene/greenobject.h"
#include "scene/redobject.h"
#include "scene/scene.h"

namespace {

// The zoom window an object of a card lies in ("" outside any).
str SceneHudZoomName(TObject const& object) {
    // The kind text decides the cast, so it must agree with the object's real class. The name
    // stays empty unless SetZoomOffset was called.
    if (object.GetKind() == "red") return static_cast<TRedObject const&>(object).mZoomName;
    if (object.GetKind() == "gray") return static_cast<TGrayObject const&>(object).mZoomName;
    if (object.GetKind() == "green") return static_cast<TGreenObject const&>(object).mZoomName;
    return str();
}

// The card's objects: its gray ones, then its green ones, those of the wrong kind or missing
// skipped.
void ForEachCardObject(TScene const& scene, TRedObject const& red,
                       std::function<void(TObject&)> const& visit) {
    // Each name yields at most one object, the first of that kind and name. The walk follows the
    // order of the names, not that of the room's objects, so the card keeps its reading order.
    auto walk = [&](std::list<str> const& names, char const* kind) {
        for (str const& name : names) {
            for (auto const& object : scene.GetObjects()) {
                if (object->GetKind() != kind || object->GetName() != name) continue;
                visit(*object);
                break;
            }
        }
    };
    walk(red.mGrayNames, "gray");
    walk(red.mGreenNames, "green");
}

// The declared hint of the object (taken from the working list), else one made from its zone;
// null when neither exists.
THintItem* TakeOrMakeHint(std::list<std::unique_ptr<THintItem>>& working, TObject const& object) {
    for (auto it = working.begin(); it != working.end(); ++it) {
        if ((*it)->mName != object.GetName()) continue;
        // Released before the erase, which would otherwise delete the hint. The caller now owns
        // it, and a later object of the same name no longer finds it.
        THintItem* item = it->release();
        working.erase(it);
        return item;
    }
    TClickZone* zone = object.GetClickZone();
    if (!zone) return nullptr;
    THintItem* item = new THintItem();
    item->SetMainParams(true, object.GetName(), "");
    item->mPicName = zone->GetPicName();
    str const zoom = SceneHudZoomName(object);
    if (!zoom.empty()) item->SetZoom(zoom);
    // A rectangle zone has no sprite, so its hint points at the middle of the zone; a zone with a
    // sprite uses the picture's centre without an offset.
    if (!zone->GetSprite())
        item->SetPointStrategy(zone->GetPos(true));
    else
        item->SetPicStrategy(zone->GetSprite(), true, TVec2(0.0f, 0.0f));
    return item;
}

// Works like TakeOrMakeHint, but looks the name up in a map. The caller owns the result.
TShineItem* TakeOrMakeShine(std::map<str, std::unique_ptr<TShineItem>>& working, TObject const& object) {
    auto found = working.find(object.GetName());
    if (found != working.end()) {
        TShineItem* item = found->second.release();
        working.erase(found);
        return item;
    }
    TClickZone* zone = object.GetClickZone();
    if (!zone) return nullptr;
    TShineItem* item = new TShineItem();
    // A shine made here starts inactive, while a hint made from a zone starts active.
    item->SetMainParams(false, object.GetName());
    item->SetZoom(SceneHudZoomName(object));
    item->SetPointStrategy(zone->GetPos(true));
    return item;
}

std::unique_ptr<cdb_Element> MakeCardElement(TObject const& object) {
    auto element = std::make_unique<cdb_Element>();
    element->mName = object.GetName();
    element->mKind = object.GetKind();
    if (object.GetKind() == "gray") {
        auto const& gray = static_cast<TGrayObject const&>(object);
        element->mGroup = gray.mListGroup;
        element->mSilhouette = gray.mListSilhouette;
        element->mPartNumber = gray.mListPartNumber;
        element->mListName = gray.mListName;
        element->mPart = gray.mListPart;
    } else {
        // Whatever is not gray is cast to green. That holds because ForEachCardObject visits these
        // two kinds only.
        auto const& green = static_cast<TGreenObject const&>(object);
        element->mGroup = green.mListGroup;
        element->mSilhouette = green.mListSilhouette;
        element->mPartNumber = green.mListPartNumber;
        element->mListName = green.mListName;
        element->mPart = green.mListPart;
    }
    return element;
}

}  // namespace

std::unique_ptr<cdb_CardDeck> TScene::SendRedsToGui() const {
    auto deck = std::make_unique<cdb_CardDeck>();
    deck->mName = mName;
    // Cards come out in the order of the red objects in the room. A red object that lists nothing
    // still gets its card.
    for (auto const& object : mObjects) {
        if (object->GetKind() != "red") continue;
        auto const& red = static_cast<TRedObject const&>(*object);
        auto card = std::make_unique<cdb_Card>();
        card->mName = red.GetName();
        card->mType = red.mListType;
        ForEachCardObject(*this, red,
                          [&](TObject& listed) { card->mElements.push_back(MakeCardElement(listed)); });
        deck->mCards.push_back(std::move(card));
    }
    return deck;
}

std::unique_ptr<THintLevels> TScene::SendHintsToGui() {
    auto levels = std::make_unique<THintLevels>(mName);
    std::list<std::unique_ptr<THintItem>> working;
    // Empties the room's hint list: ownership moves to the working list, then to the cards or the
    // level. A second call would find only hints made from zones.
    working.splice(working.end(), mHintItems);
    for (auto const& object : mObjects) {
        if (object->GetKind() != "red") continue;
        auto const& red = static_cast<TRedObject const&>(*object);
        THintCards* card = new THintCards(red.GetName(), false);
        // The red object's own hint is taken before those of its listed objects. An object listed
        // on two cards gives its declared hint to the first and one made from its zone to the
        // second.
        if (THintItem* own = TakeOrMakeHint(working, red)) card->AddOwnHint(own);
        ForEachCardObject(*this, red, [&](TObject& listed) {
            if (THintItem* item = TakeOrMakeHint(working, listed)) card->AddHintItem(item);
        });
        levels->AddHintCard(card);
    }
    // What no card claimed goes to the level itself. With hints "key" and "lamp" and one card
    // listing "key", the key hint goes to the card and "lamp" lands here.
    for (auto& item : working) levels->AddHintItem(item.release());
    return levels;
}

std::unique_ptr<TShineLevels> TScene::SendShinesToGui() {
    auto levels = std::make_unique<TShineLevels>(mName);
    // By name; a later declaration of a name replaces (and frees) the earlier one.
    std::map<str, std::unique_ptr<TShineItem>> working;
    for (auto& item : mShineItems) working[item->mName] = std::move(item);
    // The moves left null pointers behind, so the list is emptied; as with the hints, a second
    // call finds no declared shines.
    mShineItems.clear();
    for (auto const& object : mObjects) {
        if (object->GetKind() != "red") continue;
        auto const& red = static_cast<TRedObject const&>(*object);
        TShineCards* card = new TShineCards(red.GetName(), false);
        if (TShineItem* own = TakeOrMakeShine(working, red)) card->AddOwnShine(own);
        ForEachCardObject(*this, red, [&](TObject& listed) {
            if (TShineItem* item = TakeOrMakeShine(working, listed)) card->AddShineItem(item);
        });
        levels->AddShineCard(card);
    }
    // The map is sorted, so unclaimed shines are added in name order, not in the order of the XML.
    for (auto& entry : working) levels->AddShineItem(entry.second.release());
    return levels;
}

// The caller owns the list but not the objects in it; the room still does, so the pointers last
// only as long as its objects.
std::unique_ptr<std::list<TGreenObject*>> TScene::SendGreeniesToGui() const {
    auto greens = std::make_unique<std::list<TGreenObject*>>();
    for (auto const& object : mObjects)
        if (object->GetKind() == "green") greens->push_back(static_cast<TGreenObject*>(object.get()));
    return greens;
}
