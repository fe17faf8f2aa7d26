// The comics scene: its name maps, the cinema bars and their task, and what a frame of it
// shows, read back from a render target on the headless engine.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "comics/blackbarstask.h"
#include "comics/fx_layered_scene.h"
#include "core/math/color32.h"
#include "core/math/urect.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/renderer.h"
#include "core/script/luaapi.h"
#include "core/script/script.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "effects/fxsprite.h"
#include "effects/fxspriteanimtask.h"
#include "ho/support/gamedriver.h"

namespace {

boost::shared_ptr<TTexture> Solid(unsigned int width, unsigned int height, TColor colour) {
    auto texture = TTexture::Create(width, height, false);
    TRenderer::GetInstance()->FillRect(TURect(0, 0, width, height), colour, texture);
    return texture;
}

// The scene drawn into a 1024 x 768 texture, as 0xRRGGBB per pixel.
struct SceneFrame {
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * 1024 + x]; }
};

SceneFrame DrawScene(TFX_Layered_Scene& scene) {
    SceneFrame frame;
    auto target = TTexture::Create(1024, 768, false);
    TRenderer* renderer = TRenderer::GetInstance();
    if (renderer->BeginRenderTarget(target, TRenderer::kTargetOpaque)) {
        renderer->FillRect(TURect(0, 0, 1024, 768), TColor(0.5f, 0.5f, 0.5f, 1.0f),
                           boost::shared_ptr<TTexture>());
        TBegin2d scope;
        scene.Draw();
        scope.Done();
        renderer->EndRenderTarget();
    }
    TColor32* texels = nullptr;
    unsigned int pitch = 0;
    if (!target->Lock(&texels, &pitch)) return frame;
    frame.pixels.resize(1024 * 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            TColor32 const p = texels[y * pitch + x];
            frame.pixels[y * 1024 + x] = (uint32_t(p.Red()) << 16) | (uint32_t(p.Green()) << 8) | p.Blue();
        }
    target->Unlock();
    return frame;
}

template <typename TBody>
void WithDisplay(TBody body) {
    TGameDriver game;
    game.RunEngine([&](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        body();
    });
}

TEST(LayeredSceneTest, NameMaps) {
    WithDisplay([] {
        TFX_Layered_Scene scene(TSprite::Create(0));
        auto root = scene.GetRoot();

        // Two layers of one name: the map holds the second, both stay under the root.
        scene.CreateLayer("page", 0, 0, 1, 0, true);
        auto first = scene.GetLayer("page");
        scene.CreateLayer("page", 5, 5, 1, 0, true);
        auto second = scene.GetLayer("page");
        EXPECT_NE(first, second);
        EXPECT_EQ(root.get(), first->mParent);
        EXPECT_EQ(root.get(), second->mParent);
        EXPECT_EQ(1.0f, second->mDrawSpec.mMatrix[2].z);
        EXPECT_NE(0u, second->mDrawSpec.mFlags & TDrawSpec::kUseCenter);

        // Removing a layer forgets its sprites' and texts' names.
        scene.CreateSprite("page", "hero", "no.such.texture", 10, 20, 1, 0, true);
        scene.CreateText("page", "caption", "Hello", "ignored", 20, 0, 0, 1, 0, true);
        ASSERT_TRUE(scene.GetSprite("hero"));
        ASSERT_TRUE(scene.GetSprite("caption"));
        EXPECT_FALSE(scene.GetSprite("hero")->mTexture);
        EXPECT_TRUE(scene.RemoveLayer("page"));
        EXPECT_FALSE(scene.GetSprite("hero"));
        EXPECT_FALSE(scene.GetSprite("caption"));
        EXPECT_FALSE(scene.GetLayer("page"));
        EXPECT_EQ(nullptr, second->mParent);
        EXPECT_TRUE(second->mChildren.empty());
        EXPECT_EQ(root.get(), first->mParent);  // the replaced layer stays drawn
        EXPECT_FALSE(scene.RemoveLayer("page"));

        // A sprite in no layer: not removed, and its name stays.
        scene.CreateSprite("nowhere", "ghost", "", 0, 0, 1, 0, false);
        ASSERT_TRUE(scene.GetSprite("ghost"));
        EXPECT_FALSE(scene.RemoveSprite("ghost"));
        EXPECT_TRUE(scene.GetSprite("ghost"));
        EXPECT_FALSE(scene.RemoveText("unknown"));

        // A sprite in a layer goes with its name.
        scene.CreateLayer("strip", 0, 0, 1, 0, false);
        scene.CreateSprite("strip", "cart", "", 0, 0, 1, 0, false);
        EXPECT_TRUE(scene.RemoveSprite("cart"));
        EXPECT_FALSE(scene.GetSprite("cart"));
        EXPECT_TRUE(scene.GetLayer("strip")->mChildren.empty());

        // ClearAll empties everything it owns by name but keeps the fader's alpha and the bars.
        scene.GetScreenFader()->mDrawSpec.mAlpha = 1.0f;
        scene.GetDialogStrip()->AddChild(TSprite::Create(0));
        scene.ClearAll();
        EXPECT_TRUE(root->mChildren.empty());
        EXPECT_TRUE(scene.GetDialogStrip()->mChildren.empty());
        EXPECT_FALSE(scene.GetSprite("ghost"));
        EXPECT_FALSE(scene.GetLayer("strip"));
        EXPECT_EQ(1.0f, scene.GetScreenFader()->mDrawSpec.mAlpha);
        EXPECT_EQ(1.0f, scene.GetBarsAmount());

        float margin = 0, width = 0, height = 0;
        scene.GetGapWH(&margin, &width, &height);
        EXPECT_EQ(10.0f, margin);
        EXPECT_EQ(1024.0f, width);
        EXPECT_EQ(125.0f, height);
        EXPECT_EQ(643.0f, scene.GetDialogStrip()->mDrawSpec.mMatrix[2].y);
    });
}

