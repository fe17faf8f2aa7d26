// Room objects: what each kind posts for each handler (gray, green and red objects ask the game
// window; scripted objects post their state's Lua text under their own name), the scripted
// object's states over time, the object's zone, and pictures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/anim/animatedsprite.h"
#include "core/base/debug.h"
#include "core/sprite/sprite.h"
#include "cursor/overlaycursor.h"
#include "ho/support/postsink.h"
#include "scene/clickzone.h"
#include "scene/grayobject.h"
#include "scene/greenobject.h"
#include "scene/pic.h"
#include "scene/redobject.h"
#include "scene/scriptedobject.h"
#include "scene/scriptedobjectstate.h"

namespace {

using TLines = std::vector<std::string>;

std::unique_ptr<TObject> MakeGray(char const* name, char const* owner) {
    auto gray = std::make_unique<TGrayObject>(name, TSprite::Create(0));
    // The owner becomes the first parameter of the posted test. Left empty, it stays as an empty
    // place and the message is still sent: GrObjectTest(,coin,).
    gray->mCardOwner = owner;
    return gray;
}

std::unique_ptr<TObject> MakeGreen() {
    // The object's name and its item name are posted separately, as the second and third
    // parameters, so they differ here to show a mix-up.
    auto green = std::make_unique<TGreenObject>("key", "key_item", TSprite::Create(0), TSprite::Create(0));
    green->mCardOwner = "card1";
    return green;
}

std::unique_ptr<TObject> MakeRed() {
    // A red object is given no name besides the card: card1 comes back both as the first parameter
    // and as the sender.
    return std::make_unique<TRedObject>("card1");
}

// A scripted lamp in state "on", with the given click script and the others set.
std::unique_ptr<TObject> MakeLamp(char const* clickScript) {
    auto lamp = std::make_unique<TScriptedObject>("lamp");
    auto* on = new TScriptedObjectState("on");
    on->LoadScript(TScriptedObjectState::kOnStateEnter, "EnterOn()");
    on->LoadScript(TScriptedObjectState::kOnMouseClick, clickScript);
    on->LoadScript(TScriptedObjectState::kOnMouseOver, "OverOn()");
    on->LoadScript(TScriptedObjectState::kOnUseObject, "UseOn()");
    lamp->AddState(on);
    // Without enter, so EnterOn() is posted neither now nor by a later Init; otherwise it would
    // turn up among the lines of the case under test.
    lamp->SetState("on", false);
    return lamp;
}

// Which call a case makes. kUpdate stands for Init followed by Update, so one case covers both.
enum class EHandler { kClick, kUse, kOver, kInit, kUpdate };

// Gives each test its own sink and cursor. A click on a scripted object resets the cursor's miss
// counter, which the tests set and read through the pointer kept here.
class RoomObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sink = std::make_unique<TPostSink>();
        cursor = OverlayCursor::Create(TPoint(1, 1));
    }
    void TearDown() override {
        OverlayCursor::ShutDown();
        sink.reset();
    }
    std::unique_ptr<TPostSink> sink;
    OverlayCursor* cursor = nullptr;
};

}  // namespace

