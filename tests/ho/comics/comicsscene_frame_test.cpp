// A comics scene built over the sample cut-scene's pictures, drawn headless and read back: two
// layers (a page and, over it, a text from a page-sized texture and a particle effect), the bars
// moving out, and a dialog strip revealing a line from the string table.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "comics/animationengine.h"
#include "comics/blackbarstask.h"
#include "comics/comics_dialog.h"
#include "comics/fx_layered_scene.h"
#include "core/math/color32.h"
#include "core/math/urect.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "core/text/stringtable.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "effects/fxsprite.h"
#include "effects/fxspriteanimtask.h"
#include "ho/support/gamedriver.h"

namespace {

// One frame of the scene, drawn into a display-sized texture.
struct ComicsFrame {
    std::vector<TColor32> pixels;
    TColor32 At(int x, int y) const { return pixels[static_cast<size_t>(y) * 1024 + x]; }
    // Pixels in the rectangle whose three channels are all above the level.
    int Bright(TRect const& r, int level) const {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                TColor32 const p = At(x, y);
                if (p.Red() > level && p.Green() > level && p.Blue() > level) ++count;
            }
        return count;
    }
    // The sum of the three channels in the rectangle.
    long Sum(TRect const& r) const {
        long sum = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) sum += At(x, y).Red() + At(x, y).Green() + At(x, y).Blue();
        return sum;
    }
};

ComicsFrame DrawComicsFrame(TFX_Layered_Scene& scene) {
    ComicsFrame frame;
    auto target = TTexture::Create(1024, 768, false);
    TRenderer* renderer = TRenderer::GetInstance();
    if (renderer->BeginRenderTarget(target, TRenderer::kTargetOpaque)) {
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
        for (int x = 0; x < 1024; ++x)
            frame.pixels[static_cast<size_t>(y) * 1024 + x] = texels[y * pitch + x];
    target->Unlock();
    return frame;
}

// The engine with a display and the sample cut-scene's pictures loaded.
void WithComicsPictures(std::function<void()> const& body) {
    TGameDriver game;
    game.RunEngine([&](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        ResGroup* group = TResourceManager::GetInstance()->GetResGroup("comics");
        ASSERT_NE(nullptr, group);
        for (auto const& [name, file] : group->mResources)
            group->mAssets.AddAsset(file, boost::shared_ptr<TAsset>(), false);
        group->mLoaded = true;
        ASSERT_TRUE(TResourceManager::GetInstance()->GetTexture("comics.page1"));
        body();
        TWindowManager::GetInstance()->DispatchMessages();
        TResourceManager::Shutdown();
    });
}

TEST(ComicsSceneFrameTest, ASceneOverTheSamplePagesDrawsAsBuilt) {
    WithComicsPictures([] {
        TModalWindow modal;
        modal.GetClock()->Start();  // the player's window, on top
        TFX_Layered_Scene scene(TSprite::Create(0));
        scene.SetClock(&modal);
        scene.CreateLayer("back", 0, 0, 1, 0, true);
        scene.CreateSprite("back", "page", "comics.page1", 0, 0, 1, 0, true);
        scene.CreateLayer("front", 0, 0, 1, 1, true);
        // Ten lines from (512, 384) of a 1536 x 1152 texture, shown from (32, 184): the end of
        // the long first line lies beyond x 1024 of the texture (right of x 544 on the screen),
        // and the last lines beyond y 768 (below y 568).
        scene.CreateText("front", "caption",
                         "The cart came down the hill at dusk, lanterns swinging\nNobody met it\nat the "
                         "gate\nNobody\nhad met\nanything\nat the gate\nsince\nthe storm\nbroke",
                         "", 48, -480, -200, 1, 0, true);
        // The glow's particles are placed from the effect's parent: a layer of its own.
        scene.CreateLayer("lamp", 860, 450, 1, 2, false);
        scene.CreateParticle("lamp", "glow", "particles/glow.lua", 0, 0, 0);

        auto caption = scene.GetSprite("caption");
        ASSERT_TRUE(caption && caption->mTexture);
        EXPECT_EQ(1536u, caption->mTexture->GetWidth());
        ComicsFrame const first = DrawComicsFrame(scene);
        // The bars start in: the top rows are black; the page shows between them.
        EXPECT_EQ(TColor32(0, 0, 0, 255).argb | 0xFF000000u, first.At(200, 60).argb | 0xFF000000u);
        EXPECT_EQ(186, first.At(200, 200).Red());  // the first panel's dusk sky
        EXPECT_EQ(141, first.At(200, 200).Green());
        // The text shows in full, its lower right part included.
        EXPECT_GT(first.Bright(TRect(32, 184, 544, 568), 235), 200);
        EXPECT_GT(first.Bright(TRect(544, 184, 1024, 250), 235), 100);
        EXPECT_GT(first.Bright(TRect(32, 568, 544, 640), 235), 100);

        // The bars move out; the particle effect runs on the scene's task.
        TBlackBarsTask bars(0.0f, 4.0f, &scene);
        EXPECT_TRUE(bars.Animate());
        long const glowBefore = first.Sum(TRect(820, 410, 900, 490));
        for (int step = 0; step < 60; ++step) {
            TGameDriver::Advance(13);
            scene.OnTaskAnimate(0.013f);
            scene.GetParticleTask()->Animate();
        }
        EXPECT_FALSE(bars.Animate());
        EXPECT_EQ(0.0f, scene.GetBarsAmount());

        // A dialog strip with a line of the sample strings, revealed to the end.
        TAnimationEngine player;
        str const line = TPlatform::GetInstance()->GetStringTable()->GetString("comics_intro_1");
        EXPECT_EQ(0u, line.find("The cart came"));
        auto dialog = std::make_unique<TComics_dialog>(scene.GetDialogStrip(), line);
        dialog->SetPapa(&player);
        dialog->SetPrimaryValues(10, 1024, 125);
        dialog->Animate();
        for (int i = 0; i < 100 && dialog->GetState() == TComics_dialog::kRevealing; ++i) {
            TGameDriver::Advance(100);
            dialog->Animate();
        }
        EXPECT_EQ(TComics_dialog::kWaiting, dialog->GetState());

        ComicsFrame const later = DrawComicsFrame(scene);
        EXPECT_EQ(133, later.At(200, 60).Red());  // the bars are out: the page's top shows
        EXPECT_EQ(0, later.At(200, 10).Red());    // the bars' 27-pixel edge stays
        EXPECT_GT(later.Sum(TRect(820, 410, 900, 490)), glowBefore + 1000);
        // The strip's line, white, in the rows of the strip right of the portrait's place.
        EXPECT_GT(later.Bright(TRect(135, 650, 1000, 680), 235), 100);
        dialog.reset();
    });
}

}  // namespace
