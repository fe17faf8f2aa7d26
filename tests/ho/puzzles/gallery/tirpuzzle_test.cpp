// The shooting gallery played in the sample chapter through the puzzle driver: it opens only
// with the bullets (used up) or once armed; the ready and go signs pass and ten ducks shot where
// the layout puts them win; the prize stand comes down and a shot on its handle gives the item
// and closes the gallery. The time-out shows its signs and restarts with the same layout and
// score 0; a cloud in front of a duck takes the shot; the scoreboard's strip takes no hits; a
// press during a sign sends it up; the skip wins without the victory sound; a gallery without
// its cloud picture and its music plays and closes; the puzzle room's plaque opens it.
#include "puzzles/gallery/tirpuzzle.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "effects/fxsprite.h"
#include "frontend/loadingscreen.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "ho/support/puzzledriver.h"
#include "hud/gui.h"
#include "puzzles/gallery/cloud.h"
#include "puzzles/gallery/duck.h"
#include "puzzles/gallery/ducktabloid.h"
#include "puzzles/gallery/ducktimer.h"
#include "puzzles/gallery/prize.h"
#include "puzzles/gallery/tablet.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "soundsystem/soundsystem.h"

namespace {

char const* const kNotArmed = "Overlay_Message(\"tir_puzzle_message_1\",3000,false);";
char const* const kArmed = "Action/Chapter/SetGlobalState(tir_armed,yes,)";
char const* const kHandleTaken = "Action/Chapter/SetGlobalState(handle_taken,yes,)";
char const* const kActivateGameScreen = "Action/GameWindow/ActivateGameScreen(,,)";
// The handle (56 x 76) with the stand down at (320, 300).
char const* const kHandleGiven =
    "SetClickZone('tir_puzzle_object',false); PickUpItem3('bg1.handle.grobj','bg1.handle_i.png',580,356);";
TPoint const kCloseOnScreen(254 + 636 + 14, 115 + 16 + 14);
TPoint const kSkipOnScreen(254 + 636 + 60, 115 + 469 + 24);

TPoint OnScreen(TVec2 const& field) {
    return TPoint(288 + static_cast<int>(field.x), 144 + static_cast<int>(field.y));
}

int PlayingNow(char const* id) {
    int count = 0;
    for (auto const& entry : TSoundSystem::GetInstance()->GetPlayingSounds())
        if (entry.second.mSoundId == str(id)) ++count;
    return count;
}

bool MusicPlays(TTirPuzzle const& gallery) {
    for (auto const& entry : TSoundSystem::GetInstance()->GetPlayingSounds())
        if (entry.second.mName == gallery.GetMusicName() && entry.second.mSoundId == str("tir_begin"))
            return true;
    return false;
}

bool Contains(TPoleTarget& target, TVec2 const& point) {
    TRect const r = target.GetTargetSprite()->GetRect(target.GetSprite()->mDrawSpec, 0);
    return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
}

// A point on the body of a live duck in the open field that no target in front of it covers.
bool FindShootableDuck(TTirPuzzle const& gallery, TVec2* shot) {
    std::vector<TPoleTarget*> inFront;
    for (TFo* fo : gallery.GetTargets()) {
        auto* target = dynamic_cast<TPoleTarget*>(fo);
        TVec2 const at = target->GetPos();
        bool const liveDuck = dynamic_cast<TDuck*>(target) && target->IsAlive();
        if (liveDuck && at.x >= 60 && at.x < 620 && at.y >= 20 && at.y < 460) {
            bool covered = false;
            for (TPoleTarget* front : inFront)
                if ((front->IsAlive() || dynamic_cast<TCloud*>(front)) && Contains(*front, at))
                    covered = true;
            if (!covered) {
                *shot = at;
                return true;
            }
        }
        inFront.push_back(target);
    }
    return false;
}

// The middle of a live duck's body under the middle part of a cloud.
bool FindCloudOverDuck(TTirPuzzle const& gallery, TVec2* shot, TPoleTarget** duck) {
    for (TFo* fo : gallery.GetTargets()) {
        auto* cloud = dynamic_cast<TCloud*>(fo);
        if (!cloud) continue;
        TVec2 const c = cloud->GetPos();
        for (TFo* other : gallery.GetTargets()) {
            auto* target = dynamic_cast<TDuck*>(other);
            if (!target || !target->IsAlive()) continue;
            TVec2 const d = target->GetPos();
            if (std::fabs(c.x - d.x) > 20.0f || std::fabs(c.y - d.y) > 15.0f) continue;
            if (d.x < 60 || d.x >= 630 || d.y < 0 || d.y >= 470) continue;
            *shot = d;
            *duck = target;
            return true;
        }
    }
    return false;
}

bool GalleryReadsFrames() {
    char const* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string(driver) == "offscreen";
}

// The X screen into the file, by "import -window root <file>" (no shell): run under Xvfb with
// SDL_VIDEODRIVER=x11 and VELMORA_SCREENSHOT naming a picture file.
bool GalleryScreenshot(char const* path) {
    char const* const args[] = {"import", "-window", "root", path, nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "import", nullptr, nullptr, const_cast<char* const*>(args), environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The gallery's group, loaded behind a loading screen as the chapter's groups are.
void LoadGalleryGroup(TGameDriver& g) {
    ResGroup* group = TResourceManager::GetInstance()->GetResGroup("tir");
    ASSERT_NE(nullptr, group);
    if (group->mLoaded) return;
    TWindowManager* windows = TWindowManager::GetInstance();
    TModalWindow* under = windows->GetTopModalWindow();
    auto* level = new TModalWindow;
    level->SetName("Loading Modal");
    auto* screen = new TLoadingScreen(0);
    level->AdoptChild(screen, false);
    windows->PushModal(level);
    screen->CInit();
    screen->AddResGroup(group);
    screen->Start();
    for (int turn = 0; turn < 400 && windows->GetTopModalWindow() != under; ++turn) g.Turn();
    ASSERT_TRUE(group->mLoaded);
}

class TirPlayTest : public ::testing::Test {
protected:
    void Run(std::function<void(TPuzzleDriver&)> const& body) {
        game.RunGame([&](TGameDriver& g) {
            TPuzzleDriver puzzles(g);
            ASSERT_TRUE(puzzles.EnterChapter());
            LoadGalleryGroup(g);
            body(puzzles);
        });
    }
    // Opened and grown in; the first state is the ready sign.
    static TTirPuzzle* OpenGallery(TPuzzleDriver& puzzles) {
        auto* gallery = puzzles.Open<TTirPuzzle>("Tir");
        if (gallery && puzzles.StepUntil([&] { return gallery->IsOpen(); }, 60) <= 0) return nullptr;
        return gallery;
    }
    static bool PlayUntil(TPuzzleDriver& puzzles, TTirPuzzle& gallery, int state, int limit) {
        return puzzles.StepUntil([&] { return gallery.GetState() == state; }, limit) >= 0;
    }
    static TGui* Gui(TPuzzleDriver& puzzles) { return puzzles.Window()->GetGui(); }
    TGameDriver game;
};

}  // namespace

TEST_F(TirPlayTest, TheBulletsOpenItAndTenDucksWinTheHandle) {
    Run([&](TPuzzleDriver& puzzles) {
        EXPECT_EQ(nullptr, puzzles.Open("Tir"));
        EXPECT_EQ(1, puzzles.CountScripts(kNotArmed));
        EXPECT_TRUE(Gui(puzzles)->IsHintSystemActive());

        Gui(puzzles)->AddItemToInventory("Bullets");
        ASSERT_TRUE(Gui(puzzles)->IsItemInInventory("Bullets"));
        TTirPuzzle* gallery = OpenGallery(puzzles);
        ASSERT_NE(nullptr, gallery);
        EXPECT_EQ(1, puzzles.CountMessages(kArmed));
        EXPECT_EQ("yes", puzzles.State("tir_armed"));
        EXPECT_FALSE(Gui(puzzles)->IsItemInInventory("Bullets"));
        EXPECT_TRUE(MusicPlays(*gallery));
        EXPECT_EQ(TTirPuzzle::kTirReadySign, gallery->GetState());

        // Ready (1 s), go (1 s), each dropping in and rising out in about 0.29 s.
        int const signs = puzzles.StepUntil([&] { return gallery->GetState() == TTirPuzzle::kTirPlay; }, 400);
        EXPECT_GE(signs, 240);
        EXPECT_LE(signs, 256);
        ASSERT_EQ(60u, gallery->GetTargets().size());
        EXPECT_EQ(0.0f, gallery->GetTimer()->mElapsed);

        int shots = 0;
        int steps = 0;
        while (gallery->GetScoreboard()->mScore < 10 && gallery->GetState() == TTirPuzzle::kTirPlay &&
               steps < 5000) {
            TVec2 at;
            if (FindShootableDuck(*gallery, &at)) {
                TPoint const p = OnScreen(at);
                puzzles.Click(p.x, p.y);
                ++shots;
                ASSERT_EQ(shots, gallery->GetScoreboard()->mScore) << "at " << at.x << "," << at.y;
                if (shots == 1) {
                    // The sight over the field; sparks burst where the shot went.
                    EXPECT_EQ(OverlayCursor::kCursorAim, OverlayCursor::GetInstance()->GetCursorType());
                    EXPECT_EQ(static_cast<float>(static_cast<int>(at.x)), gallery->GetSparks()->GetLocus().x);
                    EXPECT_LE(20u, gallery->GetSparks()->GetSystem().GetParticleCount());
                }
                EXPECT_LE(1, PlayingNow("bullet_start"));
                EXPECT_LE(1, PlayingNow("tir_right_duck"));
            }
            puzzles.Step();
            ++steps;
        }
        ASSERT_EQ(10, gallery->GetScoreboard()->mScore);
        EXPECT_EQ(TTirPuzzle::kTirWon, gallery->GetState());
        EXPECT_LE(1, PlayingNow("tir_victory"));

        // The stand comes down in a second; only then its handle can be taken.
        ASSERT_TRUE(puzzles.StepUntil([&] { return gallery->GetPrize()->mReady; }, 100) >= 70);
        puzzles.Forget();
        puzzles.Click(288 + 300, 144 + 250);
        EXPECT_EQ(1, puzzles.CountScripts(kHandleGiven));
        EXPECT_EQ(1, puzzles.CountMessages(kHandleTaken));
        EXPECT_TRUE(gallery->GetPrize()->mGoing);
        EXPECT_FALSE(gallery->GetPrize()->GetHandleSprite()->mVisible);
        // A second shot on the rising stand takes nothing more.
        puzzles.Click(288 + 300, 144 + 250);
        EXPECT_EQ(1, puzzles.CountScripts(kHandleGiven));

        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 250));
        puzzles.Steps(3);
        EXPECT_EQ("yes", puzzles.State("handle_taken"));
        EXPECT_TRUE(Gui(puzzles)->IsItemInInventory("handle"));
        EXPECT_EQ(OverlayCursor::kCursorNormal, OverlayCursor::GetInstance()->GetCursorType());
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ(0, puzzles.CountMessages("Action/Chapter/SetGlobalState(Blank_puzzle,yes,)"));
        EXPECT_EQ(1, puzzles.CountScripts("HintSystemActive(true);"));

        // Armed, it opens again without bullets.
        ASSERT_NE(nullptr, puzzles.Open("Tir"));
    });
}

