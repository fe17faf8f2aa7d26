// A hand-built room for the hint and shine tests: a HUD whose card "card1" lists obj1..obj3
// (room "hall"), a chapter with the room "hall" and its zoom window "drawer" at (300, 200),
// opened from a zone at (90, 90)-(140, 140); and a hint and a shine system asking that HUD and
// reading that chapter's rooms.
#pragma once

#include <memory>
#include <vector>

#include "clues/cluesystem.h"
#include "core/texture/texture.h"
#include "hints/hintsystem.h"
#include "hints/shinesystem.h"
#include "ho/support/cluetestsupport.h"
#include "hud/gui.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/scene.h"
#include "scene/zoom.h"

inline THintItem* HintPoint(char const* name, bool enabled, TVec2 point, char const* zoom = "") {
    auto* item = new THintItem;
    item->SetMainParams(enabled, name, "");
    item->SetPointStrategy(point);
    item->SetZoom(zoom);
    return item;
}

inline TShineItem* ShinePoint(char const* name, bool enabled, TVec2 point, char const* zoom = "") {
    auto* item = new TShineItem;
    item->SetMainParams(enabled, name);
    item->SetPointStrategy(point);
    item->SetZoom(zoom);
    return item;
}

struct THintRoom {
    THintRoom() {
        gui.SetPart(TGui::kClueSystemPart, std::make_unique<TClueSystem>());
        gui.AddClueList(ClueDeck("hall", [] {
            std::vector<std::unique_ptr<cdb_Card>> cards;
            cards.push_back(ClueCard("card1", 0, true, ClueTextObjects(3)));
            return cards;
        }()));
        hints.mClueList = &gui;
        shines.mClueList = &gui;
        auto room = std::make_unique<TScene>(nullptr);
        room->SetName("hall");
        zone = new TClickZone(true, "drawer_zone", "rect", boost::shared_ptr<TSprite>(),
                              TRect(90, 90, 140, 140));
        room->AddClickZone(zone);
        drawer = new TZoom("drawer", TTexture::Create(200, 100, true), TVec2(300, 200));
        drawer->SetClickZone(zone);
        room->AddZoomWindow(drawer);
        chapterNow.AddScene(std::move(room));
        chapterNow.SetScene("hall");
        hints.mRoomView = &chapterNow;
        shines.mRoomView = &chapterNow;
    }

    // A level "hall" with the card's group (its listed targets given) and the room's targets.
    THintCards* AddLevel(std::vector<THintItem*> const& cardItems, std::vector<THintItem*> const& roomItems) {
        auto* level = new THintLevels("hall");
        auto* card = new THintCards("card1", false);
        for (THintItem* item : cardItems) card->AddHintItem(item);
        level->AddHintCard(card);
        for (THintItem* item : roomItems) level->AddHintItem(item);
        hints.AddHintLevel(level);
        hints.SetCurrentLevel("hall");
        return card;
    }
    // The same for shines, in a room of the given name.
    TShineCards* AddShineLevel(std::vector<TShineItem*> const& cardItems,
                               std::vector<TShineItem*> const& roomItems, char const* name = "hall") {
        auto* level = new TShineLevels(name);
        auto* card = new TShineCards("card1", false);
        for (TShineItem* item : cardItems) card->AddShineItem(item);
        level->AddShineCard(card);
        for (TShineItem* item : roomItems) level->AddShineItem(item);
        shines.AddShineLevel(level);
        shines.SetCurrentLevel(name);
        return card;
    }

    TGui gui;
    THintSystem hints;
    TShineSystem shines;
    chapter chapterNow{nullptr};
    TClickZone* zone = nullptr;
    TZoom* drawer = nullptr;
};
