// The flashlight drawn for real: a white room under it, the pixels read back.
#include "effects/fonariktask.h"

#include <gtest/gtest.h>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/math/color32.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "effects/fx_screen.h"
#include "ho/support/gamedriver.h"

namespace {

// Paints the texture; inside the centred square of that side (0: none) with hole instead.
void PaintFonarik(boost::shared_ptr<TTexture> const& texture, TColor32 colour, unsigned side, TColor32 hole) {
    TColor32* texels = nullptr;
    unsigned int pitch = 0;
    // Written as a fatal check because the loop below writes through the pointer the lock returns.
    // A failed check leaves only this helper, not the test that called it.
    ASSERT_TRUE(texture && texture->Lock(&texels, &pitch));
    unsigned const w = texture->GetWidth(), h = texture->GetHeight();
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            // Doubling both sides centres the square without halving an odd size. With w 600 and
            // side 100, x passes from 250 to 349, exactly 100 texels.
            bool const inHole =
                2 * x + side >= w && 2 * x < w + side && 2 * y + side >= h && 2 * y < h + side;
            // The pitch is counted in texels, since it indexes a TColor32 pointer, and it may be
            // larger than the width.
            texels[y * pitch + x] = side > 0 && inHole ? hole : colour;
        }
    texture->Unlock();
}

// The group maps the name to an asset key, and the key to the texture. The caller gets that same
// texture back, so painting it after registration still changes what the group holds.
boost::shared_ptr<TTexture> AddFonarikTexture(ResGroup* group, char const* name, unsigned w, unsigned h) {
    boost::shared_ptr<TTexture> texture = TTexture::Create(w, h, true);
    group->mResources[name] = str("fonariktest_") + name;
    group->mAssets.AddAsset(str("fonariktest_") + name, texture, false);
    return texture;
}

class TFonarikBackdrop : public TModalWindow {};

TEST(FonarikTask, SwitchedOffTheWholeScreenIsDarkWhileItFollowsThePointer) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        OverlayCursor* cursor = OverlayCursor::Create(TPoint(1, 1));
        ResGroup* group = TResourceManager::GetInstance()->GetResGroup("ch1");
        ASSERT_NE(nullptr, group);
        TColor32 const black(0, 0, 0, 255), white(255, 255, 255, 255), clear(0, 0, 0, 0);
        // The light is black with a clear middle reaching about 50 pixels each way from its
        // centre. The pixel checks below rely on that size.
        PaintFonarik(AddFonarikTexture(group, "gui.fonarik", 600, 600), black, 100, clear);
        PaintFonarik(AddFonarikTexture(group, "gui.fonarik_aa", 64, 64), clear, 0, clear);
        PaintFonarik(AddFonarikTexture(group, "gui.fonarik_dark", 600, 600), black, 0, black);
        boost::shared_ptr<TTexture> room = AddFonarikTexture(group, "fonariktest.room", 1024, 768);
        PaintFonarik(room, white, 0, white);
        group->mLoaded = true;

        auto* backdrop = new TFonarikBackdrop;
        backdrop->SetWindowPos(0, 0);
        backdrop->SetWindowSize(1024, 768);
        auto* layer = new TFX_Screen;
        backdrop->AdoptChild(layer, false);
        layer->CInit();
        TWindowManager::GetInstance()->PushModal(backdrop);
        boost::shared_ptr<TSprite> roomSprite = TSprite::Create(0, room);
        // The sprite is placed by its centre, so half of 1024 x 768 makes the room fill the
        // screen.
        roomSprite->mDrawSpec.mMatrix[2] = TVec3(512.0f, 384.0f, 1.0f);
        layer->GetRoot()->AddChild(roomSprite);

        cursor->mPos = TPoint(300, 200);
        {
            // The inner block ends the flashlight's life before the root's children are counted,
            // when only the room sprite may remain.
            TFonarikTask flashlight(layer->GetRoot());
            EXPECT_EQ(flashlight.GetHolder()->mParent, layer->GetRoot().get());
            EXPECT_EQ(flashlight.GetHolder()->mChildren.size(), 27u);  // glow, light, cover and 24 tiles
            ASSERT_TRUE(flashlight.Animate());
            g.DrawFrame();
            EXPECT_EQ(0xFFFFFFu, g.Pixel(280, 180) & 0xFFFFFFu);  // the light spot at the pointer
            // With the pointer at (300, 200) the 600-pixel light ends near x 600 and y 500, so the
            // right and lower corners are dark only if the tiles reach them.
            for (TPoint const corner :
                 {TPoint(2, 2), TPoint(1021, 2), TPoint(2, 765), TPoint(1021, 765), TPoint(500, 500)})
                EXPECT_EQ(0u, g.Pixel(corner.x, corner.y) & 0xFFFFFFu) << corner.x << "," << corner.y;

            flashlight.SetActive(false);
            cursor->mPos = TPoint(900, 700);
            ASSERT_TRUE(flashlight.Animate());
            EXPECT_EQ(flashlight.GetHolder()->mDrawSpec.mMatrix[2].x, 900.0f);
            EXPECT_EQ(flashlight.GetHolder()->mDrawSpec.mMatrix[2].y, 700.0f);
            g.DrawFrame();
            // The grid also hits the place of the light's clear middle, for example (871, 688), so
            // a light still showing there would fail.
            for (int y = 4; y < 768; y += 38)
                for (int x = 4; x < 1024; x += 51) ASSERT_EQ(0u, g.Pixel(x, y) & 0xFFFFFFu) << x << "," << y;

            // No step is needed before drawing: the holder already moved to (900, 700) while the
            // light was off.
            flashlight.SetActive(true);
            g.DrawFrame();
            EXPECT_EQ(0xFFFFFFu, g.Pixel(880, 680) & 0xFFFFFFu);
        }
        // Its sprites leave the screen with it.
        EXPECT_EQ(layer->GetRoot()->mChildren.size(), 1u);
        g.DrawFrame();
        EXPECT_EQ(0xFFFFFFu, g.Pixel(500, 500) & 0xFFFFFFu);

        backdrop->SetName("Fonarik Backdrop");
        TWindowManager::GetInstance()->PopModal(backdrop->GetIdText());
        g.Turns(2);
        TResourceManager::Shutdown();
        OverlayCursor::ShutDown();
    });
}

}  // namespace