TEST_F(TirPlayTest, TheTimeOutRestartsTheSameLayoutAndCloudsSignsAndTheStripTakeShots) {
    Run([&](TPuzzleDriver& puzzles) {
        puzzles.Chapter()->SetGlobalState("tir_armed", "yes");
        TTirPuzzle* gallery = OpenGallery(puzzles);
        ASSERT_NE(nullptr, gallery);
        EXPECT_EQ(0, puzzles.CountMessages(kArmed));

        // A press during the ready sign sends it up at once; the go sign follows.
        puzzles.Steps(30);
        ASSERT_TRUE(gallery->GetSign(TTirPuzzle::kReady)->mResting);
        puzzles.Click(288 + 320, 144 + 300);
        EXPECT_TRUE(gallery->GetSign(TTirPuzzle::kReady)->mGoing);
        EXPECT_EQ(0, PlayingNow("bullet_start"));
        int const toGo =
            puzzles.StepUntil([&] { return gallery->GetState() == TTirPuzzle::kTirGoSign; }, 100);
        EXPECT_GE(toGo, 22);
        EXPECT_LE(toGo, 25);
        ASSERT_TRUE(PlayUntil(puzzles, *gallery, TTirPuzzle::kTirPlay, 300));

        std::vector<float> firstDelays;
        for (TFo* fo : gallery->GetTargets())
            firstDelays.push_back(dynamic_cast<TPoleTarget*>(fo)->GetStartDelay());

        // Left of the field nothing is shot; on the scoreboard's strip the shot only sounds.
        puzzles.Click(288 - 20, 144 + 200);
        EXPECT_EQ(0, PlayingNow("bullet_start"));
        puzzles.Click(288 + 10, 144 + 200);
        EXPECT_EQ(1, PlayingNow("bullet_start"));

        bool cloudShot = false;
        bool stripTested = false;
        while (gallery->GetState() == TTirPuzzle::kTirPlay) {
            TVec2 at;
            TPoleTarget* duck = nullptr;
            if (!cloudShot && FindCloudOverDuck(*gallery, &at, &duck)) {
                int const puffs = PlayingNow("tir_cloud");
                TPoint const p = OnScreen(at);
                puzzles.Click(p.x, p.y);
                EXPECT_EQ(puffs + 1, PlayingNow("tir_cloud"));
                EXPECT_TRUE(duck->IsAlive());
                EXPECT_EQ(0, gallery->GetScoreboard()->mScore);
                cloudShot = true;
            }
            // A duck drawn over the strip is not hit there.
            for (TFo* fo : gallery->GetTargets()) {
                auto* target = dynamic_cast<TDuck*>(fo);
                if (stripTested || !target || !target->IsAlive()) continue;
                TVec2 const d = target->GetPos();
                if (d.x < 20 || d.x >= 45 || d.y < 100) continue;
                TPoint const p = OnScreen(d);
                puzzles.Click(p.x, p.y);
                EXPECT_TRUE(target->IsAlive());
                stripTested = true;
            }
            puzzles.Step();
        }
        EXPECT_TRUE(cloudShot);
        EXPECT_TRUE(stripTested);
        EXPECT_EQ(60.0f, gallery->GetTimer()->mElapsed);
        EXPECT_EQ(TTirPuzzle::kTirTimeUpSign, gallery->GetState());

        // Time up (3 s), try again (3 s) with the targets rising, then a new attempt.
        ASSERT_TRUE(PlayUntil(puzzles, *gallery, TTirPuzzle::kTirTryAgainSign, 400));
        ASSERT_TRUE(PlayUntil(puzzles, *gallery, TTirPuzzle::kTirRestart, 400));
        EXPECT_TRUE(gallery->GetTargets().front()->GetPos().y < 0.0f ||
                    dynamic_cast<TPoleTarget*>(gallery->GetTargets().front())->IsGoingUp());
        ASSERT_TRUE(PlayUntil(puzzles, *gallery, TTirPuzzle::kTirPlay, 5));
        EXPECT_EQ(0, gallery->GetScoreboard()->mScore);
        EXPECT_TRUE(gallery->GetTimer()->mRunning);
        std::vector<float> secondDelays;
        for (TFo* fo : gallery->GetTargets())
            secondDelays.push_back(dynamic_cast<TPoleTarget*>(fo)->GetStartDelay());
        EXPECT_EQ(firstDelays, secondDelays);
        for (TFo* fo : gallery->GetTargets()) EXPECT_TRUE(dynamic_cast<TPoleTarget*>(fo)->IsInFlight());
    });
}

