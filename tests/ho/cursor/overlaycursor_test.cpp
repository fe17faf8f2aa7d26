// The cursor overlay on the headless engine with the sample cursors, on the driver's clock:
// its sprite tree and registrations, the kinds asked for by name (deferred plain kinds, names
// that are no kind), the item in hand and the bag's drag release, misses and the punishment
// (inverted moves kept off the edges, the spin, the one-time warning), the hover text's fades
// and placements, the system cursor and a missing normal image.
#include "cursor/overlaycursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/luaglobalbinder.h"
#include "base/supercommanderscript.h"
#include "core/io/file.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/prefs/prefs.h"
#include "core/script/luaapi.h"
#include "core/sprite/sprite.h"
#include "core/task/tasklist.h"
#include "core/texture/texture.h"
#include "core/window/windowmanager.h"
#include "frontend/settings.h"
#include "ho/support/gamedriver.h"
#include "hud/inventory.h"
#include "scene/clickzone.h"

namespace {

// A bag that writes down what the hand tells it.
class TRecordingInventory : public TInventory {
public:
    TRecordingInventory() : TInventory(TVec2(93.0f, 686.0f), nullptr) {}
    void SetItemInHand(str name, bool inHand) override {
        TInventory::SetItemInHand(name, inHand);
        calls.push_back(std::string(inHand ? "in " : "out ") + name.c_str());
    }
    std::vector<std::string> calls;
};

class OverlayCursorTest : public ::testing::Test {
protected:
    using TBody = std::function<void(TGameDriver&, OverlayCursor&)>;

    // The engine with its 1024 x 768 window and the overlay, then body.
    void Run(TBody const& body, std::function<void()> const& before = nullptr) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            if (before) before();
            OverlayCursor* made = OverlayCursor::Create(TPoint(1, 1));
            cursor = made;
            Move(100, 100);  // the first move only takes the position
            body(g, *made);
            OverlayCursor::ShutDown();
            TSettings::DeleteSettings();
        });
    }

    void Send(int type, int x, int y, int code = 0) {
        TEvent event;
        event.type = type;
        event.code = code;
        event.x = x;
        event.y = y;
        cursor->HandleEvent(&event, false);
    }
    void Move(int x, int y) { Send(TEvent::kMouseMove, x, y); }
    // The pointer moves on after ms milliseconds.
    void MoveAfter(uint32_t ms) {
        TGameDriver::Advance(ms);
        Move(100 + static_cast<int>(TGameDriver::Now() % 7), 100);
    }
    // The overlay's task runs after ms milliseconds.
    void RunTask(uint32_t ms = 13) {
        TGameDriver::Advance(ms);
        cursor->Animate();
    }
    // The task runs every 13 ms for about that many seconds.
    void RunTaskFor(float seconds) {
        for (int step = 0; step * 13 < static_cast<int>(seconds * 1000.0f); ++step) RunTask();
    }
    std::vector<OverlayCursor::CursorType> VisibleKinds() const {
        std::vector<OverlayCursor::CursorType> visible;
        for (int type = 0; type < OverlayCursor::kCursorTypeCount; ++type) {
            auto const kind = static_cast<OverlayCursor::CursorType>(type);
            if (cursor->GetKindSprite(kind)->mVisible) visible.push_back(kind);
        }
        return visible;
    }
    static bool Contains(std::string const& log, std::string const& part) {
        return log.find(part) != std::string::npos;
    }
    static size_t Count(std::string const& log, std::string const& part) {
        size_t count = 0;
        for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++count;
        return count;
    }

    TGameDriver game;
    OverlayCursor* cursor = nullptr;
};

}  // namespace