TEST(LayeredSceneTest, BarsMoveAndARefusedTaskEndsAtOnce) {
    WithDisplay([] {
        TFX_Layered_Scene scene(TSprite::Create(0));
        EXPECT_EQ(1.0f, scene.GetBarsAmount());

        TBlackBarsTask out(0.0f, 2.0f, &scene);
        EXPECT_TRUE(out.Animate());
        EXPECT_TRUE(scene.AreBarsMoving());

        // A second movement is refused: its task ends on its first step; the first goes on.
        TBlackBarsTask second(1.0f, 1.0f, &scene);
        EXPECT_FALSE(second.Animate());
        EXPECT_TRUE(scene.AreBarsMoving());

        scene.OnTaskAnimate(0.25f);
        EXPECT_FLOAT_EQ(0.5f, scene.GetBarsAmount());
        EXPECT_TRUE(out.Animate());
        scene.OnTaskAnimate(0.3f);  // passes the target: it lands exactly on it
        EXPECT_EQ(0.0f, scene.GetBarsAmount());
        EXPECT_FALSE(scene.AreBarsMoving());
        EXPECT_FALSE(out.Animate());

        // Back in, with the rate's sign taken from the direction.
        {
            TBlackBarsTask in(1.0f, -4.0f, &scene);
            EXPECT_TRUE(in.Animate());
            scene.OnTaskAnimate(0.1f);
            EXPECT_FLOAT_EQ(0.4f, scene.GetBarsAmount());
        }
        // The task went first: the scene no longer waits for it and takes a new request.
        scene.OnTaskAnimate(1.0f);
        EXPECT_EQ(1.0f, scene.GetBarsAmount());
        TBlackBarsTask again(1.0f, 1.0f, &scene);
        EXPECT_TRUE(again.Animate());
        scene.OnTaskAnimate(0.01f);  // falling to where the bars are: ends on the first step
        EXPECT_FALSE(again.Animate());
    });
}

TEST(LayeredSceneTest, BarsWithTheSceneGoneFirst) {
    WithDisplay([] {
        auto scene = std::make_unique<TFX_Layered_Scene>(TSprite::Create(0));
        TBlackBarsTask task(0.0f, 1.0f, scene.get());
        EXPECT_TRUE(task.Animate());
        scene.reset();
        EXPECT_FALSE(task.Animate());
    });
}

