// The room reader over small documents: the scene's defaults and passes, pictures, the object
// lists and their order, the random picks of the clue cards (under several seeds of the
// platform's generator), zones, zoom windows and their order, triggers, hints, shines and
// saved info.
#include "scene/scenexmlreader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/platform/platformservices.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/xml/xmlnode.h"
#include "hints/hintitem.h"
#include "hints/shineitem.h"
#include "ho/support/gamedriver.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/globalstates.h"
#include "scene/grayobject.h"
#include "scene/greenobject.h"
#include "scene/pic.h"
#include "scene/redobject.h"
#include "scene/savedinfo.h"
#include "scene/scene.h"
#include "scene/scriptedobject.h"
#include "scene/scriptedobjectstate.h"
#include "scene/trigger.h"
#include "scene/zoom.h"

namespace {

// A room and a chapter filled from one document.
struct TReadRoom {
    // The body parses straight away, so a test that builds a TReadRoom finds the room already
    // filled. Both objects start from a null argument and the reader is handed their addresses,
    // which is why scene data is looked up in room and triggers in played.
    explicit TReadRoom(char const* xml) : room(nullptr), played(nullptr), reader(&room, &played) {
        // The parsed document dies with this constructor, so whatever a test inspects later has to
        // live in room, played or reader by then.
        TXmlNode document;
        document.ParseString(xml);
        // The result is kept instead of asserted, because one test reads a document without a
        // scene on purpose and expects false.
        found = reader.Parse(document);
    }
    // Looks an object up by name and as a type in one step: an object of another kind gives null
    // just as a null lookup does. A test that expects a non-null result therefore proves the name
    // and the class together.
    template <class T>
    T* Object(char const* name) const {
        return dynamic_cast<T*>(room.GetObjectByName(name));
    }
    // Joins the names in the room's own list order, each followed by a blank. The expected strings
    // thus end in a blank, as in "door ", and an empty room gives "".
    std::string ObjectOrder() const {
        std::string order;
        for (auto const& object : room.GetObjects()) order += std::string(object->GetName().c_str()) + " ";
        return order;
    }
    // The names come in the order the card holds them, which for random cards is the order of the
    // picks. The card must exist and be a red object, since the lookup result is used directly.
    std::string GrayNames(char const* card) const {
        std::string names;
        for (str const& name : Object<TRedObject>(card)->mGrayNames) names += std::string(name.c_str()) + " ";
        return names;
    }
    // Returns the first picture of that name, or null when the room has none. The room owns the
    // picture, so the pointer is good only as long as this TReadRoom lives.
    TPic const* Pic(char const* name) const {
        for (auto const& pic : room.GetPics())
            if (pic->GetName() == name) return pic.get();
        return nullptr;
    }

    // Members are built in the order declared and destroyed in reverse. Keeping room and played
    // above reader means that the reader gets pointers to finished objects and is gone before they
    // are.
    TScene room;
    chapter played;
    TSceneXmlreader reader;
    // Starts false and is overwritten by the constructor body with what Parse returned.
    bool found = false;
};

// Turns the engine's string into a std::string, so EXPECT_EQ compares characters against a literal
// and prints both texts when they differ.
std::string Str(str const& s) {
    return s.c_str();
}

// Rooms, zoom windows and the string table need the engine.
void InEngine(std::function<void()> const& body) {
    // The driver lives for one call, so each test gets its own. A fatal ASSERT inside the body
    // returns from the lambda alone; code placed after InEngine in a test would still run.
    TGameDriver game;
    game.RunEngine([&](TGameDriver&) { body(); });
}

}  // namespace

// Covers what a room holds when the scene element says nothing, what it takes from the attributes,
// and what is left when the document has no scene element at all.
TEST(SceneXmlreader, SceneDefaultsAndMissingScene) {
    InEngine([] {
        // The scene wanted is the first one, even behind a foreign element. The later one is named
        // "second", so the empty name expected below shows that it neither replaces nor completes
        // the first.
        TReadRoom bare("<other name=\"x\"/><scene/><scene name=\"second\"/>");
        EXPECT_TRUE(bare.found);
        EXPECT_EQ("", Str(bare.room.GetName()));
        EXPECT_EQ("Nowhere", Str(bare.room.GetText()));
        EXPECT_EQ("Room_Button_Dummy", Str(bare.room.GetIcon()));

        TReadRoom named(
            "<scene name=\"hall\" text=\"no_such_label\" icon=\"hall_icon\" background=\"no_texture\"/>");
        EXPECT_EQ("hall", Str(named.room.GetName()));
        // The text attribute is a string-table label. A label the table does not have comes back
        // as "#_" plus the label, so the prefix shows in many tests here that a value went through
        // the table; icon and background are taken as written.
        EXPECT_EQ("#_no_such_label", Str(named.room.GetText()));
        EXPECT_EQ("hall_icon", Str(named.room.GetIcon()));
        EXPECT_EQ("no_texture", Str(named.room.GetBackground()));
        // The backdrop is expected to be there even under this made-up texture name.
        ASSERT_TRUE(named.room.GetBackdrop());

        TReadRoom none("<room name=\"x\"/>");
        // Without a scene element Parse reports false, and the room keeps the empty name it was
        // built with.
        EXPECT_FALSE(none.found);
        EXPECT_EQ("", Str(none.room.GetName()));
    });
}