TEST_F(OverlayCursorTest, IsOneWindowTaskAndSpriteTree) {
    Run([&](TGameDriver& g, OverlayCursor& overlay) {
        EXPECT_EQ(&overlay, OverlayCursor::overlayCursor);
        EXPECT_EQ(&overlay, OverlayCursor::GetInstance());
        EXPECT_TRUE(overlay.IsKindOf(TWindow::ClassId()));
        EXPECT_STREQ("OverlayCursor", overlay.GetTypeName());
        EXPECT_EQ(1024, overlay.GetWindowWidth());
        EXPECT_EQ(768, overlay.GetWindowHeight());
        EXPECT_TRUE(g.Platform()->GetTaskList()->Contains(&overlay));
        EXPECT_EQ(13u, overlay.GetPeriod());
        TTaskList* refresh = g.Platform()->GetRefreshListeners();
        EXPECT_EQ(1u, refresh->Size());
        refresh->DoAll(TTask::kIdlePass);  // the display lost its textures: slots made again

        // The root holds the hand, then the eight kinds in their fixed order, every one loaded.
        auto const& root = overlay.GetRoot();
        ASSERT_EQ(2u, root->mChildren.size());
        EXPECT_EQ(overlay.GetHand(), root->mChildren[0]);
        auto const& kinds = root->mChildren[1]->mChildren;
        using C = OverlayCursor;
        C::CursorType const order[] = {C::kCursorNormal,  C::kCursorTiny,     C::kCursorPuzzle,
                                       C::kCursorMove,    C::kCursorMoveDown, C::kCursorDisable,
                                       C::kCursorMagnify, C::kCursorAim};
        ASSERT_EQ(8u, kinds.size());
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(overlay.GetKindSprite(order[i]), kinds[i]) << i;
            EXPECT_TRUE(kinds[i]->mTexture) << i;
        }
        EXPECT_EQ(std::vector<C::CursorType>{C::kCursorNormal}, VisibleKinds());
        EXPECT_FALSE(overlay.mSystemMode);

        OverlayCursor::ShutDown();
        EXPECT_EQ(nullptr, OverlayCursor::overlayCursor);
        EXPECT_FALSE(g.Platform()->GetTaskList()->Contains(&overlay));
        EXPECT_EQ(0u, refresh->Size());
        cursor = OverlayCursor::GetInstance();  // made again on first use
        EXPECT_NE(nullptr, cursor);
        g.Turns(3);  // runs and draws the new one
    });
}

TEST_F(OverlayCursorTest, AtRestItWaitsForEventsAndWhileAnimatingEvery13Ms) {
    Run([&](TGameDriver&, OverlayCursor& overlay) {
        RunTask();
        EXPECT_FALSE(overlay.IsAnimating());
        EXPECT_EQ(TTask::kNotDue, overlay.TimeUntilDue());
        // A looping kind animates; a hover text fades; a fade of the whole cursor.
        overlay.SetCursor("cur_puzzle");
        EXPECT_TRUE(overlay.IsAnimating());
        EXPECT_LE(overlay.TimeUntilDue(), 13u);
        overlay.SetCursor("cur_normal");
        EXPECT_FALSE(overlay.IsAnimating());
        overlay.SetText("Hall");
        EXPECT_TRUE(overlay.IsAnimating());
        RunTaskFor(0.8f);
        EXPECT_FALSE(overlay.IsAnimating());
        overlay.mVisible = false;
        EXPECT_TRUE(overlay.IsAnimating());
        RunTaskFor(0.2f);
        EXPECT_GT(overlay.GetAlpha(), 0.0f);
        RunTaskFor(0.15f);
        EXPECT_FLOAT_EQ(0.0f, overlay.GetAlpha());
        EXPECT_FALSE(overlay.IsAnimating());
        overlay.mVisible = true;
        RunTaskFor(0.34f);
        EXPECT_FLOAT_EQ(1.0f, overlay.GetAlpha());
    });
}

TEST_F(OverlayCursorTest, KindsByNameAndNamesThatAreNoKind) {
    Run([&](TGameDriver& g, OverlayCursor& overlay) {
        using C = OverlayCursor;
        struct {
            char const* name;
            C::CursorType type;
        } const table[] = {
            {"cur_move", C::kCursorMove},       {"cur_move_down", C::kCursorMoveDown},
            {"cur_magnify", C::kCursorMagnify}, {"cur_puzzle", C::kCursorPuzzle},
            {"cur_disable", C::kCursorDisable}, {"cur_normal", C::kCursorNormal},
        };
        for (auto const& row : table) {
            overlay.SetCursor(row.name);
            EXPECT_EQ(row.type, overlay.GetCursorType()) << row.name;
            EXPECT_EQ(str(row.name), overlay.GetCursorName());
            EXPECT_EQ(std::vector<C::CursorType>{row.type}, VisibleKinds()) << row.name;
        }
        g.ClearLog();
        overlay.SetCursor("cur_magnify");
        for (int i = 0; i < 3; ++i) {
            overlay.SetCursor("cur_magnifyy");
            overlay.RequestCursor("cur_magnifyy");
        }
        EXPECT_EQ(C::kCursorMagnify, overlay.GetCursorType());
        EXPECT_EQ(str("cur_magnify"), overlay.GetCursorName());
        EXPECT_EQ(1u, Count(g.Log(), "cur_magnifyy")) << g.Log();
    });
}