TEST_F(RoomObjectsTest, EachKindPostsExactlyItsMessageOrScript) {
    struct {
        char const* title;
        // A factory and not a finished object, so each case starts with an untouched one and no
        // case can change another's.
        std::function<std::unique_ptr<TObject>()> make;
        EHandler handler;
        // True means that a scripted object had a script to run. Gray, green and red objects
        // answer false even for a click that posts a message, so the answer alone does not tell
        // whether something was posted.
        bool result;
        TLines posted;
    } const cases[] = {
        {"gray click",
         [] { return MakeGray("candle", "card1"); },
         EHandler::kClick,
         false,
         {"Action/GameWindow/GrObjectTest(card1,candle,) from candle"}},
        {"gray click, no card owner",
         [] { return MakeGray("coin", ""); },
         EHandler::kClick,
         false,
         {"Action/GameWindow/GrObjectTest(,coin,) from coin"}},
        {"gray use", [] { return MakeGray("coin", "card1"); }, EHandler::kUse, false, {}},
        {"gray over", [] { return MakeGray("coin", "card1"); }, EHandler::kOver, false, {}},
        {"gray init and update", [] { return MakeGray("coin", "card1"); }, EHandler::kUpdate, false, {}},
        {"green click",
         MakeGreen,
         EHandler::kClick,
         false,
         {"Action/GameWindow/GreenObjectTest(card1,key,key_item) from key"}},
        {"green use", MakeGreen, EHandler::kUse, false, {}},
        {"green over", MakeGreen, EHandler::kOver, false, {}},
        {"red click",
         MakeRed,
         EHandler::kClick,
         false,
         {"Action/GameWindow/RedObjectTest(card1,,) from card1"}},
        {"red use", MakeRed, EHandler::kUse, false, {}},
        {"red over", MakeRed, EHandler::kOver, false, {}},
        {"scripted click",
         [] { return MakeLamp("ClickOn()"); },
         EHandler::kClick,
         true,
         {"script[lamp] ClickOn()"}},
        {"scripted click, empty script", [] { return MakeLamp(""); }, EHandler::kClick, false, {}},
        {"scripted use", [] { return MakeLamp(""); }, EHandler::kUse, true, {"script[lamp] UseOn()"}},
        {"scripted over", [] { return MakeLamp(""); }, EHandler::kOver, true, {"script[lamp] OverOn()"}},
        {"scripted init, state entered", [] { return MakeLamp(""); }, EHandler::kInit, false, {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<TObject> object = c.make();
        bool result = false;
        switch (c.handler) {
            case EHandler::kClick:
                result = object->OnMouseClick();
                break;
            case EHandler::kUse:
                result = object->OnUseObject("rope");
                break;
            case EHandler::kOver:
                result = object->OnMouseOver();
                break;
            case EHandler::kInit:
                object->Init();
                break;
            case EHandler::kUpdate:
                object->Init();
                object->Update(0.013f);
                break;
        }
        EXPECT_EQ(c.result, result);
        // Collecting inside the loop empties the sink, so the lines of one case do not reach the
        // next.
        EXPECT_EQ(c.posted, sink->Collect());
    }
}

TEST_F(RoomObjectsTest, ScriptedObjectTimeline) {
    TScriptedObject lamp("lamp");
    EXPECT_STREQ("scripted", lamp.GetKind().c_str());
    auto* off = new TScriptedObjectState("off");
    off->LoadScript(TScriptedObjectState::kOnStateEnter, "EnterOff()");
    auto* on = new TScriptedObjectState("on");
    on->LoadScript(TScriptedObjectState::kOnStateEnter, "EnterOn()");
    on->LoadScript(TScriptedObjectState::kOnMouseClick, "ClickOn()");
    lamp.AddState(off);
    lamp.AddState(on);
    lamp.AddState(nullptr);
    EXPECT_EQ(2u, lamp.GetStateCount());
    // Adding a state tells it the object's name; its scripts are posted under that name, as in
    // script[lamp].
    EXPECT_STREQ("lamp", on->GetOwner().c_str());

    // The first state is entered once, by the first Update (or Init).
    lamp.SetFirstState("off");
    EXPECT_FALSE(lamp.IsEntered());
    EXPECT_EQ(off, lamp.GetCurState());
    EXPECT_TRUE(sink->Collect().empty());
    // A step of zero time is enough to enter the state. The second Update and the Init find it
    // entered and post nothing more, hence one line from three calls.
    lamp.Update(0.0f);
    lamp.Update(0.013f);
    lamp.Init();
    EXPECT_EQ(TLines{"script[lamp] EnterOff()"}, sink->Collect());

    // A click resets the miss counter even when the state has no click script.
    cursor->mMissCount = 5;
    // The state off was given an enter script and no other, so the click answers false.
    EXPECT_FALSE(lamp.OnMouseClick());
    EXPECT_EQ(0, cursor->mMissCount);
    EXPECT_TRUE(sink->Collect().empty());

    // Without enter the new state's enter script never runs for this change.
    lamp.SetState("on", false);
    lamp.Update(0.013f);
    lamp.Init();
    EXPECT_TRUE(sink->Collect().empty());
    EXPECT_TRUE(lamp.OnMouseClick());
    EXPECT_EQ(TLines{"script[lamp] ClickOn()"}, sink->Collect());

    // The state it is in: nothing, even with enter.
    lamp.SetState("on", true);
    EXPECT_TRUE(sink->Collect().empty());
    // A change with enter runs the script directly from SetState; no Update is needed in between.
    lamp.SetState("off", true);
    EXPECT_EQ(TLines{"script[lamp] EnterOff()"}, sink->Collect());

    // No state of that name: every handler answers false and posts nothing.
    lamp.SetState("broken", true);
    EXPECT_EQ(nullptr, lamp.GetCurState());
    cursor->mMissCount = 3;
    EXPECT_FALSE(lamp.OnMouseClick());
    EXPECT_EQ(0, cursor->mMissCount);
    EXPECT_FALSE(lamp.OnUseObject("key"));
    EXPECT_FALSE(lamp.OnMouseOver());
    EXPECT_FALSE(lamp.StateEnter());
    lamp.SetFirstState("broken");
    // Update counts the first state as entered although there is none of that name, so nothing is
    // left waiting.
    lamp.Update(0.013f);
    EXPECT_TRUE(lamp.IsEntered());
    EXPECT_TRUE(sink->Collect().empty());

    // A first state set again is entered again by Init.
    lamp.SetFirstState("on");
    lamp.Init();
    EXPECT_EQ(TLines{"script[lamp] EnterOn()"}, sink->Collect());
}

TEST_F(RoomObjectsTest, StateScriptSlots) {
    TScriptedObjectState state("s");
    std::vector<std::string> log;
    SetDbgSink([&log](char const* line) { log.push_back(line); });
    // kScriptSlots is the number of slots and so one past the last valid index. The text is
    // dropped with a single line in the log.
    state.LoadScript(TScriptedObjectState::kScriptSlots, "Nowhere()");
    SetDbgSink(nullptr);
    EXPECT_EQ(1u, log.size());
    // The bound is inclusive: the loop also reads the index just refused and expects the empty
    // text for it.
    for (unsigned slot = 0; slot <= TScriptedObjectState::kScriptSlots; ++slot)
        EXPECT_STREQ("", state.GetScript(slot).c_str());
    // With its slots empty and no owner set, the state still answers each handler with false.
    EXPECT_FALSE(state.StateEnter());
    EXPECT_FALSE(state.OnMouseClick());
    EXPECT_FALSE(state.OnMouseOver());
    EXPECT_FALSE(state.OnUseObject("key"));
    EXPECT_TRUE(sink->Collect().empty());
}

TEST_F(RoomObjectsTest, ObjectZoneAndZoomOffset) {
    TGrayObject candle("candle", TSprite::Create(0));
    EXPECT_STREQ("gray", candle.GetKind().c_str());
    EXPECT_EQ(nullptr, candle.GetClickZone());
    candle.HideAndDisableClickZone();  // no zone: nothing
    EXPECT_EQ(0.0f, candle.GetClickZonePos(true).x);
    EXPECT_EQ(0.0f, candle.GetClickZonePos(false).y);

    TClickZone rect(true, "candle", "rect", boost::shared_ptr<TSprite>(), TRect(10, 20, 31, 41));
    candle.SetClickZone(&rect);
    // True asks for the centre, in whole numbers: (10 + 31) / 2 is 20.5 and gives 20, (20 + 41) /
    // 2 is 30.5 and gives 30. False asks for the upper left corner, 10 in x.
    EXPECT_EQ(20.0f, candle.GetClickZonePos(true).x);
    EXPECT_EQ(30.0f, candle.GetClickZonePos(true).y);
    EXPECT_EQ(10.0f, candle.GetClickZonePos(false).x);
    candle.HideAndDisableClickZone();
    EXPECT_FALSE(rect.IsActive());

    boost::shared_ptr<TSprite> picture = TSprite::Create(2);
    TClickZone alpha(true, "candle", "alpha", picture, TRect());
    candle.SetClickZone(&alpha);
    candle.HideAndDisableClickZone();
    EXPECT_FALSE(alpha.IsActive());
    // A zone made with a sprite takes it along: besides the zone being disabled, the sprite is
    // hidden.
    EXPECT_FALSE(picture->mVisible);

    // Gray, green and red objects keep where their zone lies; scripted objects ignore it.
    candle.SetZoomOffset("drawer", TVec2(100.0f, 50.0f));
    EXPECT_TRUE(candle.mInZoom);
    EXPECT_STREQ("drawer", candle.mZoomName.c_str());
    EXPECT_EQ(100.0f, candle.mZoomOffset.x);
    TGreenObject key("key", "key_item", TSprite::Create(0), TSprite::Create(0));
    EXPECT_STREQ("green", key.GetKind().c_str());
    key.SetZoomOffset("drawer", TVec2(1.0f, 2.0f));
    EXPECT_TRUE(key.mInZoom);
    EXPECT_EQ(2.0f, key.mZoomOffset.y);
    TRedObject card("card1");
    EXPECT_STREQ("red", card.GetKind().c_str());
    card.SetZoomOffset("shelf", TVec2(3.0f, 4.0f));
    EXPECT_STREQ("shelf", card.mZoomName.c_str());
    TScriptedObject lamp("lamp");
    lamp.SetZoomOffset("shelf", TVec2(3.0f, 4.0f));
}

TEST(RoomPictureTest, ShowsAndHidesItsSprite) {
    boost::shared_ptr<TSprite> still = TSprite::Create(1);
    // The last argument is applied to the sprite at once, so false hides it before any Hide is
    // called.
    TPic door("door", still, false);
    EXPECT_STREQ("door", door.GetName().c_str());
    // The picture shares the sprite with the caller, which is why the test can watch mVisible on
    // still.
    EXPECT_EQ(still, door.GetSpriteRef());
    EXPECT_FALSE(door.IsAnimated());
    EXPECT_FALSE(still->mVisible);
    door.Show();
    EXPECT_TRUE(still->mVisible);
    door.Hide();
    EXPECT_FALSE(still->mVisible);

    boost::shared_ptr<TAnimatedSprite> moving = TAnimatedSprite::Create(0);
    // Hidden beforehand, so that the visible sprite below can only come from the constructor.
    moving->SetVisible(false);
    TPic flame("flame", moving, true);
    EXPECT_TRUE(flame.IsAnimated());
    EXPECT_TRUE(moving->mVisible);
    EXPECT_EQ(boost::shared_ptr<TSprite>(moving), flame.GetSpriteRef());

    TPic empty("none", boost::shared_ptr<TSprite>(), true);  // nothing to show or hide
    empty.Show();
    empty.Hide();
}