TEST(SceneXmlreader, PicturesAreReadBeforeObjectsWithTheirAttributes) {
    InEngine([] {
        // The objects stand before the pictures in this document, and the pictures differ in which
        // attributes they leave out, leave empty or set to "0", so that defaults and explicit
        // values can be told apart.
        TReadRoom read(
            "<scene><objects><scripted_objects><scripted_object name=\"door\"/></scripted_objects></objects>"
            "<pics>"
            "<pic name=\"plain\"/>"
            "<pic name=\"placed\" texture=\"t\" layer=\"3\" x=\"10.5\" y=\"20\" visible=\"false\" alpha=\"\" "
            "centerx=\"4\" "
            "centery=\"5\"/>"
            "<pic name=\"hidden\" visible=\"0\" alpha=\"0\" usecenter=\"0\"/>"
            "<pic name=\"moving\" ani=\"1\" x=\"7\" usecenter=\"1\" centerx=\"9\" alpha=\"0.5\"/>"
            "<other name=\"skipped\"/>"
            "</pics></scene>");
        // Five children stand under "pics" but four pictures result, because the element named
        // "other" is passed over.
        EXPECT_EQ(4u, read.room.GetPics().size());
        // Pictures are kept in a list of their own and do not show up among the room's objects.
        EXPECT_EQ("door ", read.ObjectOrder());

        TPic const* plain = read.Pic("plain");
        ASSERT_TRUE(plain);
        EXPECT_FALSE(plain->IsAnimated());
        TDrawSpec const& plainSpec = plain->GetSpriteRef()->mDrawSpec;
        // The flag is masked out before comparing, so other bits in mFlags do not matter. With no
        // usecenter attribute a still picture has the flag set.
        EXPECT_EQ(TDrawSpec::kUseCenter, plainSpec.mFlags & TDrawSpec::kUseCenter);
        EXPECT_FLOAT_EQ(1.0f, plainSpec.mAlpha);

        TPic const* placed = read.Pic("placed");
        TDrawSpec const& spec = placed->GetSpriteRef()->mDrawSpec;
        EXPECT_TRUE(placed->GetSpriteRef()->mVisible);  // only "0" hides
        EXPECT_FLOAT_EQ(1.0f, spec.mAlpha);             // empty alpha
        // The third row of the matrix is the translation, so it holds the picture's position. The
        // fraction of 10.5 survives here, unlike the positions of zoom windows, hints and shines,
        // which are cut to whole numbers.
        EXPECT_FLOAT_EQ(10.5f, spec.mMatrix[2].x);
        EXPECT_FLOAT_EQ(20.0f, spec.mMatrix[2].y);
        EXPECT_FLOAT_EQ(4.0f, spec.mCenter.x);
        EXPECT_FLOAT_EQ(5.0f, spec.mCenter.y);
        EXPECT_EQ(3, placed->GetSpriteRef()->mLayer);
        EXPECT_EQ("t", Str(placed->GetTextureName()));

        TPic const* hidden = read.Pic("hidden");
        EXPECT_FALSE(hidden->GetSpriteRef()->mVisible);
        EXPECT_FLOAT_EQ(0.0f, hidden->GetSpriteRef()->mDrawSpec.mAlpha);
        // An explicit usecenter="0" clears the flag that is otherwise set by default. The alpha of
        // "0" above is likewise a real value and not taken for a missing one, which would give 1.
        EXPECT_EQ(0u, hidden->GetSpriteRef()->mDrawSpec.mFlags & TDrawSpec::kUseCenter);

        TPic const* moving = read.Pic("moving");
        EXPECT_TRUE(moving->IsAnimated());
        TDrawSpec const& movingSpec = moving->GetSpriteRef()->mDrawSpec;
        // For an animated picture the centre attributes have no effect: usecenter="1" and
        // centerx="9" are given, yet the flag is clear and the centre stays 0. Its position and
        // alpha are still applied.
        EXPECT_EQ(0u, movingSpec.mFlags & TDrawSpec::kUseCenter);
        EXPECT_FLOAT_EQ(0.0f, movingSpec.mCenter.x);
        EXPECT_FLOAT_EQ(7.0f, movingSpec.mMatrix[2].x);
        EXPECT_FLOAT_EQ(0.5f, movingSpec.mAlpha);
    });
}

TEST(SceneXmlreader, ObjectOrderAndAttributes) {
    InEngine([] {
        // The kinds are written in the order scripted, green, red, gray, the reverse of the order
        // in which the room should end up holding them, so a reader that followed the document
        // would be noticed.
        TReadRoom read(
            "<scene><objects>"
            "<scripted_objects><scripted_object name=\"s1\"/></scripted_objects>"
            "<green_objects><green_object name=\"key\" inv_name=\"inv_key\" silouette=\"sil\" "
            "inv_texture=\"it\""
            " list_name=\"lbl\" hintx=\"3.5\" hinty=\"4\"/>"
            "<green_object name=\"coin\" inv_name=\"inv_coin\" inv_text=\"coin_label\" "
            "hintx=\"1\"/></green_objects>"
            "<red_objects><red_object name=\"card1\" list_type=\"1\" hintx=\"1\" hinty=\"2\">"
            "<gray_object name=\"inner\" list_sil=\"x\"/><green_object name=\"ring\" inv_name=\"inv_ring\"/>"
            "</red_object></red_objects>"
            "<gray_objects><gray_object name=\"g1\" list_name=\"\" list_sil=\"s\" list_part=\"p\" "
            "list_part_N=\"2\""
            " list_group=\"\" hintx=\"5\" hinty=\"6\"/></gray_objects>"
            "</objects></scene>");
        // Gray objects come first, then red, green and scripted ones, whatever the order in the
        // document. Objects declared inside a card precede the card itself: "inner" and "ring" are
        // added, then "card1". Within one kind the document's order holds, as "key" before "coin"
        // shows.
        EXPECT_EQ("g1 inner ring card1 key coin s1 ", read.ObjectOrder());

        TGreenObject* key = read.Object<TGreenObject>("key");
        ASSERT_TRUE(key);
        // Without an inv_text the name from inv_name is used as it stands, with no table lookup
        // and so no "#_". The coin, which does have an inv_text, gets the looked-up label instead.
        EXPECT_EQ("inv_key", Str(key->mInventoryText));  // empty inv_text
        EXPECT_EQ("#_lbl", Str(key->mListName));
        EXPECT_EQ("sil", Str(key->mSilhouetteTexture));
        EXPECT_EQ("it", Str(key->mInventoryTexture));
        // A hint position counts as given only when both hintx and hinty are there. The key has
        // both; the coin has hintx alone and is treated as having none.
        EXPECT_TRUE(key->mHintPosGiven);
        EXPECT_FLOAT_EQ(3.5f, key->mHintPos.x);
        // A green object outside any card has no owner, in contrast to "ring", which is declared
        // inside card1.
        EXPECT_EQ("", Str(key->mCardOwner));
        TGreenObject* coin = read.Object<TGreenObject>("coin");
        EXPECT_EQ("#_coin_label", Str(coin->mInventoryText));
        EXPECT_FALSE(coin->mHintPosGiven);  // "hinty" missing

        TGrayObject* g1 = read.Object<TGrayObject>("g1");
        EXPECT_EQ("s", Str(g1->mListSilhouette));
        EXPECT_EQ("p", Str(g1->mListPart));
        EXPECT_EQ("2", Str(g1->mListPartNumber));
        EXPECT_TRUE(g1->mHintPosGiven);
        EXPECT_EQ("", Str(g1->mCardOwner));  // no random picks asked

        TRedObject* card = read.Object<TRedObject>("card1");
        EXPECT_EQ(1, card->mListType);
        EXPECT_TRUE(card->mHintPosGiven);
        // The card keeps the names of its inner objects, sorted by kind, and each inner object
        // names the card in turn. Both directions of the link are compared here and below.
        EXPECT_EQ("inner ", read.GrayNames("card1"));
        ASSERT_EQ(1u, card->mGreenNames.size());
        EXPECT_EQ("ring", Str(card->mGreenNames.front()));
        EXPECT_EQ("card1", Str(read.Object<TGrayObject>("inner")->mCardOwner));
        EXPECT_EQ("card1", Str(read.Object<TGreenObject>("ring")->mCardOwner));
        // Declared inside a card: never in the pool.
        EXPECT_EQ(1u, read.reader.GetPool().size());
    });
}