TEST_F(OverlayCursorTest, PlainKindsWaitForThreeTenthsOfASecond) {
    Run([&](TGameDriver&, OverlayCursor& overlay) {
        // The wait counts while a plain kind is asked for, from the last immediate change.
        overlay.RequestCursor("cur_magnify");
        EXPECT_EQ(OverlayCursor::kCursorMagnify, overlay.GetCursorType());
        overlay.RequestCursor("cur_normal");
        EXPECT_TRUE(overlay.HasPendingCursor());
        RunTask(140);
        RunTask(140);
        RunTask(13);  // 0.293 s
        EXPECT_EQ(OverlayCursor::kCursorMagnify, overlay.GetCursorType());
        RunTask(13);  // 0.306 s
        EXPECT_EQ(OverlayCursor::kCursorNormal, overlay.GetCursorType());
        EXPECT_FALSE(overlay.HasPendingCursor());

        // The wait is not started again: a later plain request applies at the next run.
        RunTask(500);
        overlay.RequestCursor("cur_move");
        EXPECT_EQ(OverlayCursor::kCursorNormal, overlay.GetCursorType());
        RunTask(13);
        EXPECT_EQ(OverlayCursor::kCursorMove, overlay.GetCursorType());

        // An immediate request in between starts it again.
        overlay.RequestCursor("cur_puzzle");
        overlay.RequestCursor("cur_move_down");
        RunTask(13);
        EXPECT_EQ(OverlayCursor::kCursorPuzzle, overlay.GetCursorType());
        RunTaskFor(0.3f);
        EXPECT_EQ(OverlayCursor::kCursorMoveDown, overlay.GetCursorType());
    });
}

TEST_F(OverlayCursorTest, RequestsIgnoredForTheSameNameOrWithAnItemInHand) {
    Run([&](TGameDriver&, OverlayCursor& overlay) {
        // A kind set by number keeps the name: the request for "cur_normal" that every event
        // makes is the same name and changes nothing, so the aim stays.
        overlay.CursorChange(OverlayCursor::kCursorAim);
        EXPECT_EQ(OverlayCursor::kCursorAim, overlay.GetCursorType());
        Move(200, 200);
        Send(TEvent::kMouseDown, 200, 200);
        RunTaskFor(0.5f);
        EXPECT_EQ(OverlayCursor::kCursorAim, overlay.GetCursorType());
        EXPECT_FALSE(overlay.HasPendingCursor());

        overlay.PickUpItem("key", TSprite::Create(0));
        EXPECT_EQ(OverlayCursor::kCursorTiny, overlay.GetCursorType());
        overlay.RequestCursor("cur_magnify");
        overlay.CursorChange(OverlayCursor::kCursorAim);
        overlay.SetCursor("cur_puzzle");
        RunTaskFor(0.5f);
        EXPECT_EQ(OverlayCursor::kCursorTiny, overlay.GetCursorType());
        EXPECT_EQ(std::vector<OverlayCursor::CursorType>{OverlayCursor::kCursorTiny}, VisibleKinds());

        overlay.ClearHand();
        EXPECT_EQ(OverlayCursor::kCursorNormal, overlay.GetCursorType());
        EXPECT_EQ(std::vector<OverlayCursor::CursorType>{OverlayCursor::kCursorNormal}, VisibleKinds());
    });
}

TEST_F(OverlayCursorTest, ItemInHandFollowsThePointerAndTellsTheBag) {
    Run([&](TGameDriver&, OverlayCursor& overlay) {
        TRecordingInventory bag;
        EXPECT_EQ(&bag, overlay.mInventory);
        auto key = TSprite::Create(0, TTexture::Get("cursor/aim"));
        auto coin = TSprite::Create(0, TTexture::Get("cursor/cur_disable"));
        overlay.PickUpItem("key", key);
        EXPECT_TRUE(overlay.IsItemInHand());
        EXPECT_EQ(str("key"), overlay.GetItemInHand());
        EXPECT_TRUE(overlay.ThisItemInHand("key"));
        EXPECT_FALSE(overlay.ThisItemInHand("coin"));
        ASSERT_EQ(1u, overlay.GetHand()->mChildren.size());
        auto const& held = overlay.GetHand()->mChildren[0];
        EXPECT_EQ(key->mTexture, held->mTexture);
        EXPECT_EQ(-1, held->mLayer);
        EXPECT_TRUE(held->mDrawSpec.mFlags & TDrawSpec::kUseCenter);

        // A second item puts the first back in the bag.
        overlay.PickUpItem("coin", coin);
        EXPECT_EQ(str("coin"), overlay.GetItemInHand());
        ASSERT_EQ(1u, overlay.GetHand()->mChildren.size());
        EXPECT_EQ(coin->mTexture, overlay.GetHand()->mChildren[0]->mTexture);
        EXPECT_EQ(str("coin"), bag.GetItemInHand());

        overlay.ClearHand();
        EXPECT_FALSE(overlay.IsItemInHand());
        EXPECT_EQ(str(), overlay.GetItemInHand());
        EXPECT_TRUE(overlay.ThisItemInHand(""));  // the flag is not asked
        EXPECT_TRUE(overlay.GetHand()->mChildren.empty());
        EXPECT_EQ((std::vector<std::string>{"in key", "out key", "in coin", "out coin"}), bag.calls);
    });
    EXPECT_EQ(nullptr, OverlayCursor::overlayCursor);
}

