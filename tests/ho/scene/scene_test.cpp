// Rooms: press, release and hover routing (open zoom window first, zones in sorted order, the
// press-taken flag, dropping a carried item on a zone), the zoom order kept by look-ups, the
// blend toggle, the swing conversion, and the decks, hints and shines handed to the HUD.
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "clues/cdb_carddeck.h"
#include "core/image/imagefixtures.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "cursor/overlaycursor.h"
#include "hints/hintlevels.h"
#include "hints/shinelevels.h"
#include "ho/support/gamedriver.h"
#include "ho/support/postsink.h"
#include "scene/clickzone.h"
#include "scene/grayobject.h"
#include "scene/greenobject.h"
#include "scene/redobject.h"
#include "scene/zoom.h"

namespace {

using TLines = std::vector<std::string>;

boost::shared_ptr<TSprite> const kNoSprite;

// An opaque square picture placed by its top-left corner, as rooms place their pictures.
boost::shared_ptr<TSprite> OpaqueSquare(imagefixtures::TScratchFolder const& folder, int layer, float x,
                                        float y) {
    std::string const file = "square" + std::to_string(layer) + ".png";
    if (!imagefixtures::WritePng(folder.Path(file), 20, 20, std::vector<uint32_t>(400, 0xFF808080u)))
        ADD_FAILURE() << "cannot write " << file;
    boost::shared_ptr<TSprite> sprite = TSprite::Create(layer, TTexture::Get(folder.Name(file).c_str()));
    sprite->mDrawSpec.mMatrix[2].x = x;
    sprite->mDrawSpec.mMatrix[2].y = y;
    sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    return sprite;
}

// A room with overlapping zones: alpha "coin" (layer 3) at (100, 100), alpha "lamp" (layer 5)
// at (110, 110), rectangle "box" over (90, 90)-(140, 140) and inactive alpha "off" (layer 9)
// over them all; one closed zoom window "drawer" at (300, 200), 200 x 100.
struct TRoomFixture {
    explicit TRoomFixture(imagefixtures::TScratchFolder const& folder) : room(nullptr) {
        cursor = OverlayCursor::Create(TPoint(1, 1));
        room.SetName("hall");
        room.AddClickZone(new TClickZone(true, "box", "rect", kNoSprite, TRect(90, 90, 140, 140)));
        room.AddClickZone(new TClickZone(false, "off", "alpha", OpaqueSquare(folder, 9, 100, 100), TRect()));
        room.AddClickZone(new TClickZone(true, "coin", "alpha", OpaqueSquare(folder, 3, 100, 100), TRect()));
        room.AddClickZone(new TClickZone(true, "lamp", "alpha", OpaqueSquare(folder, 5, 110, 110), TRect()));
        room.SortClickZones();
        room.AddZoomWindow(new TZoom("drawer", TTexture::Create(200, 100, true), TVec2(300, 200)));
        sink.Collect();
    }
    ~TRoomFixture() { OverlayCursor::ShutDown(); }

    std::string ZoneOrder() const {
        std::string order;
        for (auto const& zone : room.GetClickZones()) order += std::string(zone->GetName().c_str()) + " ";
        return order;
    }

    TPostSink sink;
    OverlayCursor* cursor = nullptr;
    TScene room;
};

void RunRoomTest(std::function<void(TRoomFixture&)> const& body) {
    TGameDriver game;
    game.RunEngine([&](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        imagefixtures::TScratchFolder folder;
        TRoomFixture fixture(folder);
        body(fixture);
    });
}

std::string ZoomOrder(TScene const& room) {
    std::string order;
    for (auto const& zoom : room.GetZoomWindows()) order += zoom->GetZoomName().c_str();
    return order;
}

}  // namespace

TEST(SceneRouting, OverlapWinnersFollowTheSortedZones) {
    RunRoomTest([](TRoomFixture& f) {
        EXPECT_EQ("lamp coin box off ", f.ZoneOrder());
        struct {
            int x, y;
            char const* line;  // null: nothing takes the press
        } const cases[] = {
            {115, 115, "MouseEvent/Scene/MouseClick(lamp,,)"},  // lamp over coin: higher layer
            {105, 105, "MouseEvent/Scene/MouseClick(coin,,)"},  // alpha before rectangle
            {95, 95, "MouseEvent/Scene/MouseClick(box,,)"},
            {200, 50, nullptr},
        };
        for (auto const& c : cases) {
            SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
            EXPECT_EQ(c.line != nullptr, f.room.OnMouseDown(TPoint(c.x, c.y)));
            EXPECT_EQ(c.line ? TLines{c.line} : TLines{}, f.sink.Collect());
            f.room.OnMouseUp(TPoint(c.x, c.y));
        }
    });
}

