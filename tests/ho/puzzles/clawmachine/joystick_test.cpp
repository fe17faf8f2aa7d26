// The control panel: a drag of the handle acts every 21 pixels (20 do nothing): right starts
// the rail moving right, back left stops it, further left moves it left; the buttons press.
#include "puzzles/clawmachine/joystick.h"

#include <gtest/gtest.h>

#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "ho/puzzles/clawmachine/clawfield.h"
#include "ho/support/gamedriver.h"
#include "physics/physparts.h"

namespace {

boost::shared_ptr<TTexture> OpaqueJoystickTexture(unsigned w, unsigned h) {
    boost::shared_ptr<TTexture> t = TTexture::Create(w, h, true);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (t && t->Lock(&pixels, &pitch)) {
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x) pixels[y * pitch + x] = TColor32(0xFF808080u);
        t->Unlock();
    }
    return t;
}

}  // namespace

TEST(Joystick, DragActsEvery21PixelsAndButtonsPress) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        TClawField field(false);
        TJoystick& joystick = *field.joystick;
        TGrabberMachine& machine = *field.machine;
        // The handle: 30 x 60 standing on its position (334, 405); the left button 40 x 40 at (277, 381).
        boost::shared_ptr<TSprite> handle = joystick.GetSprite(TJoystick::kHandleCentred);
        handle->SetTexture(OpaqueJoystickTexture(30, 60));
        handle->mDrawSpec.mCenter = TVec2(15, 60);
        joystick.GetSprite(TJoystick::kLeftReleased)->SetTexture(OpaqueJoystickTexture(40, 40));
        joystick.SetJoystickVisible(true);
        auto rail = [&] { return TPhysParts::GetMotorSpeed(machine.GetRailJoint()); };

        EXPECT_EQ(0, joystick.OnMouseMove(TPoint(400, 380)));  // no drag yet
        EXPECT_EQ(0, joystick.OnMouseDown(TPoint(600, 100)));  // nothing there
        EXPECT_EQ(1, joystick.OnMouseDown(TPoint(334, 380)));
        EXPECT_TRUE(joystick.IsDragging());
        EXPECT_EQ(1, joystick.OnMouseMove(TPoint(354, 380)));  // 20 px: nothing
        EXPECT_EQ(TGrabberMachine::kControlNothing, joystick.GetCurrentControl());
        EXPECT_EQ(0.0f, rail());
        joystick.OnMouseMove(TPoint(355, 380));  // 21 px: right
        EXPECT_EQ(TGrabberMachine::kControlRight, joystick.GetCurrentControl());
        EXPECT_EQ(5.0f, rail());
        EXPECT_TRUE(joystick.GetSprite(TJoystick::kHandleRight)->mVisible);
        EXPECT_FALSE(joystick.GetSprite(TJoystick::kHandleCentred)->mVisible);
        EXPECT_TRUE(joystick.GetSprite(TJoystick::kRightPressed)->mVisible);
        field.Run(0.5f);
        EXPECT_GT(TPhysParts::GetLinearVelocity(machine.GetCarriage()).x, 1.0f);
        joystick.OnMouseMove(TPoint(335, 380));  // 20 back: nothing
        EXPECT_EQ(TGrabberMachine::kControlRight, joystick.GetCurrentControl());
        joystick.OnMouseMove(TPoint(334, 380));  // 21 back: stop
        EXPECT_EQ(TGrabberMachine::kControlStop, joystick.GetCurrentControl());
        EXPECT_EQ(0.0f, rail());
        EXPECT_TRUE(joystick.GetSprite(TJoystick::kHandleCentred)->mVisible);
        joystick.OnMouseMove(TPoint(313, 380));  // 21 further left: left
        EXPECT_EQ(TGrabberMachine::kControlLeft, joystick.GetCurrentControl());
        EXPECT_EQ(-5.0f, rail());
        EXPECT_TRUE(joystick.GetSprite(TJoystick::kLeftPressed)->mVisible);
        joystick.StopDragging();
        EXPECT_EQ(0, joystick.OnMouseMove(TPoint(200, 380)));
        joystick.ApplyControls(TGrabberMachine::kControlStop);

        // The left button moves the rail left; a press off every picture does nothing.
        EXPECT_EQ(1, joystick.OnMouseDown(TPoint(290, 395)));
        EXPECT_FALSE(joystick.IsDragging());
        EXPECT_EQ(-5.0f, rail());
    });
}
