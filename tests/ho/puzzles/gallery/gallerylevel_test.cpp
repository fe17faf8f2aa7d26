// The shooting gallery's level from its seeded generator, on the headless engine without the
// game: the first duck, plane and cloud as the layout fixes them, the spread of kinds, motions
// and start times, and a second call that gives the same layout and leaves nothing of the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/sprite/sprite.h"
#include "ho/puzzles/gallery/galleryfixture.h"
#include "puzzles/gallery/cloud.h"
#include "puzzles/gallery/duck.h"
#include "puzzles/gallery/ducktabloid.h"
#include "puzzles/gallery/ducktimer.h"
#include "puzzles/gallery/plane.h"
#include "puzzles/gallery/tirpuzzle.h"

using gallerytest::RunWithGalleryPictures;

namespace {

// One target's layout as plain values. Copying them out lets a layout be compared after its
// targets have been replaced by the next GenerateLevel call.
struct TLayoutEntry {
    float delay, fromX, fromY, toX, toY, duration;
    int motion, kind, score;
    // The floats are compared exactly, with no tolerance: the same seed must give the same values
    // to the last bit. Comparing two vectors of entries uses this pair by pair, so a change in the
    // order or number of targets also counts as a different layout.
    bool operator==(TLayoutEntry const& o) const {
        return delay == o.delay && fromX == o.fromX && fromY == o.fromY && toX == o.toX && toY == o.toY &&
               duration == o.duration && motion == o.motion && kind == o.kind && score == o.score;
    }
};

// Reads the targets in list order, front to back. Each entry in the list must be a TPoleTarget, as
// the cast's result is used unchecked.
std::vector<TLayoutEntry> Layout(TTirPuzzle const& gallery) {
    std::vector<TLayoutEntry> layout;
    for (TFo* fo : gallery.GetTargets()) {
        auto* t = dynamic_cast<TPoleTarget*>(fo);
        layout.push_back({t->GetStartDelay(), t->GetFrom().x, t->GetFrom().y, t->GetTo().x, t->GetTo().y,
                          t->GetDuration(), t->GetMotion(), t->GetKind(), t->GetScore()});
    }
    return layout;
}

// Walks index steps from the front of the list, so index 0 is the frontmost target. The index must
// be below the list's size, which isn't checked here. The result is null if the target there is
// not a TPoleTarget.
TPoleTarget* TargetAt(TTirPuzzle const& gallery, int index) {
    auto it = gallery.GetTargets().begin();
    std::advance(it, index);
    return dynamic_cast<TPoleTarget*>(*it);
}

}  // namespace

// Targets that are not drawn (waiting, frozen at their end or risen out) lie wholly outside the
// field, their poles too, at every moment of an attempt.
TEST(GalleryLevelTest, OnlyTargetsWhollyOutsideTheFieldAreLeftUndrawn) {
    TGameDriver game;
    RunWithGalleryPictures(game, [](TGameDriver&) {
        auto* gallery = new TTirPuzzle();
        gallery->GenerateLevel();
        int undrawn = 0;
        // 5200 ticks of 0.013 s make 67.6 s, which covers the full 60 seconds of an attempt and
        // the rise of the targets after it.
        for (int tick = 0; tick < 5200; ++tick) {
            // Tick 4700 is at 61.1 s, past the attempt's end; the remaining 500 ticks give the
            // targets 6.5 s to rise out.
            if (tick == 4700)
                for (TFo* target : gallery->GetTargets()) target->GoUp();
            gallery->UpdateLevel(0.013f);
            // Every tick is simulated, but the rectangles are looked at only on each tenth one,
            // 0.13 s apart.
            if (tick % 10) continue;
            for (TFo* fo : gallery->GetTargets()) {
                auto* target = dynamic_cast<TPoleTarget*>(fo);
                if (target->GetSprite()->mVisible) continue;
                ++undrawn;
                TRect const r = target->GetSprite()->GetRect(TDrawSpec(), -1);
                // Being past one edge of the 640 x 480 field is enough. A rectangle that just
                // touches an edge, such as right == 0, counts as outside.
                EXPECT_TRUE(r.right <= 0 || r.left >= 640 || r.bottom <= 0 || r.top >= 480)
                    << "tick " << tick << ": " << r.left << "," << r.top << " - " << r.right << ","
                    << r.bottom;
            }
        }
        // Without this the test would also pass if no target were ever hidden, since the check
        // above would then never run.
        EXPECT_GT(undrawn, 0);
        delete gallery;
    });
}