TEST_F(TirPlayTest, TheSkipWinsWithoutTheVictorySoundAndTheCloseButtonLeaves) {
    Run([&](TPuzzleDriver& puzzles) {
        puzzles.Chapter()->SetGlobalState("tir_armed", "yes");
        TTirPuzzle* gallery = OpenGallery(puzzles);
        ASSERT_NE(nullptr, gallery);
        ASSERT_TRUE(PlayUntil(puzzles, *gallery, TTirPuzzle::kTirPlay, 300));
        // The skip button charges for 30 seconds of the frame.
        puzzles.Steps(30 * 77);
        puzzles.Click(kSkipOnScreen.x, kSkipOnScreen.y);
        EXPECT_EQ(TTirPuzzle::kTirWon, gallery->GetState());
        puzzles.Steps(2);
        EXPECT_EQ(0, PlayingNow("tir_victory"));
        EXPECT_EQ(TTirPuzzle::kTirWon, gallery->GetState());
        ASSERT_TRUE(puzzles.StepUntil([&] { return gallery->GetPrize()->mReady; }, 100) > 0);

        puzzles.Forget();
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        EXPECT_TRUE(gallery->IsClosing());
        EXPECT_FALSE(gallery->GetPrize()->GetRootSprite()->mVisible);
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(2);
        for (auto const& entry : TSoundSystem::GetInstance()->GetPlayingSounds())
            EXPECT_NE(str("puzzle_tir_music_begin"), entry.second.mName);
        EXPECT_EQ(0, puzzles.CountMessages(kHandleTaken));
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
        EXPECT_EQ("", puzzles.State("handle_taken"));
    });
}