TEST(SceneXmlreader, ScriptedObjectStates) {
    InEngine([] {
        TReadRoom read(
            "<scene><objects><scripted_objects><scripted_object name=\"door\">"
            "<states first=\"closed\">"
            "<state name=\"closed\"><onMouseClick>a()</onMouseClick><onUseObject>b()</onUseObject>"
            "<onUseObject>c()</onUseObject></state>"
            "<state><onMouseClick>skipped()</onMouseClick></state>"
            "<state name=\"open\"><onStateEnter>x = 1 &lt; 2</onStateEnter></state>"
            "</states>"
            "<states first=\"ignored\"><state name=\"third\"/></states>"
            "</scripted_object><scripted_object name=\"bare\"/></scripted_objects></objects></scene>");
        TScriptedObject* door = read.Object<TScriptedObject>("door");
        ASSERT_TRUE(door);
        // Three states stand in the first "states" element and one in the second. The state
        // without a name is dropped and the second element is ignored, which leaves "closed" and
        // "open".
        EXPECT_EQ(2u, door->GetStateCount());
        // An object without any states is still created.
        EXPECT_TRUE(read.Object<TScriptedObject>("bare"));
        door->SetState("closed", false);
        TScriptedObjectState* closed = door->GetCurState();
        ASSERT_TRUE(closed);
        EXPECT_EQ("a()", Str(closed->GetScript(TScriptedObjectState::kOnMouseClick)));
        // When a handler is given twice in one state the later text replaces the earlier one, so
        // b() is gone. A handler that is not given reads as an empty script, as the next line
        // shows.
        EXPECT_EQ("c()", Str(closed->GetScript(TScriptedObjectState::kOnUseObject)));
        EXPECT_EQ("", Str(closed->GetScript(TScriptedObjectState::kOnStateEnter)));
        door->SetState("open", false);
        // The entity is decoded on the way in: the document says "&lt;" and the script holds a
        // plain "<".
        EXPECT_EQ("x = 1 < 2", Str(door->GetCurState()->GetScript(TScriptedObjectState::kOnStateEnter)));
    });
}

namespace {

// Pool entries: "a" and "b" text-listed, "g1", "g2" of group "grp" (text and silhouette),
// "p1", "p2" of part number "7".
char const* const kPickPool =
    "<gray_objects>"
    "<gray_object name=\"g1\" list_name=\"G1\" list_group=\"grp\" list_sil=\"s\"/>"
    "<gray_object name=\"a\" list_name=\"A\"/>"
    "<gray_object name=\"g2\" list_name=\"G2\" list_group=\"grp\" list_sil=\"s\"/>"
    "<gray_object name=\"p1\" list_part=\"x\" list_part_N=\"7\"/>"
    "<gray_object name=\"b\" list_name=\"B\"/>"
    "<gray_object name=\"p2\" list_part=\"y\" list_part_N=\"7\"/>"
    "</gray_objects>";

// The seeds each pick case is read under: the draws differ, the rules hold for all.
constexpr unsigned kPickSeeds = 12;

// The room of the pool and the red objects, read with the platform's generator seeded.
struct TPickRoom : TReadRoom {
    // The seeding happens while the base's argument is evaluated, which is before the base
    // constructor runs. SeededXml is static because no object exists yet at that point, and its
    // temporary string lives until the base constructor has returned, so the pointer stays good
    // while the room is read.
    TPickRoom(char const* redObjects, unsigned seed) : TReadRoom(SeededXml(redObjects, seed).c_str()) {}
    // Seeds the generator before the room is read: the base reads it in its constructor.
    static std::string SeededXml(char const* redObjects, unsigned seed) {
        // The generator belongs to the platform and is shared, so its state carries over from one
        // room to the next. Seeding it for each room makes a room's picks depend on its own seed
        // and not on the rooms read before.
        TPlatform::GetInstance()->GetData()->mRandom.Seed(seed);
        return std::string("<scene><objects>") + kPickPool + "<red_objects>" + redObjects +
               "</red_objects></objects></scene>";
    }
    // The card's gray names, sorted: which of them a draw landed on first is the generator's.
    std::string SortedGrayNames(char const* card) const {
        // Works on a copy, so the card's own order stays untouched for GrayNames and
        // TakenTogether. The joined form is the same as theirs: each name followed by a blank.
        std::vector<std::string> names;
        for (str const& name : Object<TRedObject>(card)->mGrayNames) names.push_back(name.c_str());
        std::sort(names.begin(), names.end());
        std::string joined;
        for (std::string const& name : names) joined += name + " ";
        return joined;
    }
    // True when both names are on the card next to each other (a group or composite is
    // taken whole, in one pick), or neither is on it.
    bool TakenTogether(char const* card, char const* first, char const* second) const {
        // In the pool the members of "grp" and of part "7" are separated by other entries: g1, a,
        // g2, p1, b, p2. Finding two of them side by side on the card therefore points to one pick
        // and not to pool order.
        std::vector<std::string> names;
        for (str const& name : Object<TRedObject>(card)->mGrayNames) names.push_back(name.c_str());
        auto const one = std::find(names.begin(), names.end(), first);
        auto const other = std::find(names.begin(), names.end(), second);
        // If either name is missing, the two iterators are equal only when both are the end.
        // Neither on the card gives true; one without the other gives false.
        if (one == names.end() || other == names.end()) return one == other;
        // Either order will do. For a card holding g2, g1, a the positions are 1 and 0, a distance
        // of 1, so the result is true; for g1, a, g2 the distance is 2 and the result false.
        return std::abs(static_cast<int>(one - other)) == 1;
    }
};

struct TPickCase {
    // Shown in the trace together with the seed, so a failure tells which rule broke and under
    // which draws.
    char const* name;
    char const* objects;   // the inside of "red_objects"; the card is "c"
    char const* expected;  // its gray names, sorted
};

}  // namespace

TEST(SceneXmlreader, RandomPicksOfCardsKeepTheirRules) {
    InEngine([] {
        // Each expected list has to hold under every seed, so the counts are chosen to leave the
        // generator no say in the set. In the first grouped case four draws exceed the three picks
        // a text card can make: a, b and the pair g1 with g2. The parts p1 and p2 have no
        // list_name and stay off text cards.
        TPickCase const cases[] = {
            {"no count picks none", "<red_object name=\"c\"/>", ""},
            {"list type 3 picks none", "<red_object name=\"c\" random_gray_objects=\"5\" list_type=\"3\"/>",
             ""},
            // Text card: one group at most; then only ungrouped entries qualify.
            {"default groups takes one group", "<red_object name=\"c\" random_gray_objects=\"4\"/>",
             "a b g1 g2 "},
            {"zero groups skips grouped",
             "<red_object name=\"c\" random_gray_objects=\"4\" allowed_groups=\"0\"/>", "a b "},
            // Silhouette card with no groups allowed: the first grouped draw is dropped, the next
            // taken with its group.
            {"silhouette drop then take",
             "<red_object name=\"c\" random_gray_objects=\"2\" list_type=\"1\" allowed_groups=\"0\"/>",
             "g1 g2 "},
            {"silhouette one draw dropped",
             "<red_object name=\"c\" random_gray_objects=\"1\" list_type=\"1\" allowed_groups=\"0\"/>", ""},
            {"parts card takes the composite",
             "<red_object name=\"c\" random_gray_objects=\"1\" list_type=\"2\"/>", "p1 p2 "},
        };
        for (TPickCase const& pick : cases) {
            // Seven cases under twelve seeds make 84 rooms. Seeds start at 1 and are fixed, so a
            // failing combination can be repeated exactly.
            for (unsigned seed = 1; seed <= kPickSeeds; ++seed) {
                SCOPED_TRACE(testing::Message() << pick.name << ", seed " << seed);
                TPickRoom read(pick.objects, seed);
                // In the silhouette case with two draws, just g1 and g2 have silhouettes. Both end
                // up on the card although the first draw was dropped, so a dropped draw must leave
                // its entry available for the next one.
                EXPECT_EQ(pick.expected, read.SortedGrayNames("c"));
                // Holds trivially for a card that has neither name, so the same two lines serve
                // every case, including those that expect an empty card.
                EXPECT_TRUE(read.TakenTogether("c", "g1", "g2"));
                EXPECT_TRUE(read.TakenTogether("c", "p1", "p2"));
                for (str const& name : read.Object<TRedObject>("c")->mGrayNames) {
                    // Whatever was picked must name the card as its owner, just like an object
                    // declared inside the card.
                    EXPECT_EQ("c", Str(read.Object<TGrayObject>(name.c_str())->mCardOwner));
                }
            }
        }
    });
}

