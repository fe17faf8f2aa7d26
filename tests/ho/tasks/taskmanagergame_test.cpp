// The task manager in the running game (headless, through the game driver): a script of the
// commander moves a picture with a resumable sprite move, waits for it, and goes on when the
// move ends; the picture's pixels have moved on the presented frame (the picture is a sprite
// drawn by a window of a game modal level that the test pushes under the real window
// manager). And the game window's managers: quitting a chapter into the next one, which
// starts at once, resumes none of the new chapter's scripts when the old window goes.
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include "base/telement.h"
#include "base/wiseguy.h"
#include "commander/supercommander.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/script/script.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "frontend/settings.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"
#include "spritetasks/spritemove.h"
#include "tasks/idtask.h"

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

// Ends on its nth step.
class THeldTask : public TIDTask {
public:
    explicit THeldTask(int steps) : mStepsLeft(steps) {}
    ~THeldTask() override { NotifyPapa(); }
    bool Animate() override { return --mStepsLeft > 0; }

private:
    int mStepsLeft;
};

// Lua "Hold(steps, resumable)": a task of the current chapter's manager.
int LuaHoldTask(lua_State* L) {
    if (TTaskManager* tasks = TWiseGuy::GetInstance()->mTaskManager) {
        tasks->PushTask("Held", new THeldTask(static_cast<int>(lua_tonumber(L, 1))),
                        lua_toboolean(L, 2) != 0);
    }
    return 0;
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

TEST(TaskManagerGameTest, QuittingIntoTheNextChapterResumesNoneOfItsScripts) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        OverlayCursor::Create(TPoint(1, 1));
        TSettings::CreateSettings()->CreateNewUser("Ann");
        SuperCommander* commander = SuperCommander::GetInstance();
        lua_register(commander->GetScript()->GetState(), "Hold", LuaHoldTask);
        TGameManager* manager = TGameManager::GetInstance();
        tElement first;
        first.mName = "ch1";
        first.mType = "chapter";
        first.mStartLevel = "hall";
        tElement second = first;
        second.mName = "ch2";
        manager->mQueue.push_back(&first);
        manager->mQueue.push_back(&second);
        manager->LoadNext();
        gamewindow* old = dynamic_cast<gamewindow*>(manager->mCurrentElementWindow);
        ASSERT_NE(nullptr, old);
        g.RunCommander("Hold(1000, true); coroutine.yield(); oldResumed = true", "old");
        g.RunCommander("Hold(1000, false)", "old2");
        g.Turns(3);

        old->QuitToMainMenu();
        gamewindow* next = dynamic_cast<gamewindow*>(manager->mCurrentElementWindow);
        ASSERT_NE(nullptr, next);
        ASSERT_NE(old, next);
        EXPECT_FALSE(commander->GetStop());
        g.RunCommander("Hold(5, true); coroutine.yield(); newResumed = true", "new");
        EXPECT_EQ(1u, commander->GetQueueSize());
        g.Turns(2);  // the old window is destroyed with what is left of its chapter
        EXPECT_EQ("nil", g.EvalCommander("newResumed"));
        EXPECT_EQ("nil", g.EvalCommander("oldResumed"));
        g.Turns(5);  // the new chapter's own task ends
        EXPECT_EQ("true", g.EvalCommander("newResumed"));
        EXPECT_EQ("nil", g.EvalCommander("oldResumed"));

        TWindowManager* windows = TWindowManager::GetInstance();
        while (TModalWindow* top = windows->GetTopModalWindow()) {
            if (top == static_cast<TModalWindow*>(windows->GetScreen())) break;
            windows->PopModal(top->GetIdText());
        }
        g.Turns(2);
        TWiseGuy::Shutdown();
        TGameManager::Shutdown();
        SuperCommander::Shutdown();
        TSettings::DeleteSettings();
        OverlayCursor::ShutDown();
    });
}