TEST_F(OverlayCursorTest, DragReleaseClearsTheHandAtTheNextRunUnlessDragModeEnds) {
    Run([&](TGameDriver&, OverlayCursor& overlay) {
        TRecordingInventory bag;
        // A release the bag did not take: the item goes back at the next run, not before.
        overlay.PickUpItem("key", TSprite::Create(0));
        overlay.SetDragMode(true);
        Send(TEvent::kMouseUp, 300, 300);
        EXPECT_TRUE(overlay.IsItemInHand());
        RunTask();
        EXPECT_FALSE(overlay.IsItemInHand());
        EXPECT_FALSE(overlay.GetDragMode());
        EXPECT_EQ(str(), bag.GetItemInHand());

        // The bag takes the release of the press that took the item: it stays in hand.
        overlay.PickUpItem("key", TSprite::Create(0));
        overlay.SetDragMode(true);
        Send(TEvent::kMouseUp, 300, 300);
        overlay.SetDragMode(false);
        RunTask();
        EXPECT_TRUE(overlay.IsItemInHand());
        // Without drag mode a release leaves the hand alone.
        Send(TEvent::kMouseUp, 300, 300);
        RunTask();
        EXPECT_TRUE(overlay.IsItemInHand());
    });
}

TEST_F(OverlayCursorTest, NinthMissInARowStartsOnePunishmentThatMissesDoNotFeed) {
    Run([&](TGameDriver&, OverlayCursor& overlay) {
        int punishments = 0;
        for (int i = 0; i < 8; ++i) punishments += overlay.CountMiss();
        EXPECT_EQ(8, overlay.mMissCount);
        EXPECT_FALSE(overlay.mInverted);
        punishments += overlay.CountMiss();
        EXPECT_EQ(1, punishments);
        EXPECT_EQ(0, overlay.mMissCount);
        EXPECT_TRUE(overlay.mInverted);
        EXPECT_FLOAT_EQ(4.0f, overlay.GetPunishTime());

        for (int i = 0; i < 20; ++i) punishments += overlay.CountMiss();
        EXPECT_EQ(1, punishments);
        EXPECT_EQ(0, overlay.mMissCount);

        // The time is counted at mouse moves: still punished at 3.5 s, over at 4.0 s.
        MoveAfter(1000);
        MoveAfter(2500);
        EXPECT_TRUE(overlay.mInverted);
        MoveAfter(500);
        EXPECT_FALSE(overlay.mInverted);
        EXPECT_FLOAT_EQ(0.0f, overlay.GetPunishTime());
        EXPECT_FALSE(overlay.CountMiss());
        EXPECT_EQ(1, overlay.mMissCount);
    });
}

TEST_F(OverlayCursorTest, OneMissIsForgivenForEveryThreeSecondsOfMoves) {
    Run([&](TGameDriver&, OverlayCursor& overlay) {
        for (int i = 0; i < 5; ++i) overlay.CountMiss();
        MoveAfter(2750);
        EXPECT_EQ(5, overlay.mMissCount);
        MoveAfter(250);
        EXPECT_EQ(4, overlay.mMissCount);
        for (int i = 0; i < 11; ++i) MoveAfter(250);
        EXPECT_EQ(4, overlay.mMissCount);
        MoveAfter(250);
        EXPECT_EQ(3, overlay.mMissCount);
        for (int i = 0; i < 5; ++i) MoveAfter(3000);
        EXPECT_EQ(0, overlay.mMissCount);

        // None is forgiven while punished.
        overlay.mMissCount = 3;
        overlay.SetPunishment(4.0f);
        MoveAfter(3500);
        EXPECT_EQ(3, overlay.mMissCount);
    });
}