TEST(SceneXmlreader, TwoCardsNeverShareAndTheSeedDecidesThePicks) {
    InEngine([] {
        // Card c stands first and takes a single pick. Card d asks for nine, more than the pool
        // can give, so it has to take everything suitable that c left and stop there without
        // failing.
        char const* const cards =
            "<red_object name=\"c\" random_gray_objects=\"1\"/>"
            "<red_object name=\"d\" random_gray_objects=\"9\"/>";
        // Collects the distinct first picks over all seeds; the last expectation of the test needs
        // more than one.
        std::set<std::string> firstCardPicks;
        for (unsigned seed = 1; seed <= kPickSeeds; ++seed) {
            SCOPED_TRACE(testing::Message() << "seed " << seed);
            TPickRoom read(cards, seed);
            // One pick: the whole group or one ungrouped entry; the other card takes the rest.
            std::string const first = read.SortedGrayNames("c");
            // The entries a text card can take are a, b and the pair g1 with g2. If c has "a ", d
            // must have "b g1 g2 "; if c has the pair, "a b " is left. The last arm stands for c
            // having "b ", which the next line confirms.
            std::string const rest = first == "g1 g2 " ? "a b " : first == "a " ? "b g1 g2 " : "a g1 g2 ";
            EXPECT_TRUE(first == "g1 g2 " || first == "a " || first == "b ") << first;
            EXPECT_EQ(rest, read.SortedGrayNames("d"));
            EXPECT_TRUE(read.TakenTogether("d", "g1", "g2"));
            firstCardPicks.insert(first);

            // The same seed draws the same picks, in the same order.
            TPickRoom again(cards, seed);
            // GrayNames keeps the order of the picks, which SortedGrayNames would hide, so this
            // also compares the sequence of the draws.
            EXPECT_EQ(read.GrayNames("c"), again.GrayNames("c"));
            EXPECT_EQ(read.GrayNames("d"), again.GrayNames("d"));
        }
        // The draws come from the generator: the seeds do not all pick alike.
        EXPECT_LT(1u, firstCardPicks.size());
    });
}

TEST(SceneXmlreader, GroupMembersAreThoseStillInThePool) {
    InEngine([] {
        // A group's members are the entries still in the pool, in pool order.
        TScene room(nullptr);
        // A null chapter is enough for this document, which has no triggers to store.
        TSceneXmlreader reader(&room, nullptr);
        TXmlNode document;
        document.ParseString(
            "<scene><objects><gray_objects>"
            "<gray_object name=\"g1\" list_name=\"G\" list_group=\"grp\"/>"
            "<gray_object name=\"g2\" list_name=\"G\" list_group=\"grp\"/>"
            "<gray_object name=\"g3\" list_name=\"G\" list_group=\"grp\"/>"
            "</gray_objects></objects></scene>");
        reader.Parse(document);
        // No card is declared, so all three entries are still in the pool after parsing. The
        // assertion comes first because the lines below index into the pool.
        ASSERT_EQ(3u, reader.GetPool().size());
        EXPECT_EQ("#_grp", Str(reader.GetPool()[0]->mListGroup));  // a string-table label
        // Takes out the middle entry, g2. The members expected afterwards, g1 and then g3, show
        // that the gap closes and that the order is kept.
        reader.RemoveRandomHiddenObject(reader.GetPool()[1]);
        // The group is asked for by the looked-up label "#_grp" that the entries carry, not by the
        // "grp" written in the document.
        std::vector<TGrayObject*> members = reader.GetRHOGroupList(reader.GetPool()[0]->mListGroup);
        ASSERT_EQ(2u, members.size());
        EXPECT_EQ("g1", Str(members[0]->GetName()));
        EXPECT_EQ("g3", Str(members[1]->GetName()));
        // A part number that no entry has gives an empty list.
        EXPECT_TRUE(reader.GetRHOCompositeList("none").empty());
        // Type 1 is the silhouette list type. These entries have a list name but no list_sil, so
        // there is no candidate and null is returned.
        EXPECT_EQ(nullptr, reader.GetRandomHiddenObject(1, true));  // nothing with a silhouette
    });
}