TEST(GalleryLevelTest, TheSeededLayoutIsTheSameOnEveryCall) {
    TGameDriver game;
    RunWithGalleryPictures(game, [](TGameDriver&) {
        auto* gallery = new TTirPuzzle();
        gallery->GenerateLevel();
        // Must stop the test on failure: the lookups below go up to index 59 and TargetAt does not
        // check its range.
        ASSERT_EQ(60u, gallery->GetTargets().size());

        // Front to back: the clouds (last made first), the planes, the ducks.
        TPoleTarget* firstDuck = TargetAt(*gallery, 59);
        ASSERT_NE(nullptr, dynamic_cast<TDuck*>(firstDuck));
        // The expected numbers are written to four decimals, so the tolerance is half a unit of
        // the fourth. The x ends are whole numbers and are compared exactly.
        EXPECT_NEAR(33.7057f, firstDuck->GetStartDelay(), 5e-5f);
        EXPECT_EQ(-100.0f, firstDuck->GetFrom().x);
        EXPECT_NEAR(199.9405f, firstDuck->GetFrom().y, 5e-5f);
        EXPECT_EQ(800.0f, firstDuck->GetTo().x);
        EXPECT_NEAR(164.9481f, firstDuck->GetTo().y, 5e-5f);
        EXPECT_NEAR(3.9626f, firstDuck->GetDuration(), 5e-5f);
        EXPECT_EQ(1, firstDuck->GetKind());
        EXPECT_EQ(0, firstDuck->GetMotion());
        EXPECT_EQ(1, firstDuck->GetScore());

        // Index 33 is the last of the planes in the list and so the first one made: 12 clouds take
        // 0 to 11, 22 planes 12 to 33 and 26 ducks 34 to 59.
        TPoleTarget* firstPlane = TargetAt(*gallery, 12 + 21);
        ASSERT_NE(nullptr, dynamic_cast<TPlane*>(firstPlane));
        EXPECT_NEAR(28.2337f, firstPlane->GetStartDelay(), 5e-5f);
        EXPECT_EQ(800.0f, firstPlane->GetFrom().x);
        EXPECT_NEAR(161.638f, firstPlane->GetFrom().y, 5e-5f);
        EXPECT_EQ(-100.0f, firstPlane->GetTo().x);
        EXPECT_NEAR(164.1314f, firstPlane->GetTo().y, 5e-5f);
        EXPECT_NEAR(5.0923f, firstPlane->GetDuration(), 5e-5f);
        EXPECT_EQ(1, firstPlane->GetKind());
        EXPECT_EQ(0, firstPlane->GetMotion());
        // A plane costs points when hit, while the duck above earns one and the cloud below gives
        // none.
        EXPECT_EQ(-2, firstPlane->GetScore());

        TPoleTarget* firstCloud = TargetAt(*gallery, 11);
        ASSERT_NE(nullptr, dynamic_cast<TCloud*>(firstCloud));
        EXPECT_NEAR(21.4446f, firstCloud->GetStartDelay(), 5e-5f);
        EXPECT_EQ(-300.0f, firstCloud->GetFrom().x);
        EXPECT_NEAR(160.2641f, firstCloud->GetFrom().y, 5e-5f);
        EXPECT_EQ(800.0f, firstCloud->GetTo().x);
        EXPECT_NEAR(17.6551f, firstCloud->GetTo().y, 5e-5f);
        EXPECT_NEAR(9.3677f, firstCloud->GetDuration(), 5e-5f);
        EXPECT_EQ(0, firstCloud->GetScore());
        // The last cloud made is at the very front, so both ends of the clouds' range are checked.
        EXPECT_NE(nullptr, dynamic_cast<TCloud*>(TargetAt(*gallery, 0)));

        int kinds[3] = {0, 0, 0};
        int waves = 0;
        int finishing = 0;
        float earliest = 1e9f;
        float latest = -1e9f;
        for (int i = 0; i < 60; ++i) {
            TPoleTarget* t = TargetAt(*gallery, i);
            // The start times are taken over all 60 targets, so this has to come before the line
            // that skips everything but ducks.
            earliest = std::min(earliest, t->GetStartDelay());
            latest = std::max(latest, t->GetStartDelay());
            if (!dynamic_cast<TDuck*>(t)) continue;
            // Indexes a three-element array, so a duck's kind must be 0, 1 or 2.
            ++kinds[t->GetKind()];
            if (t->GetMotion() == 1) ++waves;
            // Counts ducks whose whole path fits into the 60 seconds. The first duck does: 33.7057
            // + 3.9626 = 37.6683. Of the 26 ducks, 24 finish and two are still on their way when
            // time runs out.
            if (t->GetStartDelay() + t->GetDuration() <= 60.0f) ++finishing;
        }
        EXPECT_EQ(7, kinds[0]);
        EXPECT_EQ(9, kinds[1]);
        EXPECT_EQ(10, kinds[2]);
        EXPECT_EQ(13, waves);
        EXPECT_EQ(24, finishing);
        EXPECT_NEAR(3.5563f, earliest, 5e-5f);
        EXPECT_NEAR(59.4175f, latest, 5e-5f);

        // Again: the same layout, and under the layer only the new targets' sprites.
        std::vector<TLayoutEntry> const first = Layout(*gallery);
        // The result doesn't matter; using a target between the two calls must not change what the
        // second one generates.
        TargetAt(*gallery, 59)->HitTest(TPoint(0, 0));
        gallery->GenerateLevel();
        EXPECT_TRUE(first == Layout(*gallery));
        TSprite::TChildList const& layer = gallery->GetTargetsLayer()->mChildren;
        // Sprites left from the first call would make this more than 60. Together with the count
        // of one per new target below, it proves that the layer holds the new sprites and nothing
        // else.
        ASSERT_EQ(60u, layer.size());
        for (TFo* target : gallery->GetTargets())
            EXPECT_EQ(1, std::count(layer.begin(), layer.end(), target->GetSprite()));
        delete gallery;
    });
}