TEST_F(OverlayCursorTest, PunishedPointerMovesAgainstTheHandAndStaysOffTheEdges) {
    Run([&](TGameDriver& g, OverlayCursor& overlay) {
        Move(500, 400);
        overlay.SetPunishment(4.0f);
        // Each step goes back by 1.25 times the hand's step, truncated.
        Move(510, 396);
        EXPECT_EQ(TPoint(498, 401), overlay.mPos);  // 510 - 12, 396 + 5

        std::mt19937 rng(117);
        std::uniform_int_distribution<int> step(-400, 400);
        TPoint hand(512, 384);
        for (int i = 0; i < 400; ++i) {
            hand = TPoint(hand.x + step(rng), hand.y + step(rng));
            Move(hand.x, hand.y);
            ASSERT_GE(overlay.mPos.x, 5) << i;
            ASSERT_LE(overlay.mPos.x, 1019) << i;
            ASSERT_GE(overlay.mPos.y, 5) << i;
            ASSERT_LE(overlay.mPos.y, 763) << i;
        }

        // The drawn cursor spins a tenth of a radian a frame; the end of the punishment undoes it.
        g.DrawWithoutTurn();
        g.DrawWithoutTurn();
        TMat3 const& spun = overlay.GetRoot()->mDrawSpec.mMatrix;
        EXPECT_NEAR(std::cos(0.2f), spun[0].x, 1e-4);
        EXPECT_NEAR(std::sin(0.2f), spun[0].y, 1e-4);
        overlay.mDebug = true;  // the read-out draws too
        g.DrawWithoutTurn();
        overlay.mDebug = false;
        TPoint const at = overlay.mPos;
        overlay.SetInvertMode(false);
        TMat3 const& still = overlay.GetRoot()->mDrawSpec.mMatrix;
        EXPECT_FLOAT_EQ(1.0f, still[0].x);
        EXPECT_FLOAT_EQ(0.0f, still[0].y);
        EXPECT_FLOAT_EQ(static_cast<float>(at.x), still[2].x);
        EXPECT_FLOAT_EQ(static_cast<float>(at.y), still[2].y);

        // Not punished, the pointer is where the hand is.
        Move(700, 300);
        Move(720, 310);
        EXPECT_EQ(TPoint(720, 310), overlay.mPos);
    });
}

TEST_F(OverlayCursorTest, ClampedAxisKeepsItsBoundAsTheLastPosition) {
    Run([&](TGameDriver&, OverlayCursor& overlay) {
        overlay.SetPunishment(4.0f);
        Move(1010, 100);  // from (100, 100): 1010 - 1137 is off the left edge
        EXPECT_EQ(TPoint(5, 100), overlay.mPos);
        // The bound became the last position: a step from 5 to 1 goes back to 6 (from 1010 it
        // would have gone far right).
        Move(1, 100);
        EXPECT_EQ(TPoint(6, 100), overlay.mPos);
        Move(9, 100);  // 9 - 3
        EXPECT_EQ(TPoint(6, 100), overlay.mPos);
        // Down past the bottom, up past the top.
        Move(6, 20);  // 20 + 100 = 120
        EXPECT_EQ(TPoint(6, 120), overlay.mPos);
        Move(6, 800);  // 800 - 850
        EXPECT_EQ(TPoint(6, 5), overlay.mPos);
        Move(6, 0);  // 0 + 6
        EXPECT_EQ(TPoint(6, 6), overlay.mPos);
        Move(6, 400);  // 400 - 492
        EXPECT_EQ(TPoint(6, 5), overlay.mPos);
        Move(6, 100);  // from 5: 100 - 118
        EXPECT_EQ(TPoint(6, 5), overlay.mPos);
        Move(6, -200);  // from 5: -200 + 256 = 56
        EXPECT_EQ(TPoint(6, 56), overlay.mPos);
        Move(6, -400);  // from 56: -400 + 570 = 170
        EXPECT_EQ(TPoint(6, 170), overlay.mPos);
        Move(6, -900);  // from 170: -900 + 1337 = 437
        EXPECT_EQ(TPoint(6, 437), overlay.mPos);
        Move(6, -1200);  // from 437: -1200 + 2046 = 846, past the bottom
        EXPECT_EQ(TPoint(6, 763), overlay.mPos);
    });
}

