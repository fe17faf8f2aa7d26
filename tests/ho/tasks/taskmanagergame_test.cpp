// The task manager in the running game (headless, through the game driver): a script of the
// commander moves a picture with a resumable sprite move, waits for it, and goes on when the
// move ends; the picture's pixels have moved on the presented frame. The picture is a
// sprite drawn by a window of a game modal level that the test pushes under the real window
// manager.
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include "commander/supercommander.h"
#include "core/render/begin2d.h"
#include "core/script/script.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "ho/support/gamedriver.h"
#include "spritetasks/spritemove.h"
#include "tasks/taskmanager.h"

namespace {

// A full-screen window that draws one sprite tree.
class TPictureStage : public TWindow {
public:
    explicit TPictureStage(boost::shared_ptr<TSprite> root) : mRoot(std::move(root)) {}
    void Draw() override {
        TBegin2d block;
        mRoot->Draw(TDrawSpec(), -1);
    }

private:
    boost::shared_ptr<TSprite> mRoot;
};

boost::shared_ptr<TSprite> gMovedPicture;
TTaskManager* gGameTaskManager = nullptr;

// Lua "MovePicture(x, y, time, resumable)", as the scene functions push their moves.
int LuaMovePicture(lua_State* L) {
    if (gGameTaskManager && gMovedPicture) {
        TVec2 const target(static_cast<float>(lua_tonumber(L, 1)), static_cast<float>(lua_tonumber(L, 2)));
        gGameTaskManager->PushTask(
            "Scene_SpriteMove",
            new TSpriteMove(gMovedPicture, target, static_cast<float>(lua_tonumber(L, 3)), "cubic"),
            lua_toboolean(L, 4) != 0);
    }
    return 0;
}

boost::shared_ptr<TTexture> SolidPicture(unsigned int width, unsigned int height, TColor32 colour) {
    boost::shared_ptr<TTexture> texture = TTexture::Create(width, height, false);
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    if (texture && texture->Lock(&pixels, &pitch)) {
        for (unsigned int y = 0; y < height; ++y)
            for (unsigned int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * pitch + x] = colour;
        texture->Unlock();
    }
    return texture;
}

}  // namespace

TEST(TaskManagerGameTest, ScriptWaitsForAPictureMoveAndGoesOnWhenItEnds) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.Turns(3);
        auto root = TSprite::Create(0);
        gMovedPicture = TSprite::Create(0, SolidPicture(40, 40, TColor32(0xFFFF0000u)));
        gMovedPicture->mDrawSpec.mFlags = TDrawSpec::kUseCenter;  // placed by its top-left corner
        gMovedPicture->mDrawSpec.mMatrix[2] = TVec3(100.0f, 100.0f, 1.0f);
        root->AddChild(gMovedPicture);

        auto* level = new TModalWindow;
        level->SetName("Game Modal");
        auto* stage = new TPictureStage(root);
        stage->SetWindowSize(1024, 768);
        level->SetWindowSize(1024, 768);
        level->AdoptChild(stage, false);
        TWindowManager::GetInstance()->PushModal(level);

        {
            TTaskManager tasks;
            tasks.mClock = level->GetClock();
            tasks.mModal = level;
            tasks.RegisterLuaScripts();
            gGameTaskManager = &tasks;
            lua_register(SuperCommander::GetExisting()->GetScript()->GetState(), "MovePicture",
                         LuaMovePicture);

            g.DrawFrame();
            EXPECT_EQ(0xFF0000u, g.Pixel(120, 120));
            EXPECT_NE(0xFF0000u, g.Pixel(520, 320));

            g.RunCommander("MovePicture(500, 300, 0.5, true); coroutine.yield(); moved = true", "picture");
            EXPECT_EQ("nil", g.EvalCommander("moved"));
            EXPECT_EQ(1u, tasks.GetTasks().size());
            g.Turns(20);  // 200 ms: on its way
            EXPECT_EQ("nil", g.EvalCommander("moved"));
            float const x = gMovedPicture->mDrawSpec.mMatrix[2].x;
            EXPECT_GT(x, 100.0f);
            EXPECT_LT(x, 500.0f);
            g.Turns(40);
            EXPECT_EQ("true", g.EvalCommander("moved"));
            EXPECT_TRUE(tasks.GetTasks().empty());

            g.DrawFrame();
            EXPECT_EQ(0xFF0000u, g.Pixel(520, 320));
            EXPECT_NE(0xFF0000u, g.Pixel(120, 120));
            gGameTaskManager = nullptr;
        }
        TWindowManager::GetInstance()->PopModal(level->GetIdText());
        g.Turns(2);
        gMovedPicture.reset();
    });
}
