// The cursor overlay as the game uses it before its pictures arrive: misses in a row that end
// in the punishment, the punishment's time and the forgiving of misses on the platform timer
// (injected), the item in hand and the cursor kinds asked for by name.
#include "hud/overlaycursor.h"

#include <gtest/gtest.h>

#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "scene/clickzone.h"

namespace {

uint32_t gCursorTestClock = 5000;

uint32_t CursorTestClock() {
    return gCursorTestClock;
}

class OverlayCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        TPlatform::SetTimerSource(&CursorTestClock);
        cursor = OverlayCursor::Create(TPoint(1, 1));
        Move(100, 100);  // the first move only takes the position
    }
    void TearDown() override {
        OverlayCursor::ShutDown();
        TPlatform::SetTimerSource(nullptr);
    }

    void Move(int x, int y) {
        TEvent event;
        event.type = TEvent::kMouseMove;
        event.x = x;
        event.y = y;
        cursor->HandleEvent(&event, false);
    }
    // The pointer moves on after ms milliseconds.
    void MoveAfter(uint32_t ms) {
        gCursorTestClock += ms;
        Move(100 + static_cast<int>(gCursorTestClock % 7), 100);
    }
    // A click that found nothing.
    void Miss() {
        if (cursor->CountMiss()) ++punishments;
    }

    OverlayCursor* cursor = nullptr;
    int punishments = 0;
};

}  // namespace

TEST_F(OverlayCursorTest, IsTheOneInstance) {
    EXPECT_EQ(cursor, OverlayCursor::overlayCursor);
    EXPECT_EQ(cursor, OverlayCursor::GetInstance());
    EXPECT_TRUE(cursor->IsKindOf(TWindow::ClassId()));
    EXPECT_STREQ("OverlayCursor", cursor->GetTypeName());
    EXPECT_EQ(8, cursor->mMissLimit);
    OverlayCursor::ShutDown();
    EXPECT_EQ(nullptr, OverlayCursor::overlayCursor);
    cursor = OverlayCursor::GetInstance();  // made again on first use
    EXPECT_NE(nullptr, cursor);
}

TEST_F(OverlayCursorTest, NinthMissInARowStartsOnePunishmentThatMissesDoNotFeed) {
    for (int i = 0; i < 8; ++i) Miss();
    EXPECT_EQ(8, cursor->mMissCount);
    EXPECT_FALSE(cursor->mInverted);
    Miss();
    EXPECT_EQ(1, punishments);
    EXPECT_EQ(0, cursor->mMissCount);
    EXPECT_TRUE(cursor->mInverted);
    EXPECT_FLOAT_EQ(4.0f, cursor->GetPunishTime());

    // Misses while punished do not count.
    for (int i = 0; i < 20; ++i) Miss();
    EXPECT_EQ(1, punishments);
    EXPECT_EQ(0, cursor->mMissCount);

    // The time runs across mouse moves: still punished at 3.5 s, over at 4.0 s.
    MoveAfter(1000);
    MoveAfter(2500);
    EXPECT_TRUE(cursor->mInverted);
    MoveAfter(500);
    EXPECT_FALSE(cursor->mInverted);
    EXPECT_FLOAT_EQ(0.0f, cursor->GetPunishTime());
    Miss();
    EXPECT_EQ(1, cursor->mMissCount);
}

TEST_F(OverlayCursorTest, OneMissIsForgivenForEveryThreeSecondsOfMoves) {
    for (int i = 0; i < 5; ++i) Miss();
    MoveAfter(2750);
    EXPECT_EQ(5, cursor->mMissCount);
    MoveAfter(250);
    EXPECT_EQ(4, cursor->mMissCount);
    // The time gathers over many small moves.
    for (int i = 0; i < 11; ++i) MoveAfter(250);
    EXPECT_EQ(4, cursor->mMissCount);
    MoveAfter(250);
    EXPECT_EQ(3, cursor->mMissCount);
    // Down to none, never below.
    for (int i = 0; i < 5; ++i) MoveAfter(3000);
    EXPECT_EQ(0, cursor->mMissCount);
}

TEST_F(OverlayCursorTest, NoMissIsForgivenWhilePunished) {
    cursor->mMissCount = 3;
    cursor->SetPunishment(4.0f);
    MoveAfter(3500);
    EXPECT_EQ(3, cursor->mMissCount);
    EXPECT_TRUE(cursor->mInverted);
}

TEST_F(OverlayCursorTest, ItemInHandAndCursorKinds) {
    EXPECT_EQ(OverlayCursor::kCursorNormal, cursor->GetCursorType());
    EXPECT_EQ(str("cur_normal"), cursor->GetCursorName());

    cursor->RequestCursor("cur_magnify");
    EXPECT_EQ(OverlayCursor::kCursorMagnify, cursor->GetCursorType());
    cursor->RequestCursor("no_such_kind");
    EXPECT_EQ(OverlayCursor::kCursorMagnify, cursor->GetCursorType());
    EXPECT_EQ(str("cur_magnify"), cursor->GetCursorName());

    // A kind set by number keeps the name, so a request of that name changes nothing.
    cursor->CursorChange(OverlayCursor::kCursorAim);
    cursor->RequestCursor("cur_magnify");
    EXPECT_EQ(OverlayCursor::kCursorAim, cursor->GetCursorType());

    cursor->PickUpItem("key", boost::shared_ptr<TSprite>());
    EXPECT_TRUE(cursor->IsItemInHand());
    EXPECT_EQ(str("key"), cursor->GetItemInHand());
    EXPECT_TRUE(cursor->ThisItemInHand("key"));
    EXPECT_FALSE(cursor->ThisItemInHand("coin"));
    EXPECT_EQ(OverlayCursor::kCursorTiny, cursor->GetCursorType());
    // With an item in hand the kind stays.
    cursor->RequestCursor("cur_move");
    cursor->CursorChange(OverlayCursor::kCursorAim);
    EXPECT_EQ(OverlayCursor::kCursorTiny, cursor->GetCursorType());

    cursor->ClearHand();
    EXPECT_FALSE(cursor->IsItemInHand());
    EXPECT_EQ(str(), cursor->GetItemInHand());
    EXPECT_TRUE(cursor->ThisItemInHand(""));
    EXPECT_EQ(OverlayCursor::kCursorNormal, cursor->GetCursorType());
}

TEST_F(OverlayCursorTest, HoveredZoneKeepsTheZonesFlag) {
    EXPECT_FALSE(cursor->RemoveHoveringZone());
    EXPECT_FALSE(cursor->AddHoveringZone(nullptr));
    TClickZone first(true, "door", "rect", boost::shared_ptr<TSprite>(), TRect(0, 0, 10, 10));
    TClickZone second(true, "box", "rect", boost::shared_ptr<TSprite>(), TRect(0, 0, 10, 10));
    first.SetCursorName("cur_magnify");
    first.SetHovered(true);
    EXPECT_TRUE(cursor->AddHoveringZone(&first));
    EXPECT_EQ(&first, cursor->GetHoveringZone());
    EXPECT_EQ(OverlayCursor::kCursorMagnify, cursor->GetCursorType());
    // Taking another zone lets the first go.
    second.SetHovered(true);
    EXPECT_TRUE(cursor->AddHoveringZone(&second));
    EXPECT_FALSE(first.IsHovered());
    EXPECT_TRUE(second.IsHovered());
    cursor->FlushZones();
    EXPECT_EQ(nullptr, cursor->GetHoveringZone());
    EXPECT_FALSE(second.IsHovered());
    EXPECT_FALSE(cursor->RemoveHoveringZone());
}