TEST_F(OverlayCursorTest, FirstPunishmentWarnsOncePlayersWhoHaveNotFinished) {
    auto warnings = [] {
        int count = 0;
        for (TMessage* message : TWindowManager::GetInstance()->GetQueuedMessages()) {
            auto* script = TMessage::GetCast<SuperCommanderScript>(message);
            if (!script) continue;
            EXPECT_EQ(str(OverlayCursor::kPunishmentWarning), script->script);
            EXPECT_EQ(str(), script->owner);
            ++count;
        }
        return count;
    };
    Run([&](TGameDriver&, OverlayCursor& overlay) {
        TSettings* settings = TSettings::CreateSettings();
        settings->CreateNewUser("Ann");  // neither punished nor finished yet
        settings->CreateNewUser("Bob");
        settings->mPrefs->SetStr("isgamefinished", "yes", 1, true);
        settings->SetCurrentUser(0);
        EXPECT_STREQ("PopUpTutorialType2(\"chapter0_level0_scene0_pop_up_message_8\",308,248,false);",
                     OverlayCursor::kPunishmentWarning);

        overlay.SetPunishment(4.0f);
        EXPECT_EQ(1, warnings());
        EXPECT_EQ(str("yes"), settings->mPrefs->GetStr("punished", "", 0));
        TPrefs saved(true);  // the file holds it already
        EXPECT_EQ(str("yes"), saved.GetStr("punished", "", 0));
        overlay.SetPunishment(4.0f);
        EXPECT_EQ(1, warnings());

        settings->SetCurrentUser(1);  // finished the game: never warned
        overlay.SetPunishment(4.0f);
        EXPECT_EQ(1, warnings());
        EXPECT_EQ(str("yes"), settings->mPrefs->GetStr("punished", "", 1));
        EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
    });
}

TEST_F(OverlayCursorTest, HoveredZoneGivesItsKindAndTextUntilThePointerLeavesIt) {
    Run([&](TGameDriver&, OverlayCursor& overlay) {
        EXPECT_FALSE(overlay.RemoveHoveringZone());
        EXPECT_FALSE(overlay.AddHoveringZone(nullptr));
        TClickZone door(true, "door", "rect", boost::shared_ptr<TSprite>(), TRect(200, 200, 300, 300));
        TClickZone box(true, "box", "rect", boost::shared_ptr<TSprite>(), TRect(600, 200, 700, 300));
        door.SetCursorName("cur_magnify");
        door.SetCursorText("Brass door");
        box.SetCursorName("cur_puzzle");
        box.SetCursorText("Music box");

        door.SetHovered(true);
        EXPECT_TRUE(overlay.AddHoveringZone(&door));
        EXPECT_EQ(&door, overlay.GetHoveringZone());
        EXPECT_EQ(OverlayCursor::kCursorMagnify, overlay.GetCursorType());
        RunTaskFor(0.8f);
        EXPECT_EQ(str("Brass door"), overlay.GetText());
        EXPECT_FLOAT_EQ(1.0f, overlay.GetTextAlpha());

        // Another zone lets the first go: its text fades out for the new one.
        box.SetHovered(true);
        EXPECT_TRUE(overlay.AddHoveringZone(&box));
        EXPECT_FALSE(door.IsHovered());
        EXPECT_TRUE(box.IsHovered());
        EXPECT_EQ(OverlayCursor::kCursorPuzzle, overlay.GetCursorType());
        EXPECT_EQ(str("Music box"), overlay.GetNextText());
        EXPECT_TRUE(overlay.IsTextFadingOut());

        // Events inside the zone keep its kind; the every-event request for the normal kind
        // does not stick.
        Move(650, 250);
        Move(655, 250);
        Send(TEvent::kMouseDown, 655, 250);
        Send(TEvent::kMouseUp, 655, 250);
        RunTaskFor(0.5f);
        EXPECT_EQ(&box, overlay.GetHoveringZone());
        EXPECT_EQ(OverlayCursor::kCursorPuzzle, overlay.GetCursorType());

        // A press outside it lets it go; the normal kind follows after its wait.
        Send(TEvent::kMouseDown, 100, 100);
        Move(100, 100);
        EXPECT_EQ(nullptr, overlay.GetHoveringZone());
        EXPECT_FALSE(box.IsHovered());
        Move(101, 100);
        RunTaskFor(0.5f);
        EXPECT_EQ(OverlayCursor::kCursorNormal, overlay.GetCursorType());
        EXPECT_FALSE(overlay.IsTextShown());

        // Flushed, and a zone that goes while hovered leaves the overlay.
        door.SetHovered(true);
        overlay.AddHoveringZone(&door);
        overlay.FlushZones();
        EXPECT_EQ(nullptr, overlay.GetHoveringZone());
        EXPECT_FALSE(door.IsHovered());
        {
            TClickZone brief(true, "brief", "rect", boost::shared_ptr<TSprite>(), TRect(0, 0, 10, 10));
            brief.SetHovered(true);
            overlay.AddHoveringZone(&brief);
        }
        EXPECT_EQ(nullptr, overlay.GetHoveringZone());
    });
}

