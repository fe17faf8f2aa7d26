// The slider's rail on a headless OpenGL display: piece geometry from real textures, and
// the three pieces drawn in their places under the thumb.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/texture/texture.h"
#include "core/widgets/image.h"
#include "core/widgets/slider.h"
#include "core/window/modalwindow.h"
#include "widgets/widgettest.h"

namespace {

// Compares the two packed colours one byte at a time, so the tolerance applies to each channel,
// alpha included. With a tolerance of 2, 0xFD passes for 0xFF and 0xFC fails; a difference in a
// high byte counts no more than one in a low byte.
void ExpectNear(uint32_t actual, uint32_t expected, int tolerance, char const* what) {
    for (int shift = 0; shift < 32; shift += 8) {
        int const a = static_cast<int>((actual >> shift) & 0xFF);
        int const e = static_cast<int>((expected >> shift) & 0xFF);
        EXPECT_LE(std::abs(a - e), tolerance)
            << what << ": got 0x" << std::hex << actual << ", expected 0x" << expected;
    }
}

// Returns a null pointer when the texture can't be created; SetUp asserts on that before a slider
// uses the pieces.
boost::shared_ptr<TTexture> Solid(unsigned int width, unsigned int height, TColor32 colour) {
    boost::shared_ptr<TTexture> texture = TTexture::Create(width, height, false);
    if (!texture) return texture;
    TColor32* pixels = nullptr;
    unsigned int pitch = 0;
    if (texture->Lock(&pixels, &pitch)) {
        for (unsigned int y = 0; y < height; ++y) {
            TColor32* row = pixels + static_cast<size_t>(y) * pitch;  // the pitch counts pixels
            for (unsigned int x = 0; x < width; ++x) row[x] = colour;
        }
        texture->Unlock();
    }
    return texture;
}

class SliderRailTest : public WidgetTest {
protected:
    // The three pieces share one size: 10 is the length an unstretched end takes along the rail,
    // 12 the rail's thickness. The positions expected in the tests follow from these numbers.
    void SetUp() override {
        WidgetTest::SetUp();
        red = Solid(12, 10, TColor32(255, 0, 0, 255));
        green = Solid(12, 10, TColor32(0, 255, 0, 255));
        blue = Solid(12, 10, TColor32(0, 0, 255, 255));
        thumb = Solid(16, 6, TColor32(255, 255, 255, 255));
        ASSERT_TRUE(red && green && blue && thumb);
        dialog = new TModalWindow();
        manager->PushModal(dialog);
    }

    // The length runs along the slider's axis. The 30 across it is only a starting value: for a
    // vertical slider the first test finds 12 there once the rail is set.
    TSlider* MakeSlider(bool horizontal, int x, int y, unsigned length) {
        auto* slider = new TSlider();
        slider->SetHorizontal(horizontal);
        slider->SetWindowPos(x, y);
        slider->SetWindowSize(horizontal ? length : 30, horizontal ? 30 : length);
        dialog->AdoptChild(slider, true);
        slider->SetRailTexture(red, green, blue);
        return slider;
    }

