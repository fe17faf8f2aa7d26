// The claw machine's sample content through the game's start-up: the "mishki" group loads
// whole, the machine and the panel find their pictures, every prize's picture is opaque over
// each of its polygons, and the chute's door plays its animation when a prize falls past it.
#include <gtest/gtest.h>

#include <string>

#include "base/resourcemanager.h"
#include "core/anim/animatedsprite.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "frontend/loadingscreen.h"
#include "ho/puzzles/clawmachine/clawfield.h"
#include "ho/support/gamedriver.h"
#include "physics/physparts.h"

namespace {

void LoadClawGroup(TGameDriver& g) {
    ResGroup* group = TResourceManager::GetInstance()->GetResGroup("mishki");
    ASSERT_NE(nullptr, group);
    auto* level = new TModalWindow;
    level->SetName("Loading Modal");
    auto* screen = new TLoadingScreen(0);
    level->AdoptChild(screen, false);
    TWindowManager::GetInstance()->PushModal(level);
    screen->CInit();
    screen->AddResGroup(group);
    screen->Start();
    for (int turn = 0; turn < 400 && TWindowManager::GetInstance()->GetTopModalWindow() == level; ++turn)
        g.Turn();
    ASSERT_TRUE(group->mLoaded);
}

// The alpha of the texture at a pixel.
int AlphaAt(TTexture& texture, int x, int y) {
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (!texture.Lock(&pixels, &pitch)) return -1;
    int const alpha =
        static_cast<int>(pixels[static_cast<unsigned>(y) * pitch + static_cast<unsigned>(x)].argb >> 24);
    texture.Unlock();
    return alpha;
}

}  // namespace

TEST(ClawContent, TheGroupLoadsAndEveryPartFindsItsPictures) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.Turns(2);
        LoadClawGroup(g);
        EXPECT_EQ(std::string::npos, g.Log().find("Claw machine: no")) << g.Log();
        TClawField field;
        EXPECT_EQ(std::string::npos, g.Log().find("Claw machine: no")) << g.Log();
        for (int i = 0; i < TJoystick::kSpriteCount; ++i)
            EXPECT_TRUE(field.joystick->GetSprite(static_cast<TJoystick::ESprite>(i))->mTexture) << i;
        ASSERT_TRUE(field.door->GetDoorSprite()->GetAnimatedTexture());

        for (TClawPrize* prize : field.prizes) {
            boost::shared_ptr<TTexture> texture = prize->GetPicture()->mTexture;
            ASSERT_TRUE(texture);
            TVec2 const centre = prize->GetPictureCentre();
            for (int s = 0; s < prize->GetShapeCount(); ++s) {
                int count = 0;
                TVec2 const* points = prize->GetShapePoints(s, &count);
                float x = 0.0f;
                float y = 0.0f;
                for (int p = 0; p < count; ++p) {
                    x += centre.x + 10.0f * points[p].x;
                    y += centre.y - 10.0f * points[p].y;
                }
                EXPECT_EQ(255, AlphaAt(*texture, static_cast<int>(x / count), static_cast<int>(y / count)))
                    << texture->GetName().c_str() << " polygon " << s;
            }
        }

        // A monkey dropped into the chute passes the door: its animation plays.
        TClawPrize* dropped = field.AddPrize(std::make_unique<TMonkey>(), TVec2(15.0f, -25.0f), 0.0f);
        TPhysParts::WakeUp(dropped->GetBody());
        bool played = false;
        for (int step = 0; step < 90 && !played; ++step) {
            field.Step();
            played = field.door->GetDoorSprite()->IsPlaying(-1);
        }
        EXPECT_TRUE(played);
    });
}