// The tenth point and the end of the 60 seconds on the same tick: the win stands.
TEST(GalleryLevelTest, ATenthPointOnTheTimeOutsTickWins) {
    TGameDriver game;
    RunWithGalleryPictures(game, [](TGameDriver&) {
        auto* gallery = new TTirPuzzle();
        // Waits for the window to open, for at most 100 ticks of 13 ms (1.3 s), so a gallery that
        // never opens fails the assertion below instead of hanging.
        for (int i = 0; i < 100 && !gallery->IsOpen(); ++i) {
            TGameDriver::Advance(13);
            gallery->OnTaskAnimate();
        }
        ASSERT_TRUE(gallery->IsOpen());
        // Goes straight to play without the signs, so the targets and the clock are set up by hand
        // here.
        gallery->SetState(TTirPuzzle::kTirPlay);
        gallery->GenerateLevel();
        gallery->GetTimer()->Launch();
        // Has to follow Launch, which sets the elapsed time back to 0. The next 13 ms tick takes
        // 59.995 to 60.008, past the limit.
        gallery->GetTimer()->mElapsed = 59.995f;
        gallery->GetScoreboard()->AddRemovePoint(10);
        TGameDriver::Advance(13);
        gallery->OnTaskAnimate();
        // Shows that the time did run out on this tick, so the win was really decided against the
        // time-out.
        EXPECT_EQ(60.0f, gallery->GetTimer()->mElapsed);
        EXPECT_EQ(TTirPuzzle::kTirWon, gallery->GetState());
        EXPECT_EQ(1, gallerytest::Played("tir_victory"));
        // Without the tenth point the same tick runs out the time.
        gallery->SetState(TTirPuzzle::kTirPlay);
        gallery->GetTimer()->Launch();
        gallery->GetTimer()->mElapsed = 59.995f;
        // Takes the board below ten points, so nothing competes with the time-out on the next
        // tick.
        gallery->GetScoreboard()->AddRemovePoint(-1);
        TGameDriver::Advance(13);
        gallery->OnTaskAnimate();
        EXPECT_EQ(TTirPuzzle::kTirTimeUpSign, gallery->GetState());
        delete gallery;
    });
}