TEST(SceneRouting, PressTakenSwallowsTheReleaseAndACarriedItemIsDropped) {
    RunRoomTest([](TRoomFixture& f) {
        // A press that hits a zone takes the release too, even with an item in hand.
        EXPECT_TRUE(f.room.OnMouseDown(TPoint(105, 105)));
        EXPECT_TRUE(f.room.IsPressTaken());
        f.cursor->PickUpItem("key", kNoSprite);
        f.sink.Collect();
        EXPECT_FALSE(f.room.OnMouseUp(TPoint(105, 105)));
        EXPECT_FALSE(f.room.IsPressTaken());
        EXPECT_EQ(TLines{}, f.sink.Collect());

        // Dragged in from the bag: the press finds nothing, the release uses the item there.
        EXPECT_FALSE(f.room.OnMouseDown(TPoint(600, 600)));
        EXPECT_TRUE(f.room.OnMouseUp(TPoint(105, 105)));
        EXPECT_EQ(TLines{"MouseEvent/Scene/UseObject(coin,key,)"}, f.sink.Collect());
        // Released over nothing: no zone takes it.
        EXPECT_FALSE(f.room.OnMouseUp(TPoint(600, 600)));

        // Without an item the release does nothing.
        f.cursor->ClearHand();
        EXPECT_FALSE(f.room.OnMouseUp(TPoint(105, 105)));
        EXPECT_EQ(TLines{}, f.sink.Collect());
    });
}

TEST(SceneRouting, AnOpenZoomWindowTakesEveryEvent) {
    RunRoomTest([](TRoomFixture& f) {
        f.room.GetClickZones().front()->SetCursorChanger(true);  // lamp would take a hover
        EXPECT_TRUE(f.room.OnMouseMove(TPoint(115, 115)));
        f.room.SetZoom("drawer", true);
        EXPECT_EQ(TLines{"Action/Chapter/SetGlobalState(zoom.drawer,open,)"}, f.sink.Collect());
        EXPECT_EQ(str("drawer"), f.room.GetActiveZoom());

        // Outside the window's frame: the zoom window says no, and no room zone hears of it.
        EXPECT_FALSE(f.room.OnMouseDown(TPoint(115, 115)));
        EXPECT_FALSE(f.room.OnMouseMove(TPoint(115, 115)));
        f.cursor->PickUpItem("key", kNoSprite);
        EXPECT_FALSE(f.room.OnMouseUp(TPoint(115, 115)));
        EXPECT_EQ(TLines{}, f.sink.Collect());
        // Inside it, the window takes the move.
        EXPECT_TRUE(f.room.OnMouseMove(TPoint(350, 250)));
    });
}

TEST(SceneLookups, ZoomOrderSurvivesLookupsAndTriggers) {
    RunRoomTest([](TRoomFixture& f) {
        auto* a = new TZoom("a", TTexture::Create(10, 10, true), TVec2(0, 0));
        auto* c = new TZoom("c", TTexture::Create(10, 10, true), TVec2(0, 0));
        f.room.AddZoomWindow(a);
        f.room.AddZoomWindow(c);
        a->AddClickZone(new TClickZone(true, "knob", "rect", kNoSprite, TRect(0, 0, 5, 5)));
        c->AddClickZone(new TClickZone(false, "knob", "rect", kNoSprite, TRect(0, 0, 5, 5)));
        a->SetActive(true);
        c->SetActive(true);
        f.sink.Collect();

        EXPECT_EQ(str("c"), f.room.GetActiveZoom());  // searched from the back
        EXPECT_EQ("drawerac", ZoomOrder(f.room));
        // The last open window's zone, inactive or not, is clicked first.
        EXPECT_TRUE(f.room.TriggerClickZone("knob"));
        EXPECT_EQ(TLines{"MouseEvent/Scene/MouseClick(knob,ClickedFromZoom,)"}, f.sink.Collect());
        EXPECT_EQ("drawerac", ZoomOrder(f.room));
        // Room zones come after the windows, inactive ones too.
        EXPECT_TRUE(f.room.TriggerClickZone("off"));
        EXPECT_EQ(TLines{"MouseEvent/Scene/MouseClick(off,,)"}, f.sink.Collect());
        EXPECT_FALSE(f.room.TriggerClickZone("nothing"));

        // SetZoom moves the window it switches to the front.
        f.room.SetZoom("c", false);
        EXPECT_EQ("cdrawera", ZoomOrder(f.room));
        EXPECT_EQ(str("a"), f.room.GetActiveZoom());
        EXPECT_EQ(c, f.room.GetZoomByName("c"));
        EXPECT_EQ(nullptr, f.room.GetZoomByName("b"));
    });
}