TEST_F(TirPlayTest, AGalleryWithoutItsCloudPictureAndMusicPlaysAndCloses) {
    Run([&](TPuzzleDriver& puzzles) {
        ResGroup* group = TResourceManager::GetInstance()->GetResGroup("tir");
        ASSERT_NE(nullptr, group);
        group->mResources.erase("puzzle_tir.cloud");
        group->mResources.erase("tir_begin");
        TSoundSystem::GetInstance()->mSounds.erase("tir_begin");
        puzzles.Chapter()->SetGlobalState("tir_armed", "yes");
        TTirPuzzle* gallery = OpenGallery(puzzles);
        ASSERT_NE(nullptr, gallery);
        EXPECT_FALSE(MusicPlays(*gallery));
        EXPECT_EQ(TSoundSystem::GroupVolume(TSoundSystem::kSoundGroup), gallery->GetMusicVolume());
        ASSERT_TRUE(PlayUntil(puzzles, *gallery, TTirPuzzle::kTirPlay, 300));
        std::string const& log = puzzles.Game().Log();
        EXPECT_NE(std::string::npos, log.find("no picture \"puzzle_tir.cloud\"")) << log;
        EXPECT_NE(std::string::npos, log.find("tir_begin")) << log;
        // Clouds without a picture take no shots.
        for (TFo* fo : gallery->GetTargets()) {
            auto* cloud = dynamic_cast<TCloud*>(fo);
            TVec2 const at = cloud ? cloud->GetPos() : TVec2();
            EXPECT_FALSE(cloud && cloud->HitTest(TPoint(static_cast<int>(at.x), static_cast<int>(at.y))));
        }
        puzzles.Steps(100);
        puzzles.Click(kCloseOnScreen.x, kCloseOnScreen.y);
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 80));
        puzzles.Steps(2);
        EXPECT_EQ(1, puzzles.CountMessages(kActivateGameScreen));
    });
}

