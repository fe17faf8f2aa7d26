/*
 * Checks how a slider turns values into thumb positions, pointer positions into values, and both
 * into messages for its parent. The fixture puts sliders in a panel inside a modal dialog; tests
 * send mouse events by screen point and read the panel's log to see what the slider reported. The
 * style, quad and rail tests need no window manager and work on bare objects.
 */
#include "core/widgets/slider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/script/luaapi.h"
#include "core/script/luatable.h"
#include "core/widgets/image.h"
#include "core/widgets/sliderquad.h"
#include "core/window/windowstyle.h"
#include "core/window/windowtestsupport.h"

using namespace wintest;

namespace {

class SliderTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        dialog = Push("dialog", TRect(0, 0, 400, 300));
        panel = new TestWindow("panel", TRect(0, 0, 400, 300));
        dialog->AdoptChild(panel, true);
    }

    // A slider at (50, 100) of the given size with a thumb of the given size.
    TSlider* MakeSlider(bool horizontal, int width, int height, int thumbWidth, int thumbHeight) {
        // Init is not called here, so the name, direction, size and the adoption of the thumb are
        // done by hand.
        auto* slider = new TSlider();
        slider->SetName("volume");
        slider->SetHorizontal(horizontal);
        slider->SetWindowPos(50, 100);
        slider->SetWindowSize(static_cast<unsigned>(width), static_cast<unsigned>(height));
        panel->AdoptChild(slider, true);
        slider->AdoptChild(slider->GetThumb(), true);
        slider->GetThumb()->SetWindowSize(static_cast<unsigned>(thumbWidth),
                                          static_cast<unsigned>(thumbHeight));
        // The thumb got its size after the slider did, and its place depends on both lengths, so
        // it has to be placed again.
        slider->UpdateSliderPos();
        return slider;
    }
    // The slider messages the panel heard, as "type name".
    Lines Messages() {
        Lines out;
        // TakeLog also empties the log, so each call returns just the messages since the previous
        // one.
        for (auto const& line : TakeLog()) {
            // The prefix "panel:msg " is 10 characters long, hence substr(10).
            if (line.rfind("panel:msg ", 0) == 0) out.push_back(line.substr(10));
        }
        return out;
    }

    TestModal* dialog = nullptr;
    TestWindow* panel = nullptr;
};

TEST_F(SliderTest, SetValueClampsAndTellsTheParentUnlessSilent) {
    TSlider* slider = MakeSlider(true, 200, 20, 20, 20);
    struct Case {
        float value;
        bool silent;
        float stored;
        int thumbLeft;
    };
    // The thumb travels the slider's length less its own: 200 - 20 = 180. So 0.5 lands at 90 and
    // 0.25 at 45, while 1.5 is clamped to 1.0 and lands at 180.
    Case const cases[] = {
        {1.5f, false, 1.0f, 180},
        {-0.2f, false, 0.0f, 0},
        {0.5f, true, 0.5f, 90},
        {0.25f, false, 0.25f, 45},
    };
    for (Case const& c : cases) {
        TakeLog();
        slider->SetValue(c.value, c.silent);
        EXPECT_FLOAT_EQ(slider->GetValue(), c.stored);
        EXPECT_EQ(slider->GetThumb()->GetRect().left, c.thumbLeft);
        EXPECT_EQ(Messages(), c.silent ? Lines{} : Lines{"9 volume"}) << c.value;
    }
}

TEST_F(SliderTest, ThumbPlacementFollowsTheAxisAndTheCrossOffset) {
    TSlider* vertical = MakeSlider(false, 20, 200, 20, 20);
    vertical->SetCrossOffset(3);
    vertical->SetValue(0.5f, true);
    // Travel is 200 - 20 = 180 down the slider, half of it is 90; the cross offset shifts the
    // other axis only.
    EXPECT_EQ(vertical->GetThumb()->GetRect().top, 90);
    EXPECT_EQ(vertical->GetThumb()->GetRect().left, 3);

    TSlider* horizontal = MakeSlider(true, 200, 20, 30, 10);
    horizontal->SetCrossOffset(-4);
    horizontal->SetValue(1.0f, true);
    // The wider thumb leaves less travel: 200 - 30 = 170.
    EXPECT_EQ(horizontal->GetThumb()->GetRect().left, 170);
    EXPECT_EQ(horizontal->GetThumb()->GetRect().top, -4);
    // Thickness: the thumb across the slider plus the size of the cross offset.
    horizontal->SetSliderSize();
    // 10 for the thumb's height plus 4 for the offset, whose sign does not count. Only the height
    // changes; the length along the axis stays 200.
    EXPECT_EQ(horizontal->GetThickness(), 14);
    EXPECT_EQ(horizontal->GetWindowHeight(), 14);
    EXPECT_EQ(horizontal->GetWindowWidth(), 200);
}