TEST(SceneLookups, PicturesBlendAndMarkers) {
    RunRoomTest([](TRoomFixture& f) {
        EXPECT_EQ(str("FlyingSausage"), f.room.GetPicTex("nothing"));
        EXPECT_FALSE(f.room.GetPic("nothing"));
        EXPECT_FALSE(f.room.ShowPic("nothing"));

        EXPECT_EQ(2, f.room.ToggleRoomBlend());
        EXPECT_EQ(0, f.room.ToggleRoomBlend());
        EXPECT_EQ(0, f.room.GetRoot()->mDrawSpec.mBlendMode);

        // Markers: a layer of red boxes for rectangle zones, a tinted copy under alpha zones'
        // sprites; hiding takes both away, so showing again adds no more.
        auto const& lamp = f.room.GetClickZones().front();
        for (int round = 0; round < 2; ++round) {
            f.room.ShowAllClickZones(true);
            ASSERT_TRUE(f.room.GetZoneMarkers());
            EXPECT_EQ(999, f.room.GetZoneMarkers()->mLayer);
            EXPECT_EQ(1u, f.room.GetZoneMarkers()->mChildren.size());
            EXPECT_EQ(1u, lamp->GetSprite()->mChildren.size());
            f.room.ShowAllClickZones(false);
            EXPECT_FALSE(f.room.GetZoneMarkers());
            EXPECT_EQ(0u, lamp->GetSprite()->mChildren.size());
        }
    });
}

// A rectangle zone as wide as an int gets a marker over the part of it the room shows, not a
// texture of four billion pixels.
TEST(SceneLookups, AnAbsurdZonesMarkerCoversWhatTheRoomShows) {
    RunRoomTest([](TRoomFixture& f) {
        f.room.AddClickZone(
            new TClickZone(true, "huge", "rect", kNoSprite, TRect(INT32_MIN, -50, INT32_MAX, 100)));
        f.room.ShowAllClickZones(true);
        ASSERT_TRUE(f.room.GetZoneMarkers());
        boost::shared_ptr<TSprite> const marker = f.room.GetZoneMarkers()->mChildren.back();
        ASSERT_TRUE(marker->mTexture);
        EXPECT_EQ(1024u, marker->mTexture->GetWidth());
        EXPECT_EQ(100u, marker->mTexture->GetHeight());
        EXPECT_EQ(0.0f, marker->mDrawSpec.mMatrix[2].x);
        EXPECT_EQ(0.0f, marker->mDrawSpec.mMatrix[2].y);
        f.room.ShowAllClickZones(false);
    });
}