TEST(SceneXmlreader, ClickZonesOfTheRoom) {
    InEngine([] {
        TReadRoom read(
            "<scene><pics><pic name=\"lamp\" texture=\"lamp_tex\"/></pics>"
            "<objects><scripted_objects><scripted_object name=\"door\"/></scripted_objects></objects>"
            "<zoomwindows><zoomwindow name=\"drawer\"><pics><pic name=\"inside\" texture=\"in_tex\"/></pics>"
            "</zoomwindow></zoomwindows>"
            "<clickzones>"
            "<clickzone obj_name=\"door\" type=\"rect\" x1=\"1\" y1=\"2\" x2=\"30\" y2=\"40\" "
            "active=\"false\" "
            "cursor=\"hand\""
            " cursortext=\"tip\"/>"
            "<clickzone obj_name=\"lamp\" type=\"alpha\" pic=\"lamp\" x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" "
            "active=\"0\"/>"
            "<clickzone obj_name=\"drawer\" type=\"alpha\" pic=\"inside\"/>"
            "<clickzone obj_name=\"nobody\" type=\"alpha\" pic=\"nowhere\"/>"
            "<clickzone obj_name=\"odd\" type=\"circle\" x1=\"5\" y1=\"5\" x2=\"9\" y2=\"9\"/>"
            "</clickzones></scene>");
        // Plain pointers into zones the room owns, in document order, so the indexes below follow
        // the order of the elements above.
        std::vector<TClickZone*> zones;
        for (auto const& zone : read.room.GetClickZones()) zones.push_back(zone.get());
        ASSERT_EQ(5u, zones.size());

        TClickZone* door = zones[0];
        EXPECT_FALSE(door->IsAlphaHit());
        // The coordinates are left, top, right and bottom, not a corner with a size.
        EXPECT_EQ(TRect(1, 2, 30, 40), door->GetRect());
        // The attribute says "false", yet the zone is active: here too only "0" switches off, as
        // the lamp shows.
        EXPECT_TRUE(door->IsActive());
        // A room zone without a pic attribute carries this lower-case name, while one whose
        // picture is not found carries "FlyingSausage", as the zone "nobody" shows. The comparison
        // minds the case, so the two spellings must stay distinct.
        EXPECT_EQ("flyingsausage", Str(door->GetTextureName()));
        EXPECT_TRUE(door->IsCursorChanger());
        EXPECT_EQ("hand", Str(door->GetCursorName()));
        EXPECT_EQ("#_tip", Str(door->GetCursorText()));
        // The obj_name attribute ties the zone to the object of that name, and the object then
        // hands out the very same zone.
        EXPECT_EQ(door, read.room.GetObjectByName("door")->GetClickZone());

        TClickZone* lamp = zones[1];
        EXPECT_TRUE(lamp->IsAlphaHit());
        // For an alpha zone the coordinates in the document are ignored: 1, 2, 3, 4 are given and
        // the rectangle stays empty. The picture decides what is hit.
        EXPECT_EQ(TRect(0, 0, 0, 0), lamp->GetRect());
        EXPECT_FALSE(lamp->IsActive());
        EXPECT_EQ("lamp_tex", Str(lamp->GetTextureName()));
        EXPECT_EQ("lamp", Str(lamp->GetPicName()));
        EXPECT_TRUE(lamp->GetSprite());
        EXPECT_FALSE(lamp->IsCursorChanger());

        TClickZone* drawer = zones[2];  // a picture of a zoom window; linked to the window
        // The room's own zones may use a picture that sits in a zoom window, so the windows and
        // their pictures have to be in place when these zones are read.
        EXPECT_EQ("in_tex", Str(drawer->GetTextureName()));
        EXPECT_TRUE(drawer->GetSprite());
        // The obj_name may also name a zoom window, in which case the window gets the link.
        EXPECT_EQ(drawer, read.room.GetZoomByName("drawer")->GetClickZone());

        TClickZone* nobody = zones[3];
        EXPECT_EQ("FlyingSausage", Str(nobody->GetTextureName()));
        EXPECT_FALSE(nobody->GetSprite());
        // With no picture found there is no sprite to test against, so a point is a miss and not
        // an error.
        EXPECT_FALSE(nobody->HitTest(TPoint(0, 0)));

        TClickZone* odd = zones[4];  // a pixel zone without a picture: never hit
        // An unknown type keeps its rectangle but is not treated as one. The point (6, 6) tried
        // next lies within 5 to 9 on both axes and is still no hit.
        EXPECT_EQ(TRect(5, 5, 9, 9), odd->GetRect());
        EXPECT_FALSE(odd->HitTest(TPoint(6, 6)));
    });
}

TEST(SceneXmlreader, ZoomWindowsTheirZonesAndOrder) {
    InEngine([] {
        // The three orders fit one rule: the windows of one "zoomwindows" element are appended in
        // document order, then the last of them moves to the front. A, B, C becomes C, A, B. In
        // the last case the first element gives B, A; appending C and D gives B, A, C, D, and
        // moving D gives D, B, A, C.
        struct {
            char const* windows;
            char const* order;
        } const orders[] = {
            {"<zoomwindow name=\"A\"/><zoomwindow name=\"B\"/>", "B A "},
            {"<zoomwindow name=\"A\"/><zoomwindow name=\"B\"/><zoomwindow name=\"C\"/>", "C A B "},
            {"<zoomwindow name=\"A\"/><zoomwindow name=\"B\"/></zoomwindows><zoomwindows><zoomwindow "
             "name=\"C\"/>"
             "<zoomwindow name=\"D\"/>",
             "D B A C "},
        };
        for (auto const& order : orders) {
            SCOPED_TRACE(order.order);
            // The last case closes and reopens "zoomwindows" inside its own text, so the wrapper
            // added here yields two such elements instead of one.
            std::string xml = std::string("<scene><zoomwindows>") + order.windows + "</zoomwindows></scene>";
            TReadRoom read(xml.c_str());
            std::string names;
            for (auto const& zoom : read.room.GetZoomWindows()) names += Str(zoom->GetZoomName()) + " ";
            EXPECT_EQ(order.order, names);
        }

        TReadRoom read(
            "<scene><objects><gray_objects><gray_object name=\"coin\"/></gray_objects></objects>"
            "<zoomwindows><zoomwindow name=\"drawer\" x=\"300.9\" y=\"200.2\" appear_x=\"10.5\" "
            "appear_y=\"20.25\">"
            "<clickzones><clickzone obj_name=\"coin\" type=\"alpha\" pic=\"coin_pic\"/>"
            "<clickzone obj_name=\"lid\" type=\"rect\" x1=\"1\" y1=\"1\" x2=\"5\" y2=\"5\"/></clickzones>"
            "<pics><pic name=\"coin_pic\" texture=\"coin_tex\"/></pics>"
            "</zoomwindow><zoomwindow name=\"half\" appear_x=\"3\"/></zoomwindows></scene>");
        TZoom* drawer = read.room.GetZoomByName("drawer");
        ASSERT_TRUE(drawer);
        // A window's position is cut to whole numbers, 300.9 to 300 and 200.2 to 200, while the
        // appear point below keeps its fractions.
        EXPECT_FLOAT_EQ(300.0f, drawer->GetPosition().x);
        EXPECT_FLOAT_EQ(200.0f, drawer->GetPosition().y);
        EXPECT_FLOAT_EQ(10.5f, drawer->GetAppearPoint().x);
        EXPECT_FLOAT_EQ(20.25f, drawer->GetAppearPoint().y);
        TZoom* half = read.room.GetZoomByName("half");
        // With appear_x alone the appear point is left at its default. A freshly built window
        // supplies the value to compare with, so the test does not depend on what that default is.
        TZoom untouched("u", boost::shared_ptr<TTexture>(), TVec2(0, 0));
        EXPECT_FLOAT_EQ(untouched.GetAppearPoint().x, half->GetAppearPoint().x);

        ASSERT_EQ(2u, drawer->GetClickZones().size());
        TClickZone* coinZone = drawer->GetClickZones().front().get();
        EXPECT_TRUE(coinZone->GetSprite());  // pictures are read before zones
        EXPECT_EQ("coin_tex", Str(coinZone->GetTextureName()));
        // The zone takes over the window's position as its offset, already cut to 300.
        EXPECT_FLOAT_EQ(300.0f, coinZone->GetOffset().x);
        // In a zoom window a zone without a pic attribute has an empty texture name, not the
        // placeholder that a room zone gets.
        EXPECT_EQ("", Str(drawer->GetClickZones().back()->GetTextureName()));
        TGrayObject* coin = read.Object<TGrayObject>("coin");
        // A zone inside a window can belong to an object declared in the room's lists. Besides the
        // link, the object learns that it lies in a window, which one, and at which offset.
        EXPECT_EQ(coinZone, coin->GetClickZone());
        EXPECT_TRUE(coin->mInZoom);
        EXPECT_EQ("drawer", Str(coin->mZoomName));
        EXPECT_FLOAT_EQ(300.0f, coin->mZoomOffset.x);
        // Zones of a window stay with the window and are not added to the room's own list.
        EXPECT_TRUE(read.room.GetClickZones().empty());
    });
}