TEST_F(SliderTest, DraggingMapsThePointerOverTheWholeLength) {
    TSlider* slider = MakeSlider(true, 200, 20, 40, 20);
    // Screen points: the slider starts at (50, 100); the thumb covers x 50..89.
    Send(Ev(TEvent::kMouseDown, 60, 105));
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_TRUE(manager->IsMouseListener(slider));
    TakeLog();

    struct Step {
        int x;
        float value;
    };
    // The value is (x - 50) / 200, clamped to 0..1: 100 gives 0.25, 400 gives 1.0 and 20 gives 0.
    // It uses the full 200, not the 160 the thumb can travel, and ignores that the press was 10
    // pixels inside the thumb.
    Step const steps[] = {{100, 0.25f}, {150, 0.5f}, {250, 1.0f}, {400, 1.0f}, {20, 0.0f}, {200, 0.75f}};
    for (Step const& s : steps) {
        Send(Ev(TEvent::kMouseMove, s.x, 105));
        EXPECT_FLOAT_EQ(slider->GetValue(), s.value) << s.x;
        EXPECT_EQ(Messages(), Lines{"9 volume"}) << s.x;
    }
    // Released far outside: the slider still hears it, then stops listening.
    Send(Ev(TEvent::kMouseUp, 390, 290));
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(Messages(), Lines{"10 volume"});
    EXPECT_FALSE(manager->IsMouseListener(slider));
    // The release point is not read as a position: x 390 would have clamped to 1.0, but the value
    // of the last move stays.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
}

TEST_F(SliderTest, ClicksOnTheRailBesideTheThumbPageWithoutMovingIt) {
    struct Case {
        bool horizontal;
        int x, y;
        char const* message;
    };
    Case const cases[] = {
        {true, 55, 105, "11 volume"},   // left of the thumb (x 140..159 on screen)
        {true, 240, 105, "12 volume"},  // right of it
        {false, 55, 105, "11 volume"},  // above the thumb (y 190..209)
        {false, 55, 295, "12 volume"},  // below it
    };
    for (Case const& c : cases) {
        TSlider* slider =
            c.horizontal ? MakeSlider(true, 200, 20, 20, 20) : MakeSlider(false, 20, 200, 20, 20);
        // Halfway puts the thumb 90 from the start, which leaves bare rail on both sides to click
        // on.
        slider->SetValue(0.5f, true);
        TakeLog();
        Send(Ev(TEvent::kMouseDown, c.x, c.y));
        EXPECT_EQ(Messages(), Lines{c.message}) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
        EXPECT_FALSE(slider->IsDragging());
        // The release of a page click is no end of a drag.
        Send(Ev(TEvent::kMouseUp, c.x, c.y));
        EXPECT_EQ(Messages(), Lines{});
        // Every row places its slider at the same spot in the same panel, so the old one must go
        // before the next one takes the clicks.
        delete slider;
    }
}

TEST_F(SliderTest, HoverRegistersAsListenerAndLeavingStopsIt) {
    TSlider* slider = MakeSlider(true, 200, 20, 20, 20);
    Send(Ev(TEvent::kMouseMove, 150, 105));
    EXPECT_TRUE(manager->IsMouseListener(slider));
    // y 250 is below the slider, which ends at 120, but still inside the panel.
    Send(Ev(TEvent::kMouseMove, 150, 250));
    EXPECT_FALSE(manager->IsMouseListener(slider));
    EXPECT_EQ(Messages(), Lines{});
}