TEST(SceneSwing, PressesAreTurnedBackAroundThePivot) {
    RunRoomTest([](TRoomFixture& f) {
        // A small target at (600, 384), 88 pixels right of the pivot.
        f.room.AddClickZone(new TClickZone(true, "target", "rect", kNoSprite, TRect(596, 380, 605, 389)));
        boost::shared_ptr<TSprite> holder = f.room.ActivatePapa(512, 384);
        ASSERT_TRUE(holder);
        EXPECT_EQ(f.room.GetHolder(), holder);
        EXPECT_EQ(holder.get(), f.room.GetRoot()->mParent);
        for (float degrees : {30.0f, 120.0f}) {
            SCOPED_TRACE(degrees);
            float const a = degrees * 3.14159265f / 180.0f;
            holder->mDrawSpec.mMatrix = TMat3();
            holder->mDrawSpec.mMatrix.Rotate(a);
            holder->mDrawSpec.mMatrix[2] = TVec3(512, 384, 1);
            // Where the target shows on screen with the room turned.
            TPoint const onScreen(static_cast<int>(std::lround(512 + 88 * std::cos(a))),
                                  static_cast<int>(std::lround(384 + 88 * std::sin(a))));
            TPoint const inside = f.room.Point_ScreenToInside(onScreen);
            EXPECT_NEAR(600, inside.x, 2);
            EXPECT_NEAR(384, inside.y, 2);
            EXPECT_TRUE(f.room.OnMouseDown(onScreen));
            EXPECT_EQ(TLines{"MouseEvent/Scene/MouseClick(target,,)"}, f.sink.Collect());
            f.room.OnMouseUp(onScreen);
            // The unturned point misses.
            EXPECT_FALSE(f.room.OnMouseDown(TPoint(600, 384)));
        }
    });
}

namespace {

// A card "card1" listing gray "candle", "cup" and the missing "ghost", and green "key".
void AddCard(TScene& room) {
    auto* red = new TRedObject("card1");
    red->mListType = 2;
    red->mGrayNames = {"candle", "ghost", "cup"};
    red->mGreenNames = {"key"};
    room.AddObject(red);
    auto* candle = new TGrayObject("candle", kNoSprite);
    candle->mListGroup = "lights";
    candle->mListSilhouette = "sil_candle";
    candle->mListPartNumber = "3";
    candle->mListName = "Candle";
    candle->mListPart = "part_candle";
    room.AddObject(candle);
    room.AddObject(new TGrayObject("cup", kNoSprite));
    auto* key = new TGreenObject("key", "inv_key", kNoSprite, kNoSprite);
    key->mListName = "Key";
    key->mZoomName = "drawer";
    room.AddObject(key);
}

}  // namespace

TEST(SceneHud, DeckListsGrayThenGreenSkippingMissingNames) {
    TScene room(nullptr);
    room.SetName("hall");
    AddCard(room);
    std::unique_ptr<cdb_CardDeck> deck = room.SendRedsToGui();
    EXPECT_EQ(str("hall"), deck->mName);
    ASSERT_EQ(1u, deck->mCards.size());
    cdb_Card const& card = *deck->mCards.front();
    EXPECT_EQ(str("card1"), card.mName);
    EXPECT_EQ(2, card.mType);
    EXPECT_FALSE(card.mOpen);
    EXPECT_FALSE(card.mDone);
    std::string kinds;
    for (auto const& e : card.mElements)
        kinds += std::string(e->mName.c_str()) + ":" + e->mKind.c_str() + " ";
    EXPECT_EQ("candle:gray cup:gray key:green ", kinds);
    cdb_Element const& candle = *card.mElements.front();
    EXPECT_EQ(str("lights"), candle.mGroup);
    EXPECT_EQ(str("sil_candle"), candle.mSilhouette);
    EXPECT_EQ(str("3"), candle.mPartNumber);
    EXPECT_EQ(str("Candle"), candle.mListName);
    EXPECT_EQ(str("part_candle"), candle.mPart);
    EXPECT_FALSE(candle.mFound);
    EXPECT_EQ(str("Key"), card.mElements.back()->mListName);

    std::unique_ptr<std::list<TGreenObject*>> greens = room.SendGreeniesToGui();
    ASSERT_EQ(1u, greens->size());
    EXPECT_EQ(str("key"), greens->front()->GetName());
}