TEST(SceneXmlreader, TriggersWithFlagsAndConditions) {
    InEngine([] {
        TReadRoom read(
            "<scene><triggers>"
            "<trigger name=\"t1\" persistent=\"1\" alter=\"1\" active=\"0\"><conditions type=\"AND\">"
            "<condition globalstate=\"a\" value=\"1\"/><condition globalstate=\"b\" "
            "value=\"2\"/></conditions>"
            "<script>first()</script><script>if x &lt; 1 then y() end</script></trigger>"
            "<trigger name=\"t2\" persistent=\"true\" alter=\"yes\" active=\"false\"><conditions/></trigger>"
            "<trigger name=\"t3\"><conditions type=\"and\"/></trigger>"
            "<trigger name=\"t4\"><conditions type=\"OR\"/><other/></trigger>"
            "</triggers></scene>");
        // Triggers are stored in the chapter's global states and not in the room, so they are
        // fetched through played, in document order.
        TGlobalStates* states = read.played.GetGlobalStates();
        ASSERT_EQ(4u, states->GetTriggerCount());
        TTrigger* t1 = states->GetTrigger(0);
        EXPECT_EQ("t1", Str(t1->GetName()));
        // Persistent and alter are switched on by "1" alone, and active is switched off by "0"
        // alone. That is why t2, with "true", "yes" and "false", ends up neither persistent nor
        // alternating but active.
        EXPECT_TRUE(t1->IsPersistent());
        EXPECT_TRUE(t1->IsAlter());
        EXPECT_FALSE(t1->IsActive());
        // The logic is AND for the exact text "AND" or when the type is missing, as in t2. The
        // lower-case "and" of t3 gives OR, as does "OR" itself in t4.
        EXPECT_EQ("AND", Str(t1->GetLogic()));
        EXPECT_EQ(2u, t1->GetConditions().size());
        // With several script elements the last one counts and first() is lost. Achievements work
        // the other way round and keep their first script.
        EXPECT_EQ("if x < 1 then y() end", Str(t1->GetScript()));
        TTrigger* t2 = states->GetTrigger(1);
        EXPECT_FALSE(t2->IsPersistent());
        EXPECT_FALSE(t2->IsAlter());
        EXPECT_TRUE(t2->IsActive());
        EXPECT_EQ("AND", Str(t2->GetLogic()));
        EXPECT_EQ("", Str(t2->GetScript()));
        EXPECT_EQ("OR", Str(states->GetTrigger(2)->GetLogic()));
        EXPECT_EQ("OR", Str(states->GetTrigger(3)->GetLogic()));
    });
}

TEST(SceneXmlreader, HintsShinesAndSavedInfo) {
    InEngine([] {
        // The three hints use the strategies "pic_center", "script" and "pic", so each way of
        // filling a hint item occurs once.
        TReadRoom read(
            "<scene><pics><pic name=\"candle_pic\"/></pics>"
            "<hints>"
            "<hint name=\"h1\" strategy=\"pic_center\" pic=\"candle_pic\" x=\"10.7\" y=\"20\" "
            "zoom=\"drawer\">look_label</hint>"
            "<hint name=\"h2\" strategy=\"script\" x=\"5\" y=\"6\" active=\"0\">say(1)</hint>"
            "<hint name=\"h3\" strategy=\"pic\" pic=\"missing\" type=\"arrow\"/>"
            "</hints>"
            "<shines><shine name=\"s1\" x=\"3.9\" y=\"4\" zoom=\"drawer\"/><shine name=\"s2\" "
            "active=\"0\"/></shines>"
            "<savedinfo><achievement name=\"old\"><script>a()</script></achievement></savedinfo>"
            "<savedinfo><achievement name=\"x\" "
            "priority=\"2\"><script>b()</script><script>c()</script></achievement>"
            "<achievement name=\"y\"/></savedinfo>"
            "</scene>");
        std::vector<THintItem*> hints;
        for (auto const& hint : read.room.GetHintItems()) hints.push_back(hint.get());
        ASSERT_EQ(3u, hints.size());
        EXPECT_TRUE(hints[0]->mPicStrategy);
        // Both picture strategies set mPicStrategy, but "pic_center" alone sets mUseCenter as
        // well, as the third hint confirms.
        EXPECT_TRUE(hints[0]->mUseCenter);
        EXPECT_TRUE(hints[0]->mPic);
        // Hint coordinates are cut to whole numbers, 10.7 to 10; the shine below goes from 3.9 to
        // 3 in the same way.
        EXPECT_FLOAT_EQ(10.0f, hints[0]->mPoint.x);
        // The element text is kept as it is written, without the "#_" that a table lookup would
        // have put in front.
        EXPECT_EQ("look_label", Str(hints[0]->mText));
        EXPECT_EQ("pic_center", Str(hints[0]->mStrategy));
        EXPECT_EQ("candle_pic", Str(hints[0]->mPicName));
        EXPECT_EQ("drawer", Str(hints[0]->mZoom));
        // The kind used when the hint has no type attribute.
        EXPECT_EQ("butterfly", Str(hints[0]->mKind));
        EXPECT_TRUE(hints[0]->mEnabled);
        EXPECT_FALSE(hints[1]->mPicStrategy);
        // Under the "script" strategy the element text goes into mScript and mText stays empty;
        // under the others it is the message.
        EXPECT_EQ("say(1)", Str(hints[1]->mScript));
        EXPECT_EQ("", Str(hints[1]->mText));
        EXPECT_FALSE(hints[1]->mEnabled);
        EXPECT_TRUE(hints[2]->mPicStrategy);
        EXPECT_FALSE(hints[2]->mUseCenter);
        // The named picture does not exist, so the pointer is null although mPicStrategy is set.
        // Code using a hint item cannot conclude from the strategy that there is a picture.
        EXPECT_FALSE(hints[2]->mPic);
        EXPECT_EQ("arrow", Str(hints[2]->mKind));

        ASSERT_EQ(2u, read.room.GetShineItems().size());
        TShineItem const& shine = *read.room.GetShineItems().front();
        EXPECT_FLOAT_EQ(3.0f, shine.GetPos().x);
        EXPECT_TRUE(shine.mEnabled);
        EXPECT_EQ("drawer", Str(shine.mZoom));
        EXPECT_FALSE(read.room.GetShineItems().back()->mEnabled);

        ASSERT_TRUE(read.room.GetSavedInfo());
        auto const& achievements = read.room.GetSavedInfo()->mAchievements;
        // A later "savedinfo" element replaces the earlier one as a whole: "old" is gone and the
        // two achievements of the second element remain.
        ASSERT_EQ(2u, achievements.size());
        EXPECT_EQ("x", Str(achievements.front()->mName));
        // The first script is kept here and c() is ignored.
        EXPECT_EQ("b()", Str(achievements.front()->mScript));
        EXPECT_EQ(2, achievements.front()->mPriority);
        EXPECT_EQ("", Str(achievements.back()->mScript));
    });
}