    // First end, middle and last end of the rail, in the order SetRailTexture takes them; distinct
    // colours let a probe tell which piece covers it.
    boost::shared_ptr<TTexture> red, green, blue, thumb;
    TModalWindow* dialog = nullptr;
};

TEST_F(SliderRailTest, PiecesAreLaidEndToEndWithTheMiddleStretched) {
    TSlider* slider = MakeSlider(false, 100, 100, 100);
    // Sized across the axis to the widest piece.
    EXPECT_EQ(slider->GetWindowWidth(), 12);
    EXPECT_EQ(slider->GetWindowHeight(), 100);

    TTransformedLitVert v[6];
    // The return value is the length laid, so each call starts where the last one stopped: 0 + 10,
    // then 10 + 80, then 90 + 10 = 100. The stretched middle gets what the two ends leave, 100 - 2
    // * 10 = 80. v[0] and v[4] are opposite corners of the piece.
    EXPECT_EQ(slider->BuildTexture(red, 0, v, false), 10);
    EXPECT_FLOAT_EQ(v[0].y, 0);
    EXPECT_FLOAT_EQ(v[4].y, 10);
    EXPECT_EQ(slider->BuildTexture(green, 10, v, true), 80);
    EXPECT_FLOAT_EQ(v[0].y, 10);
    EXPECT_FLOAT_EQ(v[4].y, 90);
    EXPECT_FLOAT_EQ(v[0].x, 0);
    EXPECT_FLOAT_EQ(v[4].x, 12);
    EXPECT_EQ(slider->BuildTexture(blue, 90, v, false), 10);
    EXPECT_FLOAT_EQ(v[0].y, 90);
    EXPECT_FLOAT_EQ(v[4].y, 100);
    // The texture points end where the picture ends inside its surface.
    unsigned int surfaceWidth = 0;
    unsigned int surfaceHeight = 0;
    blue->GetInternalSize(&surfaceWidth, &surfaceHeight);
    EXPECT_FLOAT_EQ(v[4].u, 12.0f / static_cast<float>(surfaceWidth));
    EXPECT_FLOAT_EQ(v[4].v, 10.0f / static_cast<float>(surfaceHeight));

    // A horizontal rail lays the pictures' heights along x, centred across the slider.
    TSlider* across = MakeSlider(true, 100, 300, 200);
    // Across the slider the 12 wide picture leaves (20 - 12) / 2 = 4 on either side, hence y from
    // 4 to 16. Along it the middle takes 200 - 2 * 10 = 180, from 10 to 190.
    across->SetWindowSize(200, 20);
    EXPECT_EQ(across->BuildTexture(green, 10, v, true), 180);
    EXPECT_FLOAT_EQ(v[0].x, 10);
    EXPECT_FLOAT_EQ(v[4].x, 190);
    EXPECT_FLOAT_EQ(v[0].y, 4);
    EXPECT_FLOAT_EQ(v[4].y, 16);
}

TEST_F(SliderRailTest, TheRailIsDrawnUnderTheThumb) {
    TSlider* slider = MakeSlider(false, 100, 100, 100);
    slider->SetSliderTexture(thumb, boost::shared_ptr<TTexture>());
    // At full value the 6 high thumb sits at the far end, its top at 100 - 6 = 94 within the
    // slider.
    slider->SetValue(1.0f, true);
    // The thumb (16 wide) now sets the thickness; the rail is centred under it.
    EXPECT_EQ(slider->GetWindowWidth(), 16);
    EXPECT_EQ(slider->GetThumb()->GetRect().top, 94);
    // On screen the rail spans y 100 to 200 and the thumb covers it from 194. So 191 still shows
    // the last piece, which starts at 190, and 197 shows the thumb. The last point lies left of
    // the slider's edge at x = 100.
    gl.Host().mProbes = {TPoint{108, 103}, TPoint{108, 150}, TPoint{108, 191}, TPoint{108, 197},
                         TPoint{90, 150}};
    manager->InvalidateScreen();
    Turn();
    // Stops the test here if a probe is missing, since the lines below index all five.
    ASSERT_EQ(gl.Host().mProbed.size(), 5u);
    ExpectNear(gl.Host().mProbed[0], RGBA(255, 0, 0, 255), 2, "the first end");
    ExpectNear(gl.Host().mProbed[1], RGBA(0, 255, 0, 255), 2, "the stretched middle");
    ExpectNear(gl.Host().mProbed[2], RGBA(0, 0, 255, 255), 2, "the last end");
    ExpectNear(gl.Host().mProbed[3], RGBA(255, 255, 255, 255), 2, "the thumb over the rail");
    ExpectNear(gl.Host().mProbed[4], RGBA(0, 0, 0, 0), 2, "beside the slider");
}

}  // namespace
