// A room built by code from the sample chapter's pictures, drawn headless: the backdrop, a
// picture, and a zoom window that opens out of its appear point; pixels read back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "ho/support/gamedriver.h"
#include "ho/support/postsink.h"
#include "scene/pic.h"
#include "scene/scene.h"
#include "scene/zoom.h"

namespace {

// What the loading screen does for the names needed here.
void LoadSamplePictures(TResourceManager& resources) {
    ResGroup* group = resources.GetResGroup("ch1");
    ASSERT_NE(nullptr, group);
    for (char const* name : {"hall_bg", "drawer_bg", "zoom_border", "b_close_0", "b_close_1"}) {
        auto found = group->mResources.find(name);
        ASSERT_NE(group->mResources.end(), found) << name;
        group->mAssets.AddAsset(found->second, boost::shared_ptr<TAsset>(), false);
    }
    group->mLoaded = true;
}

// The game screen's part: a window that draws the room in 2D.
class TRoomStage : public TWindow {
public:
    explicit TRoomStage(TScene* room) : mRoom(room) {}
    void Draw() override {
        TBegin2d block;
        mRoom->Draw();
    }

private:
    TScene* mRoom;
};

int Channel(uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFF);
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
    return true;
}

}  // namespace

TEST(RoomHeadless, BackdropPictureAndAnOpeningZoomWindow) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TPostSink sink;
        OverlayCursor::Create(TPoint(1, 1));
        TResourceManager* resources = TResourceManager::GetInstance();
        LoadSamplePictures(*resources);
        {
            TScene room(nullptr);
            room.SetName("hall");
            room.SetBackdrop(TSprite::Create(0, resources->GetTexture("hall_bg")));
            // The close button's red disc as a picture at (50, 50): red at (64, 55), above its cross.
            boost::shared_ptr<TSprite> disc = TSprite::Create(1, resources->GetTexture("b_close_0"));
            disc->mDrawSpec.mMatrix[2].x = 50.0f;
            disc->mDrawSpec.mMatrix[2].y = 50.0f;
            disc->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
            room.AddPic(new TPic("disc", disc, true));
            auto* drawer = new TZoom("drawer", resources->GetTexture("drawer_bg"), TVec2(200, 170));
            room.AddZoomWindow(drawer);
            auto* level = new TModalWindow;
            level->SetName("Room Modal");
            auto* stage = new TRoomStage(&room);
            stage->SetWindowSize(1024, 768);
            level->SetWindowSize(1024, 768);
            level->AdoptChild(stage, false);
            TWindowManager::GetInstance()->PushModal(level);

            g.DrawFrame();
            uint32_t const backdropInside = g.Pixel(460, 340);
            uint32_t const backdropCorner = g.Pixel(250, 200);
            uint32_t const discMiddle = g.Pixel(64, 55);
            EXPECT_GT(Channel(discMiddle, 16), 170) << std::hex << discMiddle;
            EXPECT_LT(Channel(discMiddle, 8), 110) << std::hex << discMiddle;

            // The first frame after opening shows nothing of the window.
            room.SetZoom("drawer", true);
            g.DrawFrame();
            EXPECT_EQ(backdropInside, g.Pixel(460, 340));

            // Half open: grown out of (400, 300) to half size, so (460, 340) shows the drawer's
            // inside at (320, 210) of its background, and (250, 200) still the backdrop.
            for (int i = 0; i < 15; ++i) room.Update(1.0f / 60.0f);
            EXPECT_FLOAT_EQ(0.5f, drawer->GetScale());
            g.DrawFrame();
            uint32_t const drawerMiddle = 0x4B321Eu;  // the background's gradient half way down
            EXPECT_TRUE(Near(drawerMiddle, g.Pixel(460, 340), 8)) << std::hex << g.Pixel(460, 340);
            EXPECT_EQ(backdropCorner, g.Pixel(250, 200));

            // Fully open, the window covers that corner too.
            for (int i = 0; i < 15; ++i) room.Update(1.0f / 60.0f);
            g.DrawFrame();
            EXPECT_NE(backdropCorner, g.Pixel(250, 200));
            EXPECT_EQ(discMiddle, g.Pixel(64, 55));
            TWindowManager::GetInstance()->PopModal("Room Modal");
        }
        OverlayCursor::ShutDown();
    });
}
