// Clue-card tests: card records made from short descriptions, and the headless engine with a
// display, the chapter group's pictures (the card set of tools/content/make-cards.py) and a
// window that writes down what the cards post.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/resourcemanager.h"
#include "clues/cdb_carddeck.h"
#include "core/platform/platform.h"
#include "core/platform/platformservices.h"
#include "ho/support/gamedriver.h"
#include "ho/support/postsink.h"

// One listed object: name, group text, list text, kind ("gray" when empty), silhouette, part
// group and part picture.
struct TClueObject {
    std::string name;
    std::string group;
    std::string text;
    std::string kind;
    std::string silhouette;
    std::string partGroup;
    std::string part;
};

inline std::unique_ptr<cdb_Card> ClueCard(std::string const& name, int type, bool open,
                                          std::vector<TClueObject> const& objects) {
    auto card = std::make_unique<cdb_Card>();
    card->mName = name.c_str();
    card->mType = type;
    card->mOpen = open;
    for (TClueObject const& object : objects) {
        auto element = std::make_unique<cdb_Element>();
        element->mName = object.name.c_str();
        element->mGroup = object.group.c_str();
        element->mListName = object.text.c_str();
        element->mKind = object.kind.empty() ? "gray" : object.kind.c_str();
        element->mSilhouette = object.silhouette.c_str();
        element->mPartNumber = object.partGroup.c_str();
        element->mPart = object.part.c_str();
        card->mElements.push_back(std::move(element));
    }
    return card;
}

// Text objects "<prefix>1" .. "<prefix>n", each its own line ("Object 1" ...).
inline std::vector<TClueObject> ClueTextObjects(int count, std::string const& prefix = "obj") {
    std::vector<TClueObject> objects;
    for (int i = 1; i <= count; ++i)
        objects.push_back({prefix + std::to_string(i), "", "Object " + std::to_string(i), "", "", "", ""});
    return objects;
}

inline cdb_CardDeck* ClueDeck(std::string const& room, std::vector<std::unique_ptr<cdb_Card>> cards) {
    auto* deck = new cdb_CardDeck;
    deck->mName = room.c_str();
    for (auto& card : cards) deck->mCards.push_back(std::move(card));
    return deck;
}

// The engine with a 1024 x 768 display, the chapter group's pictures loaded, the platform's
// random numbers seeded, and a sink for what is posted.
inline void RunWithCardPictures(TGameDriver& game,
                                std::function<void(TGameDriver&, TPostSink&)> const& body) {
    game.RunEngine([&](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        g.Platform()->GetData()->mRandom.Seed(5489u);
        ResGroup* group = TResourceManager::GetInstance()->GetResGroup("ch1");
        ASSERT_NE(nullptr, group);
        for (auto const& [name, file] : group->mResources)
            if (file.find(".png") != str::npos)
                group->mAssets.AddAsset(file, boost::shared_ptr<TAsset>(), false);
        group->mLoaded = true;
        {
            TPostSink sink;
            body(g, sink);
            sink.Collect();
        }
        TResourceManager::Shutdown();
    });
}