TEST_F(OverlayCursorTest, HoverTextWaitsFadesInAndOutAndWaitsForTheNext) {
    Run([&](TGameDriver&, OverlayCursor& overlay) {
        overlay.SetText("");  // ignored
        EXPECT_FALSE(overlay.IsTextShown());
        overlay.SetText("Brass door");
        EXPECT_TRUE(overlay.IsTextShown());
        RunTask();
        EXPECT_EQ(str("Brass door"), overlay.GetText());
        RunTaskFor(0.45f);
        EXPECT_FLOAT_EQ(0.0f, overlay.GetTextAlpha());  // still waiting
        RunTaskFor(0.15f);
        EXPECT_GT(overlay.GetTextAlpha(), 0.0f);
        EXPECT_LT(overlay.GetTextAlpha(), 1.0f);
        RunTaskFor(0.2f);
        EXPECT_FLOAT_EQ(1.0f, overlay.GetTextAlpha());
        EXPECT_FALSE(overlay.IsTextFadingIn());

        // The text on show again: no new fade.
        overlay.SetText("Brass door");
        RunTask();
        EXPECT_FLOAT_EQ(1.0f, overlay.GetTextAlpha());

        // Another text waits for this one to fade out, then waits and fades in itself.
        overlay.SetText("Study");
        EXPECT_EQ(str("Study"), overlay.GetNextText());
        RunTaskFor(0.13f);
        EXPECT_EQ(str("Brass door"), overlay.GetText());
        EXPECT_LT(overlay.GetTextAlpha(), 1.0f);
        RunTaskFor(0.13f);
        EXPECT_EQ(str("Study"), overlay.GetText());
        EXPECT_TRUE(overlay.IsTextFadingIn());

        // Going back to the text fading out keeps it, fading in again.
        overlay.CleanText("Study");
        EXPECT_TRUE(overlay.IsTextFadingOut());
        overlay.SetText("Study");
        EXPECT_TRUE(overlay.IsTextFadingIn());
        EXPECT_FALSE(overlay.IsTextFadingOut());

        // A text that is neither shown nor waiting is not cleaned; the shown one fades away.
        overlay.CleanText("Hall");
        EXPECT_FALSE(overlay.IsTextFadingOut());
        overlay.CleanText();
        RunTaskFor(0.3f);
        EXPECT_FALSE(overlay.IsTextShown());
        EXPECT_FLOAT_EQ(0.0f, overlay.GetTextAlpha());
    });
}

// Where the white text lies, for a pointer: below right (left-aligned), near the right edge to
// the left of the pointer (right-aligned), near the bottom above the pointer.
TEST_F(OverlayCursorTest, HoverTextKeepsOffTheRightAndBottomEdges) {
    Run([&](TGameDriver& g, OverlayCursor& overlay) {
        overlay.SetText("Brass door key");
        RunTaskFor(0.8f);
        ASSERT_FLOAT_EQ(1.0f, overlay.GetTextAlpha());
        // White pixels in a band of the text's line, x from left to right - 1.
        auto whiteIn = [&](int left, int right, int top) {
            int count = 0;
            for (int y = top + 10; y < top + 40; y += 2) {
                for (int x = std::max(left, 0); x < std::min(right, 1024); x += 2) {
                    if (y >= 0 && y < 768 && (g.Pixel(x, y) & 0xF0F0F0) == 0xF0F0F0) ++count;
                }
            }
            return count;
        };
        struct {
            TPoint pointer;
            bool left;   // drawn left of the pointer, right-aligned
            bool above;  // drawn above the pointer
        } const cases[] = {
            {TPoint(300, 300), false, false},
            {TPoint(1000, 300), true, false},
            {TPoint(1000, 740), true, true},
            {TPoint(300, 740), false, true},
        };
        for (auto const& c : cases) {
            overlay.mPos = c.pointer;
            g.DrawWithoutTurn();
            int const x = c.pointer.x, y = c.pointer.y;
            int const rightSide = whiteIn(x + 55, x + 95, y - 32) + whiteIn(x + 55, x + 95, y + 32);
            int const leftSide = whiteIn(x - 45, x - 1, y - 32) + whiteIn(x - 45, x - 1, y + 32);
            int const below = whiteIn(x - 45, x + 95, y + 32);
            int const aboveRow = whiteIn(x - 45, x + 95, y - 32);
            SCOPED_TRACE(testing::Message() << "pointer " << x << ", " << y);
            EXPECT_GT(c.left ? leftSide : rightSide, 10);
            EXPECT_EQ(0, c.left ? rightSide : leftSide);
            EXPECT_GT(c.above ? aboveRow : below, 10);
            EXPECT_EQ(0, c.above ? below : aboveRow);
        }
    });
}