TEST(SceneHud, HintsAreDeclaredOrMadeFromZones) {
    TScene room(nullptr);
    room.SetName("hall");
    AddCard(room);
    // Zones: the card's is a picture, the key's a rectangle; the cup has none.
    TClickZone cardZone(true, "card1", "alpha", TSprite::Create(1), TRect());
    cardZone.SetPicName("card_pic");
    TClickZone keyZone(true, "key", "rect", kNoSprite, TRect(10, 20, 30, 60));
    room.GetObjectByName("card1")->SetClickZone(&cardZone);
    room.GetObjectByName("key")->SetClickZone(&keyZone);
    auto* declaredCandle = new THintItem();
    declaredCandle->SetMainParams(true, "candle", "arrow");
    auto* freeWindow = new THintItem();
    freeWindow->SetMainParams(true, "window", "");
    room.AddHintItem(freeWindow);
    room.AddHintItem(declaredCandle);

    std::unique_ptr<THintLevels> hints = room.SendHintsToGui();
    EXPECT_TRUE(room.GetHintItems().empty());
    ASSERT_EQ(1u, hints->mCards.size());
    THintCards const& card = *hints->mCards.front();
    EXPECT_EQ(str("card1"), card.mName);
    ASSERT_TRUE(card.GetOwnHint());
    EXPECT_TRUE(card.GetOwnHint()->mPicStrategy);
    EXPECT_EQ(cardZone.GetSprite(), card.GetOwnHint()->mPic);
    EXPECT_EQ(str("card_pic"), card.GetOwnHint()->mPicName);
    // The declared candle, no cup (no zone, nothing declared), a made key at its zone's middle.
    ASSERT_EQ(2u, card.mItems.size());
    EXPECT_EQ(declaredCandle, card.mItems.front().get());
    THintItem const& key = *card.mItems.back();
    EXPECT_EQ(str("key"), key.mName);
    EXPECT_TRUE(key.mEnabled);
    EXPECT_FALSE(key.mPicStrategy);
    EXPECT_EQ(20.0f, key.mPoint.x);
    EXPECT_EQ(40.0f, key.mPoint.y);
    EXPECT_TRUE(key.mHasZoom);
    EXPECT_EQ(str("drawer"), key.mZoom);
    ASSERT_EQ(1u, hints->mItems.size());
    EXPECT_EQ(freeWindow, hints->mItems.front().get());
    room.GetObjectByName("card1")->SetClickZone(nullptr);
    room.GetObjectByName("key")->SetClickZone(nullptr);
}

TEST(SceneHud, RoomWithoutCardsHandsAllHintsOverFree) {
    TScene room(nullptr);
    room.AddObject(new TGrayObject("candle", kNoSprite));
    for (char const* name : {"b", "a", "c"}) {
        auto* item = new THintItem();
        item->SetMainParams(true, name, "");
        room.AddHintItem(item);
    }
    std::unique_ptr<THintLevels> hints = room.SendHintsToGui();
    EXPECT_TRUE(hints->mCards.empty());
    std::string names;
    for (auto const& item : hints->mItems) names += item->mName.c_str();
    EXPECT_EQ("bac", names);  // in declaration order
}

TEST(SceneHud, ShinesByNameLaterWinsAndFreeOnesSorted) {
    TScene room(nullptr);
    AddCard(room);
    TClickZone keyZone(true, "key", "rect", kNoSprite, TRect(10, 20, 30, 60));
    room.GetObjectByName("key")->SetClickZone(&keyZone);
    for (auto const& [name, x] : std::vector<std::pair<char const*, float>>{
             {"zeta", 1}, {"candle", 2}, {"alpha", 3}, {"candle", 4}}) {
        auto* item = new TShineItem();
        item->SetMainParams(true, name);
        item->SetPointStrategy(TVec2(x, 0));
        room.AddShineItem(item);
    }
    std::unique_ptr<TShineLevels> shines = room.SendShinesToGui();
    EXPECT_TRUE(room.GetShineItems().empty());
    ASSERT_EQ(1u, shines->mCards.size());
    TShineCards const& card = *shines->mCards.front();
    EXPECT_FALSE(card.GetOwnShine());  // the card has no zone and no declared shine
    ASSERT_EQ(2u, card.mItems.size());
    EXPECT_EQ(4.0f, card.mItems.front()->GetPos().x);  // the later "candle"
    TShineItem const& key = *card.mItems.back();
    EXPECT_FALSE(key.mEnabled);
    EXPECT_EQ(20.0f, key.GetPos().x);
    EXPECT_EQ(str("drawer"), key.mZoom);
    std::string names;
    for (auto const& item : shines->mItems) names += item->mName.c_str();
    EXPECT_EQ("alphazeta", names);
    room.GetObjectByName("key")->SetClickZone(nullptr);
}