TEST_F(TirPlayTest, ThePuzzleRoomsShelfGivesTheBulletsAndItsPlaqueOpensTheGallery) {
    Run([&](TPuzzleDriver& puzzles) {
        TGameDriver& g = puzzles.Game();
        auto room = [&] {
            TScene* scene = puzzles.Chapter()->GetCurrentScene();
            return std::string(scene ? scene->GetName().c_str() : "");
        };
        g.Click(945, 115);
        for (int i = 0; i < 200 && room() != "puzzles"; ++i) g.Turn();
        ASSERT_EQ("puzzles", room());
        g.Turns(100);
        g.Click(950, 300);
        g.Turns(3);
        ASSERT_TRUE(Gui(puzzles)->IsItemInInventory("Bullets"));
        g.Click(440, 320);
        g.Turns(3);
        auto* gallery = TWindow::GetCast<TTirPuzzle>(puzzles.Puzzle());
        ASSERT_NE(nullptr, gallery) << g.Log();
        EXPECT_EQ("yes", puzzles.State("tir_armed"));
        EXPECT_FALSE(Gui(puzzles)->IsItemInInventory("Bullets"));
        ASSERT_LT(0, puzzles.StepUntil([&] { return gallery->IsOpen(); }, 60));
        // Twenty seconds into the attempt, a few targets cross the field.
        ASSERT_TRUE(PlayUntil(puzzles, *gallery, TTirPuzzle::kTirPlay, 300));
        puzzles.Steps(20 * 77);
        uint32_t const sky = g.Pixel(288 + 600, 144 + 60);
        g.DrawFrame();
        if (GalleryReadsFrames()) {
            // The booth's sky fills the field; the frame lies around it.
            EXPECT_NE(sky, g.Pixel(288 + 600, 144 + 60));
            EXPECT_NE(g.Pixel(288 + 600, 144 + 60), g.Pixel(258, 119));
        }
        if (char const* path = std::getenv("VELMORA_SCREENSHOT")) {
            EXPECT_TRUE(GalleryScreenshot(path));
        }

        // Won by the skip; the handle goes into the bag and the plaque is switched off.
        gallery->SetState(TTirPuzzle::kTirWon);
        ASSERT_TRUE(puzzles.StepUntil([&] { return gallery->GetPrize()->mReady; }, 100) > 0);
        puzzles.Click(288 + 320, 144 + 250);
        ASSERT_LT(0, puzzles.StepUntil([&] { return puzzles.Puzzle() == nullptr; }, 250));
        g.Turns(5);
        EXPECT_TRUE(Gui(puzzles)->IsItemInInventory("handle"));
        EXPECT_NE(std::string::npos,
                  g.Log().find("PickUpItem3(\"bg1.handle.grobj\",\"bg1.handle_i.png\",580,356)"))
            << g.Log();
        EXPECT_EQ("puzzles", room());
    });
}
