// The sample chapter built from its game-map element, headless: each level becomes a room, the
// start room is shown with its two messages, a press and release on the hall's card reach the
// room's zone, and the look-ups by name search every room.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "base/telement.h"
#include "base/tlevel.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "ho/support/gamedriver.h"
#include "ho/support/postsink.h"
#include "save/savesystem.h"
#include "scene/chapter.h"
#include "scene/scene.h"

namespace {

tElement SampleChapterElement() {
    tElement element;
    element.mName = "ch1";
    element.mStartLevel = "hall";
    tLevel hall;
    hall.mName = "hall";
    hall.mFile = "rooms/hall.xml";
    hall.mOpen = true;
    tLevel study;
    study.mName = "study";
    study.mFile = "rooms/study.xml";
    element.mLevels = {hall, study};
    return element;
}

// Builds the sample chapter on a pushed window, runs body, and takes it all down.
void WithSampleChapter(std::function<void(chapter&, TPostSink&)> body) {
    TGameDriver game;
    game.RunEngine([&](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        ResGroup* group = TResourceManager::GetInstance()->GetResGroup("ch1");
        ASSERT_NE(nullptr, group);
        group->mAssets.mAutoLoad = true;
        group->mLoaded = true;
        auto* view = new TModalWindow;
        view->SetWindowPos(0, 0);
        view->SetWindowSize(1024, 768);
        TWindowManager::GetInstance()->PushModal(view);
        {
            TPostSink sink;
            tElement element = SampleChapterElement();
            chapter played(view);
            played.Init2(&element);
            played.Init(&element, &TSaveSystem::MakeFor);
            body(played, sink);
        }
        TWindowManager::GetInstance()->PopModal(view->GetIdText());
        g.Turns(2);
        TResourceManager::Shutdown();
    });
}

}  // namespace

TEST(ChapterRooms, SampleChapterShowsTheHallAndTakesTheCardPress) {
    WithSampleChapter([](chapter& played, TPostSink& sink) {
        ASSERT_EQ(2u, played.GetScenes().size());
        EXPECT_STREQ("hall", played.GetScenes().front()->GetName().c_str());
        EXPECT_STREQ("study", played.GetScenes().back()->GetName().c_str());
        EXPECT_EQ(played.GetScenes().front().get(), played.GetCurrentScene());
        EXPECT_EQ((std::vector<std::string>{"Action/Gui/SetActiveRoom(hall,,)",
                                            "Action/Chapter/SetGlobalState(player.location,hall,)"}),
                  sink.Collect());

        // A name that matches no room changes nothing and posts nothing.
        played.SetScene("nosuch");
        EXPECT_EQ(played.GetScenes().front().get(), played.GetCurrentScene());
        EXPECT_TRUE(sink.Collect().empty());

        // The card's picture stands at (200, 545); its alpha zone takes the press.
        EXPECT_TRUE(played.OnMouseDown(TPoint(242, 599)));
        played.OnMouseUp(TPoint(242, 599));
        std::vector<std::string> const seen = sink.Collect();
        ASSERT_FALSE(seen.empty());
        EXPECT_NE(std::string::npos, seen.front().find("card1")) << seen.front();
        // Empty floor is nobody's.
        EXPECT_FALSE(played.OnMouseDown(TPoint(5, 5)));

        played.SetScene("study");
        EXPECT_EQ(played.GetScenes().back().get(), played.GetCurrentScene());
        std::vector<std::string> const shown = sink.Collect();
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ("Action/Chapter/SetGlobalState(player.location,study,)", shown.back());
        EXPECT_FALSE(played.OnMouseDown(TPoint(242, 599)));
    });
}

TEST(ChapterRooms, LookUpsByNameSearchEveryRoom) {
    WithSampleChapter([](chapter& played, TPostSink&) {
        EXPECT_EQ(played.GetScenes().back().get(), played.GetScene("study"));
        EXPECT_EQ(nullptr, played.GetScene("nosuch"));
        // The hall is current; the study's objects are still found.
        ASSERT_NE(nullptr, played.GetObjectByName("door"));
        EXPECT_EQ(played.GetScene("study")->GetObjectByName("door"), played.GetObjectByName("door"));
        EXPECT_EQ(nullptr, played.GetObjectByName("nosuch"));
        EXPECT_NE(nullptr, played.GetZoomByName("drawer"));
        EXPECT_FALSE(played.ZoomShow("nosuch", true));
        EXPECT_FALSE(played.ZoomForceClose("nosuch"));
        // A zoom window's picture, and a picture of the room that is not on screen.
        EXPECT_TRUE(played.GetPic("coin_pic"));
        EXPECT_FALSE(played.GetPic("nosuch"));
        played.SetPicAlpha("box_pic", 0.25f);
        EXPECT_FLOAT_EQ(0.25f, played.GetPic("box_pic")->mDrawSpec.mAlpha);

        // A zone switched off no longer takes the press; switched on, it does again.
        played.SetClickZone("card1", false);
        EXPECT_FALSE(played.OnMouseDown(TPoint(242, 599)));
        played.SetClickZone("card1", true);
        EXPECT_TRUE(played.OnMouseDown(TPoint(242, 599)));
        played.OnMouseUp(TPoint(242, 599));
    });
}