// A room file's scripts arrive as the author wrote them (the element text is otherwise read as
// words, which breaks "==", "~=", a "--" comment and quoted strings); other texts stay words.
TEST(SceneXmlreader, ScriptsOfARoomFileArriveAsWritten) {
    InEngine([] {
        // The process id in the name keeps test programs running at the same time out of each
        // other's directory.
        std::filesystem::path const dir =
            std::filesystem::temp_directory_path() / ("velmora-roomscripts-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the reader finds the complete file.
        std::ofstream(dir / "room.xml")
            << "<scene name=\"den\">\n"
               "<objects><scripted_objects><scripted_object name=\"lamp\"><states first=\"off\">"
               "<state name=\"off\"><onMouseClick>if n ~= 2 then say(\"a  b\") end</onMouseClick></state>"
               "</states></scripted_object></scripted_objects></objects>\n"
               "<triggers><trigger name=\"t\"><conditions/><script>\n"
               "  -- the door opens once\n"
               "  if GlobalStateIs('x', 'y') == true then s = 'a=b' end\n"
               "</script></trigger></triggers>\n"
               "<hints><hint name=\"h\" strategy=\"script\">v = 1 &lt;= 2</hint>"
               "<hint name=\"said\">a   message</hint></hints>\n"
               "<savedinfo><achievement name=\"a\"><script>k = "
               "\"quoted\"</script></achievement></savedinfo>\n"
               "</scene>\n";
        TScene room(nullptr);
        chapter played(nullptr);
        { TSceneXmlreader reader(str(("::" + (dir / "room.xml").string()).c_str()), &room, &played); }
        // The file can go as soon as the reader is done, since the expectations below look only at
        // the room and the chapter.
        std::filesystem::remove_all(dir);

        auto* lamp = dynamic_cast<TScriptedObject*>(room.GetObjectByName("lamp"));
        ASSERT_NE(nullptr, lamp);
        lamp->SetState("off", false);
        ASSERT_NE(nullptr, lamp->GetCurState());
        // The two blanks inside the quoted string must survive; reading the text as words would
        // leave one.
        EXPECT_EQ("if n ~= 2 then say(\"a  b\") end",
                  Str(lamp->GetCurState()->GetScript(TScriptedObjectState::kOnMouseClick)));
        ASSERT_EQ(1u, played.GetGlobalStates()->GetTriggerCount());
        // Blanks and line breaks around the script are trimmed, but the break and the indentation
        // inside it are kept. The break matters: joined into one line, the "--" comment would
        // swallow the statement after it.
        EXPECT_EQ("-- the door opens once\n  if GlobalStateIs('x', 'y') == true then s = 'a=b' end",
                  Str(played.GetGlobalStates()->GetTrigger(0)->GetScript()));
        ASSERT_EQ(2u, room.GetHintItems().size());
        // Keeping the text as written does not stop the entity from being decoded: "&lt;=" arrives
        // as "<=".
        EXPECT_EQ("v = 1 <= 2", Str(room.GetHintItems().front()->mScript));
        // A message is no script, so its run of three blanks shrinks to one.
        EXPECT_EQ("a message", Str(room.GetHintItems().back()->mText));
        ASSERT_TRUE(room.GetSavedInfo());
        EXPECT_EQ("k = \"quoted\"", Str(room.GetSavedInfo()->mAchievements.front()->mScript));
    });
}

// A room file beyond the size, element or nesting limit is refused with one line naming it, and
// the room stays empty; a room at the element limit is read.
TEST(SceneXmlreader, RoomFilesBeyondTheLimitsAreRefused) {
    InEngine([] {
        std::filesystem::path const dir =
            std::filesystem::temp_directory_path() / ("velmora-roomlimits-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // A room of one object and as many elements as asked (notes the reader passes over),
        // padded with blanks to the bytes asked.
        auto room = [](unsigned elements, size_t bytes) {
            std::string xml =
                "<scene name=\"big\"><objects><gray_objects><gray_object name=\"o\"/>"
                "</gray_objects></objects>";
            // The loop starts at 4 because scene, objects, gray_objects and gray_object are
            // already there. Asking for 10000 elements adds 9996 notes, and asking for 4 adds
            // none.
            for (unsigned i = 4; i < elements; ++i) xml += "<note/>";
            xml += "</scene>\n";
            // The padding goes after the closing tag, where it adds bytes but no elements. The
            // comparison is needed because the sizes are unsigned: with bytes at 0 the subtraction
            // would wrap to a huge count.
            return xml + std::string(bytes > xml.size() ? bytes - xml.size() : 0, ' ');
        };
        // A room of one object and notes nested in the scene as many levels deep as asked.
        auto nested = [](int levels) {
            std::string xml =
                "<scene name=\"deep\"><objects><gray_objects><gray_object name=\"o\"/>"
                "</gray_objects></objects>";
            // The scene is the first level, so both loops start at 1 and open and close one note
            // fewer than the levels asked for.
            for (int i = 1; i < levels; ++i) xml += "<note>";
            for (int i = 1; i < levels; ++i) xml += "</note>";
            return xml + "</scene>\n";
        };
        // The refusal texts below spell these limits out as 10000, 4194304 and 4194305, so a
        // change of either constant has to be carried over there.
        unsigned const most = TSceneXmlreader::kMaxElements;
        unsigned long const largest = TSceneXmlreader::kMaxFileBytes;
        struct TCase {
            char const* what;
            std::string xml;
            char const* refusal;  // null: read
        } const cases[] = {
            {"at both limits", room(most, largest), nullptr},
            {"one element more", room(most + 1, 0), "more than the 10000 elements a room may have"},
            {"one byte more", room(4, largest + 1), "4194305 bytes, more than the 4194304 a room may have"},
            {"nested as deep as may be", nested(TXmlNode::kMaxDepth - 1), nullptr},
            {"nested one level deeper", nested(TXmlNode::kMaxDepth), "refused: elements nested too deeply"},
        };
        std::vector<std::string> log;
        // The lines are collected because a refusal shows in two ways, an empty room and a
        // message, and both are compared.
        SetDbgSink([&log](char const* line) { log.emplace_back(line); });
        for (TCase const& c : cases) {
            SCOPED_TRACE(c.what);
            log.clear();
            std::filesystem::path const file = dir / "room.xml";
            // Binary mode keeps the byte count on disk equal to the string's size, which the cases
            // at the size limit depend on. Truncating matters because all cases write to the same
            // file name and their lengths differ.
            std::ofstream(file, std::ios::binary | std::ios::trunc) << c.xml;
            TScene read(nullptr);
            chapter played(nullptr);
            { TSceneXmlreader reader(str(("::" + file.string()).c_str()), &read, &played); }
            // The room reader's lines and the XML reader's both name the file.
            std::vector<std::string> lines;
            // The engine may log other things as well, so just the lines naming this file are
            // counted.
            for (std::string const& line : log)
                if (line.find(file.string()) != std::string::npos) lines.push_back(line);
            if (!c.refusal) {
                // Finding the object shows that the room was really read, since a refused room is
                // empty too and silence alone would not tell the two apart.
                EXPECT_NE(nullptr, read.GetObjectByName("o"));
                EXPECT_TRUE(lines.empty());
                continue;
            }
            // A refused room must hold nothing at all, not even the object "o", which stands near
            // the start of the file before any limit is reached.
            EXPECT_TRUE(read.GetObjects().empty());
            ASSERT_EQ(1u, lines.size()) << lines.back();
            EXPECT_NE(std::string::npos, lines[0].find(c.refusal)) << lines[0];
        }
        SetDbgSink(nullptr);
        std::filesystem::remove_all(dir);
    });
}

// Numbers that are no numbers, or lie far beyond any screen, are logged with the file and the
// value, and read as a sane value: what the C library reads, within range.
TEST(SceneXmlreader, BadNumbersAreLoggedAndKeptSane) {
    InEngine([] {
        // The same text is used as a picture's x, its layer and a zone's x1. Values beyond 1 <<
        // 20, which is 1048576, are held at that bound with their sign, so "2000000" gives
        // 1048576. For "3e" the leading 3 is used and the rest causes the message; blanks around a
        // number, as in " 7 ", do not.
        struct Case {
            char const* value;
            int x1;  // a zone's left edge
            bool logged;
        } const cases[] = {
            {"12", 12, false},
            {" 7 ", 7, false},
            {"12.9", 12, false},
            {"abc", 0, true},
            {"3e", 3, true},
            {"1e20", 1 << 20, true},
            {"-99999999999", -(1 << 20), true},
            {"2000000", 1 << 20, true},
            {"nan", 0, true},
        };
        std::vector<std::string> log;
        SetDbgSink([&log](char const* line) { log.emplace_back(line); });
        for (Case const& c : cases) {
            SCOPED_TRACE(c.value);
            log.clear();
            std::string const xml = std::string("<scene><pics><pic name=\"p\" x=\"") + c.value +
                                    "\" layer=\"" + c.value +
                                    "\"/></pics><clickzones><clickzone obj_name=\"p\" type=\"rect\" x1=\"" +
                                    c.value + "\"/></clickzones></scene>";
            TReadRoom read(xml.c_str());
            ASSERT_EQ(1u, read.room.GetClickZones().size());
            EXPECT_EQ(c.x1, read.room.GetClickZones().front()->GetRect().left);
            // The picture keeps the fraction that the zone's whole-number edge drops, so "12.9" is
            // 12.9 here and 12 there. The other values have the same result in both places.
            EXPECT_FLOAT_EQ(static_cast<float>(c.x1) + (std::string(c.value) == "12.9" ? 0.9f : 0.0f),
                            read.Pic("p")->GetSpriteRef()->mDrawSpec.mMatrix[2].x);
            bool named = false;
            // One bad value can cause several lines, as it stands in three attributes. Looking for
            // the zone's element, attribute and value together picks out the one line that belongs
            // to x1.
            for (std::string const& line : log)
                named = named ||
                        line.find(std::string("<clickzone x1=\"") + c.value + "\">") != std::string::npos;
            EXPECT_EQ(c.logged, named);
        }
        // A layer is no coordinate: any int will do, what lies beyond one is clamped.
        log.clear();
        TReadRoom layered("<scene><pics><pic name=\"p\" layer=\"99999999999\"/></pics></scene>");
        // The largest 32-bit int. The bound of 1 << 20 that holds for coordinates is not applied
        // to a layer.
        EXPECT_EQ(2147483647, layered.Pic("p")->GetSpriteRef()->mLayer);
        int lines = 0;
        // The comparison adds 1 or 0, so this counts the lines that carry the reader's "Room file"
        // text.
        for (std::string const& line : log) lines += line.find("Room file") != std::string::npos;
        EXPECT_EQ(1, lines);
        SetDbgSink(nullptr);
    });
}

// Names have to be unique across the kinds, not just within one: here a gray object and a scripted
// object share the name "coin", while "key" occurs once and goes unmentioned.
TEST(SceneXmlreader, TwoObjectsOfOneNameAreLogged) {
    InEngine([] {
        std::vector<std::string> log;
        SetDbgSink([&log](char const* line) { log.emplace_back(line); });
        TReadRoom read(
            "<scene><objects><gray_objects><gray_object name=\"coin\"/><gray_object name=\"key\"/>"
            "</gray_objects><scripted_objects><scripted_object name=\"coin\"/></scripted_objects></objects>"
            "</scene>");
        // The sink refers to the local log, so it is taken off once reading is done and before the
        // assertions, which could otherwise leave the body with the sink still in place.
        SetDbgSink(nullptr);
        std::vector<std::string> lines;
        for (std::string const& line : log)
            if (line.find("Room file") != std::string::npos) lines.push_back(line);
        ASSERT_EQ(1u, lines.size());
        EXPECT_NE(std::string::npos, lines[0].find("two objects are named \"coin\"")) << lines[0];
    });
}

// A clue-card entry that a card line cannot show whole (a long list name, or a group's text
// with its count) is logged with the room file and the text; entries that fit say nothing.
TEST(SceneXmlreader, CardEntriesTooLongForTheirLineAreLogged) {
    InEngine([] {
        std::filesystem::path const dir =
            std::filesystem::temp_directory_path() / ("velmora-cardlines-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // Each kind of entry comes in a short and a long form: a single name with "coin" and
        // "long", and a group with the pairs c1, c2 and w1, w2. The green object's list name is
        // long as well, which shows that green objects are measured too.
        std::ofstream(dir / "room.xml")
            << "<scene name=\"den\"><objects><gray_objects>"
               "<gray_object name=\"coin\" list_name=\"obj_coin\"/>"
               "<gray_object name=\"long\" list_name=\"a_piece_of_the_evening_sky\"/>"
               "<gray_object name=\"c1\" list_name=\"obj_candle\" list_group=\"obj_candles\"/>"
               "<gray_object name=\"c2\" list_name=\"obj_candle\" list_group=\"obj_candles\"/>"
               "<gray_object name=\"w1\" list_name=\"obj_coin\" list_group=\"many_small_things\"/>"
               "<gray_object name=\"w2\" list_name=\"obj_coin\" list_group=\"many_small_things\"/>"
               "</gray_objects><green_objects>"
               "<green_object name=\"key\" inv_name=\"key\" list_name=\"the_key_of_the_harbour_house\"/>"
               "</green_objects></objects></scene>\n";
        std::vector<std::string> log;
        SetDbgSink([&log](char const* line) { log.emplace_back(line); });
        TScene room(nullptr);
        chapter played(nullptr);
        // The name is kept with its "::" in front, because the log lines are expected to quote it
        // in exactly the form given to the reader.
        std::string const file = "::" + (dir / "room.xml").string();
        { TSceneXmlreader reader(str(file.c_str()), &room, &played); }
        SetDbgSink(nullptr);
        std::filesystem::remove_all(dir);

        std::vector<std::string> lines;
        for (std::string const& line : log)
            if (line.find("does not fit its line") != std::string::npos) lines.push_back(line);
        // Two objects belong to the long group but it is reported once, so there are three lines
        // and not four.
        ASSERT_EQ(3u, lines.size());
        // Listed in the order the lines arrive: the gray name, the green name, then the group. The
        // group's text is measured with its count, here " x 2" for w1 and w2, so a group name can
        // be too long although it would fit by itself.
        char const* const expected[] = {"\"#_a_piece_of_the_evening_sky\"",
                                        "\"#_the_key_of_the_harbour_house\"", "\"#_many_small_things x 2\""};
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NE(std::string::npos, lines[i].find(expected[i])) << lines[i];
            EXPECT_NE(std::string::npos, lines[i].find(file)) << lines[i];
        }
    });
}