TEST(LayeredSceneTest, DrawOrderAndBarPositions) {
    WithDisplay([] {
        TFX_Layered_Scene scene(TSprite::Create(0));
        // A red page over the whole screen, a green strip child over the bottom bar.
        scene.CreateLayer("page", 0, 0, 1, 0, true);
        auto page = TSprite::Create(0, Solid(1024, 768, TColor(1, 0, 0, 1)));
        page->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
        scene.AddSprite("page", page);
        auto strip = TSprite::Create(0, Solid(200, 50, TColor(0, 1, 0, 1)));
        strip->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
        strip->mDrawSpec.mMatrix[2] = TVec3(0, 40, 1);
        scene.GetDialogStrip()->AddChild(strip);

        // Bar middles at y = 48 - 96(1 - a) and 720 + 96(1 - a): 150 rows each.
        struct Case {
            float amount;
            int topEdge;     // last black row of the top bar
            int bottomEdge;  // first black row of the bottom bar
        };
        for (Case const c : {Case{1.0f, 122, 645}, Case{0.5f, 74, 693}, Case{0.0f, 26, 741}}) {
            SCOPED_TRACE(c.amount);
            TBlackBarsTask task(c.amount, 100.0f, &scene);
            task.Animate();
            scene.OnTaskAnimate(1.0f);
            ASSERT_EQ(c.amount, scene.GetBarsAmount());
            SceneFrame const frame = DrawScene(scene);
            ASSERT_FALSE(frame.pixels.empty());
            EXPECT_EQ(0x000000u, frame.At(500, c.topEdge));
            EXPECT_EQ(0xFF0000u, frame.At(500, c.topEdge + 2));
            EXPECT_EQ(0xFF0000u, frame.At(500, c.bottomEdge - 2));
            EXPECT_EQ(0x000000u, frame.At(500, c.bottomEdge + 1));
            // The strip is drawn over the bars.
            EXPECT_EQ(0x00FF00u, frame.At(100, 700));
        }

        // The fader covers everything; a new scene after a fade to black starts black.
        scene.GetScreenFader()->mDrawSpec.mAlpha = 1.0f;
        scene.ClearAll();
        scene.CreateLayer("page", 0, 0, 1, 0, true);
        scene.AddSprite("page", page);
        SceneFrame const black = DrawScene(scene);
        EXPECT_EQ(0x000000u, black.At(500, 384));
        EXPECT_EQ(0x000000u, black.At(100, 700));
        // Without the page the backdrop shows: black, not what was in the frame before.
        scene.GetScreenFader()->mDrawSpec.mAlpha = 0.0f;
        scene.ClearAll();
        EXPECT_EQ(0x000000u, DrawScene(scene).At(500, 384));
    });
}

TEST(LayeredSceneTest, ParticlesByName) {
    WithDisplay([] {
        TModalWindow modal;
        TFX_Layered_Scene scene(TSprite::Create(0));
        scene.SetClock(&modal);
        TFxSpriteAnimTask* task = scene.GetParticleTask();
        ASSERT_NE(nullptr, task);
        scene.SetClock(&modal);  // the same window keeps its task
        EXPECT_EQ(task, scene.GetParticleTask());

        scene.CreateLayer("sky", 0, 0, 1, 0, true);
        scene.CreateParticle("sky", "glow", "particles/glow.lua", 300, 200, 2);
        auto glow = scene.GetParticle("glow");
        ASSERT_TRUE(glow);
        EXPECT_EQ(scene.GetLayer("sky").get(), glow->mParent);
        EXPECT_EQ(2, glow->mLayer);
        EXPECT_EQ(300.0f, glow->mDrawSpec.mMatrix[2].x);
        EXPECT_EQ(1.0f, glow->mDrawSpec.mMatrix[2].z);
        EXPECT_EQ(1u, task->GetSpriteCount());

        // The value is Lua; the variable must be a name.
        struct Case {
            char const* particle;
            char const* variable;
            bool ran;
        };
        for (Case const c :
             {Case{"glow", "gWind", true}, Case{"glow", "math.gust", true},
              Case{"glow", "x = 1; gWind", false}, Case{"glow", "", false}, Case{"smoke", "gWind", false}}) {
            SCOPED_TRACE(c.variable);
            EXPECT_EQ(c.ran, scene.SetParticleVar(c.particle, c.variable, "3 + 4"));
        }
        lua_State* L = glow->GetSystem().GetScript()->GetState();
        lua_getglobal(L, "gWind");
        EXPECT_EQ(7, lua_tonumber(L, -1));
        lua_pop(L, 1);
        lua_getglobal(L, "x");
        EXPECT_TRUE(lua_isnil(L, -1));
        lua_pop(L, 1);

        // In no layer: kept by name, not removed.
        scene.CreateParticle("nowhere", "lost", "particles/spark.lua", 0, 0, 0);
        EXPECT_FALSE(scene.RemoveParticle("lost"));
        EXPECT_TRUE(scene.GetParticle("lost"));
        EXPECT_FALSE(scene.RemoveParticle("never made"));

        // Removing a layer detaches its effects; their names stay.
        scene.CreateLayer("sea", 0, 0, 1, 0, true);
        scene.CreateParticle("sea", "spray", "particles/spark.lua", 10, 10, 0);
        EXPECT_TRUE(scene.RemoveLayer("sky"));
        EXPECT_EQ(glow, scene.GetParticle("glow"));
        EXPECT_EQ(nullptr, glow->mParent);
        EXPECT_FALSE(scene.RemoveParticle("glow"));
        EXPECT_TRUE(scene.RemoveParticle("spray"));
        EXPECT_FALSE(scene.GetParticle("spray"));

        scene.ClearAll();
        EXPECT_FALSE(scene.GetParticle("glow"));
        EXPECT_FALSE(scene.GetParticle("lost"));
    });
}

}  // namespace