TEST(SliderStyle, DirectionValueAndOffsetComeFromTheStyle) {
    struct Case {
        char const* style;
        bool horizontal;
    };
    // Without hslider the longer side decides and a square counts as vertical; an explicit hslider
    // wins over the shape.
    Case const cases[] = {
        {"{ w = 200, h = 20 }", true},  {"{ w = 200, h = 20, hslider = false }", false},
        {"{ w = 20, h = 200 }", false}, {"{ w = 20, h = 200, hslider = true }", true},
        {"{ w = 20, h = 20 }", false},
    };
    for (Case const& c : cases) {
        lua_State* L = luaL_newstate();
        std::string text = std::string("return ") + c.style;
        ASSERT_EQ(0, luaL_dostring(L, text.c_str()));
        {
            TLuaTable table(L);
            TWindowStyle style(&table);
            TSlider slider;
            slider.Init(style);
            EXPECT_EQ(slider.IsHorizontal(), c.horizontal) << c.style;
            EXPECT_EQ(slider.GetThumb()->GetParent(), &slider);
        }
        // The inner block has ended by now, so the table, style and slider that used this state
        // are gone before it closes.
        lua_close(L);
    }

    lua_State* L = luaL_newstate();
    ASSERT_EQ(0, luaL_dostring(
                     L, "return { name = 'music', w = 200, h = 20, value = 0.3, yoffset = -6, scale = 2 }"));
    {
        TLuaTable table(L);
        TWindowStyle style(&table);
        TWindow parent;
        auto* slider = new TSlider();
        parent.AdoptChild(slider, false);
        slider->Init(style);
        EXPECT_STREQ(slider->GetName().c_str(), "music");
        EXPECT_FLOAT_EQ(slider->GetValue(), 0.3f);
        EXPECT_EQ(slider->GetCrossOffset(), -6);
        EXPECT_FLOAT_EQ(slider->GetScale(), 2.0f);
        // A second Init changes only what the base window reads.
        slider->SetValue(0.9f, true);
        slider->Init(style);
        EXPECT_FLOAT_EQ(slider->GetValue(), 0.9f);
    }
    lua_close(L);
}

TEST(SliderQuad, CornersTextureCoordinatesAndColour) {
    TTransformedLitVert v[6];
    MakeQuad2d(v, TVec2(10, 20), TVec2(8, 30), TVec2(0, 0), TVec2(2, 4), false, 0.5f);
    // Two triangles, vertices 0 to 2 and 3 to 5, share the edge from (18, 20) to (10, 50).
    float const corners[6][2] = {{10, 20}, {18, 20}, {10, 50}, {18, 20}, {18, 50}, {10, 50}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, corners[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, corners[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].z, 0.1f);
        EXPECT_FLOAT_EQ(v[i].rhw, 0.5f);
        // An alpha of 0.5 becomes 127 (0x7F): 127.5 is cut, not rounded up.
        EXPECT_EQ(v[i].diffuse.argb, 0x7FFFFFFFu);
        EXPECT_EQ(v[i].specular.argb, 0xFF000000u);
    }
    // Vertex 4 is the far corner. The (2, 4) argument divides the texture coordinates there: 1/2
    // and 1/4.
    EXPECT_FLOAT_EQ(v[4].u, 0.5f);
    EXPECT_FLOAT_EQ(v[4].v, 0.25f);

    // Rotated: the picture's height runs along x, its width along y (transposed).
    MakeQuad2d(v, TVec2(10, 20), TVec2(8, 30), TVec2(0, 0), TVec2(1, 1), true, 1.0f);
    EXPECT_FLOAT_EQ(v[1].x, 10);  // corner (1, 0): down by the width
    EXPECT_FLOAT_EQ(v[1].y, 28);
    EXPECT_FLOAT_EQ(v[2].x, 40);  // corner (0, 1): right by the height
    EXPECT_FLOAT_EQ(v[2].y, 20);
    // Only the positions are transposed; the vertex keeps the texture coordinates of its picture
    // corner (0, 1).
    EXPECT_FLOAT_EQ(v[2].u, 0);
    EXPECT_FLOAT_EQ(v[2].v, 1);
    EXPECT_EQ(v[0].diffuse.Alpha(), 255);
}

TEST(SliderRail, AMissingPieceTakesNoLength) {
    TSlider slider;
    slider.SetWindowSize(20, 100);
    TTransformedLitVert v[6];
    // A null texture is a valid input and adds 0 to the length, so a caller can sum the pieces
    // without testing each.
    EXPECT_EQ(slider.BuildTexture(boost::shared_ptr<TTexture>(), 10, v, true), 0);
}

}  // namespace