TEST_F(OverlayCursorTest, SystemModeHidesTheDrawnKindsAndShowsThePlatformCursor) {
    Run([&](TGameDriver& g, OverlayCursor& overlay) {
        TSettings* settings = TSettings::CreateSettings();
        settings->CreateNewUser("Ann");
        EXPECT_FALSE(overlay.mSystemMode);
        settings->ToggleSystemCursor();
        EXPECT_TRUE(overlay.mSystemMode);
        EXPECT_FALSE(overlay.GetRoot()->mChildren[1]->mVisible);
        overlay.SetCursor("cur_move");  // the slots carry no image: the arrow stays
        g.Turns(2);
        settings->ToggleSystemCursor();
        EXPECT_FALSE(overlay.mSystemMode);
        EXPECT_TRUE(overlay.GetRoot()->mChildren[1]->mVisible);

        // A profile's stored switch is applied when it becomes the current one.
        settings->CreateNewUser("Bob");
        settings->mPrefs->SetInt("systemcursor", 1, 0, true);
        settings->SetCurrentUser(0);
        EXPECT_TRUE(overlay.mSystemMode);
        settings->SetCurrentUser(1);
        EXPECT_FALSE(overlay.mSystemMode);
        overlay.RefreshTextures();
    });
}

TEST_F(OverlayCursorTest, MissingNormalImageFallsBackToTheSystemCursor) {
    str const normal = "cursor/curnormal.xml";
    static char broken[] = "<sequence";
    Run(
        [&](TGameDriver& g, OverlayCursor& overlay) {
            EXPECT_TRUE(overlay.mSystemMode);
            EXPECT_FALSE(overlay.GetKindSprite(OverlayCursor::kCursorNormal)->mTexture);
            EXPECT_TRUE(overlay.GetKindSprite(OverlayCursor::kCursorTiny)->mTexture);
            EXPECT_TRUE(Contains(g.Log(), "system cursor")) << g.Log();
            EXPECT_TRUE(Contains(g.Log(), "cursor/curnormal")) << g.Log();
            Send(TEvent::kMouseDown, 10, 10);  // no animation to play
            g.Turns(3);
        },
        [&] { TFile::AddMemoryFile(normal, broken, sizeof broken - 1); });
}

// The five functions as the script commander's scripts call them; they reach the overlay there
// is when they run.
TEST_F(OverlayCursorTest, LuaFunctionsReachTheHandAndTheKind) {
    Run([&](TGameDriver&, OverlayCursor& overlay) {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        auto liveness = std::make_shared<TLuaLiveness>();
        std::vector<str> names;
        TLuaGlobalBinder bind(L, liveness, "the test", &names);
        OverlayCursor::RegisterLuaFunctions(bind);
        EXPECT_EQ(5u, names.size());
        for (str const& name : names)
            EXPECT_TRUE(TLuaGlobalBinder::Holds(L, name.c_str(), liveness)) << name.c_str();
        auto eval = [L](char const* text) {
            std::string const chunk = std::string("result = tostring(") + text + ")";
            EXPECT_EQ(0, luaL_dostring(L, chunk.c_str())) << text;
            lua_getglobal(L, "result");
            std::string value = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
            lua_pop(L, 1);
            return value;
        };
        EXPECT_EQ("false", eval("IsItemInHand()"));
        EXPECT_EQ("", eval("GetItemInHand()"));
        EXPECT_EQ("true", eval("CheckItemInHand('')"));
        overlay.PickUpItem("lantern", TSprite::Create(0));
        EXPECT_EQ("true", eval("IsItemInHand()"));
        EXPECT_EQ("lantern", eval("GetItemInHand()"));
        EXPECT_EQ("true", eval("CheckItemInHand('lantern')"));
        EXPECT_EQ("false", eval("CheckItemInHand('key')"));
        auto run = [L](char const* text) { EXPECT_EQ(0, luaL_dostring(L, text)) << text; };
        run("ClearHand()");
        EXPECT_FALSE(overlay.IsItemInHand());
        run("SetCursor('cur_disable')");
        EXPECT_EQ(OverlayCursor::kCursorDisable, overlay.GetCursorType());
        run("SetCursor('cur_move')");  // set, not requested: at once
        EXPECT_EQ(OverlayCursor::kCursorMove, overlay.GetCursorType());
        lua_close(L);
    });
}
