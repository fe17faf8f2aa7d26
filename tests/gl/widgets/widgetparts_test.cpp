// The widgets one at a time: layers, picture sizing, opacity and autoscale, text styles and
// invalidation, click-mask scaling.
#include <cstddef>
#include <cstdio>

#include "core/image/imagefixtures.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "core/widgets/layeredwindow.h"
#include "widgettest.h"

namespace {

TWindow* Child(char const* name) {
    auto* w = new TWindow();
    w->SetName(name);
    return w;
}

bool Visible(TWindow* w) {
    return w->HasFlag(TWindow::kVisible);
}

// A texture of the given size, alpha or not, filled with one 0xAARRGGBB colour.
boost::shared_ptr<TTexture> Solid(unsigned w, unsigned h, bool alpha, uint32_t colour) {
    boost::shared_ptr<TTexture> t = TTexture::Create(w, h, alpha);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (t && t->Lock(&pixels, &pitch)) {
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x) pixels[y * pitch + x] = TColor32(colour);
        t->Unlock();
    }
    return t;
}

}  // namespace

TEST_F(WidgetTest, LayersShowTheirOwnChildrenAndThoseOfEveryLayer) {
    TLayeredWindow layered(2);
    TWindow* first = Child("first");
    layered.AdoptChild(first, true);
    // A new window is on layer 0, which is already current.
    layered.SetCurrentLayer(0);
    EXPECT_TRUE(Visible(first));

    layered.SetCurrentLayer(TLayeredWindow::kAllLayers);
    TWindow* always = Child("always");
    layered.AdoptChild(always, true);
    layered.SetCurrentLayer(1);
    TWindow* second = Child("second");
    layered.AdoptChild(second, true);
    TWindow* stray = Child("stray");
    layered.TWindow::AdoptChild(stray, true);  // in no layer list
    manager->ClearDestroyedWindows();

    EXPECT_FALSE(Visible(first));
    EXPECT_TRUE(Visible(always));
    layered.SetCurrentLayer(0);
    EXPECT_TRUE(Visible(first));
    EXPECT_TRUE(Visible(always));
    EXPECT_FALSE(Visible(second));
    EXPECT_FALSE(Visible(stray));
    layered.SetCurrentLayer(1);
    EXPECT_TRUE(Visible(second));
    EXPECT_FALSE(Visible(stray));  // never shown again by layer selection

    // An orphan is neither shown nor hidden by later selections.
    layered.OrphanChild(second);
    layered.SetCurrentLayer(0);
    EXPECT_TRUE(Visible(second));
    EXPECT_EQ(0u, layered.GetLayer(1).size() - 1);  // "always" stays
    delete second;

    // A layer that does not exist is refused.
    layered.SetCurrentLayer(2);
    EXPECT_EQ(0, layered.GetCurrentLayer());
    EXPECT_TRUE(LogHas("has no layer 2"));
}

TEST_F(WidgetTest, PicturesSizeTheWindowAndOnlyOpaqueOnesCoverIt) {
    TImage image(true);
    EXPECT_FALSE(image.HasFlag(TWindow::kOpaque));  // nothing to show yet
    image.SetTexture(Solid(100, 40, false, 0xFF808080), 1);
    EXPECT_EQ(100, image.GetWindowWidth());
    EXPECT_TRUE(image.HasFlag(TWindow::kOpaque));
    image.SetRotate(true);
    EXPECT_EQ(40, image.GetWindowWidth());
    EXPECT_EQ(100, image.GetWindowHeight());
    Turn();
    manager->DrawStack();
    ASSERT_FALSE(manager->IsScreenInvalid());
    image.SetRotate(true);  // the same value: nothing at all
    EXPECT_FALSE(manager->IsScreenInvalid());

    // Opaque exactly for a texture without alpha at alpha 1.
    struct {
        bool alpha;
        float value;
        bool opaque;
    } const cases[] = {{false, 1.0f, true}, {false, 0.5f, false}, {true, 1.0f, false}, {true, 0.5f, false}};
    for (auto const& c : cases) {
        image.SetTexture(Solid(10, 10, c.alpha, 0xFF808080), 1);
        image.SetAlpha(c.value);
        EXPECT_EQ(c.opaque, image.HasFlag(TWindow::kOpaque)) << c.alpha << " " << c.value;
        image.SetAlpha(1.0f);
    }
    image.SetTexture(boost::shared_ptr<TTexture>(), 1);
    EXPECT_FALSE(image.HasFlag(TWindow::kOpaque));
    EXPECT_EQ(10, image.GetWindowHeight());  // a null texture keeps the size
}

TEST_F(WidgetTest, AutoscaleFitsThePictureToTheDisplay) {
    imagefixtures::TScratchFolder dir;
    struct {
        int w, h;
        char const* scale;
        double expected;
    } const cases[] = {
        {128, 96, "1", 2.0},
        {512, 384, "1", 0.5},
        {512, 192, "1", 0.5},
        {128, 96, "0.5", 0.5},
    };
    // Without a platform the display is the screen root: 256 x 192 keeps the pictures small.
    screen->SetWindowSize(256, 192);
    Run("return function() PushModal('pictures') end");
    for (auto const& c : cases) {
        std::string file = std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
        ASSERT_TRUE(imagefixtures::WriteSolidPng(dir.Path(file), c.w, c.h, 0xFF204060));
        Run("MakeDialog({ Bitmap({ name = 'auto', autoscale = true, scale = " + std::string(c.scale) +
            ", image = '" + dir.Name(file) + "' }) })");
        TImage* image = Find<TImage>("auto");
        ASSERT_NE(nullptr, image);
        EXPECT_DOUBLE_EQ(c.expected, image->GetScale()) << file << " at scale " << c.scale;
        image->GetParent()->OrphanChild(image);
        delete image;
    }
    // A mask alone gives no picture; the window keeps the size of its tags.
    Run("MakeDialog({ Bitmap({ name = 'maskonly', mask = 'ui/button_mask.png', w = 30, h = 20 }) })");
    TImage* maskOnly = Find<TImage>("maskonly");
    ASSERT_NE(nullptr, maskOnly);
    EXPECT_FALSE(maskOnly->GetTexture());
    EXPECT_EQ(30, maskOnly->GetWindowWidth());
}

TEST_F(WidgetTest, TextStylesAndInvalidation) {
    Run("return function() PushModal('texts') end");
    Run("MakeDialog({ Text({ name = 'plain', w = 100, h = 40, label = 'x', font = { '__DEFAULT' } }), "
        "Text({ name = 'small', w = 100, h = 40, font = { '__DEFAULT', 0 }, defflags = 5 }), "
        "Text({ name = 'price', w = 100, h = 40, label = '12.50' }), "
        "Text({ name = 'literal', w = 100, h = 40, label = '#Hello' }), "
        "Text({ name = 'empty', label = 'none' }) })");
    TText* plain = Find<TText>("plain");
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(16u, plain->GetTextGraphic()->mLineHeight);
    TColor const& green = plain->GetTextGraphic()->mColor;
    EXPECT_EQ(0.0f, green.r);
    EXPECT_EQ(1.0f, green.g);
    EXPECT_EQ(12u, Find<TText>("small")->GetTextGraphic()->mLineHeight);
    EXPECT_EQ(5u, Find<TText>("small")->GetTextGraphic()->mFlags);
    EXPECT_EQ(str("12.50"), Find<TText>("price")->GetText());
    EXPECT_EQ(str("Hello"), Find<TText>("literal")->GetText());
    EXPECT_EQ(nullptr, Find<TText>("empty")->GetTextGraphic());
    EXPECT_TRUE(LogHas("ERROR: Attempting to create text window of size(0,0): named 'empty', label 'none'"));

    // With lookup off, the "#" stays.
    manager->EnableStringTable(false);
    Run("MakeDialog({ Text({ name = 'raw', w = 100, h = 40, label = '#Hello' }) })");
    EXPECT_EQ(str("#Hello"), Find<TText>("raw")->GetText());

    // A new text is always drawn, also one that replaces an empty text; an equal text or
    // colour changes nothing.
    TText* small = Find<TText>("small");
    Turn();
    ASSERT_FALSE(manager->IsScreenInvalid());
    small->SetText("now");
    EXPECT_TRUE(manager->IsScreenInvalid());
    Turn();
    small->SetText("now");
    small->SetColor(small->GetTextGraphic()->mColor);
    EXPECT_FALSE(manager->IsScreenInvalid());

    // Scrolling: fraction 1 shows the last line.
    small->SetText("1<br>2<br>3<br>4<br>5<br>6<br>7<br>8");
    int lines = small->GetTextGraphic()->GetLineCount();
    ASSERT_GT(lines, 3);
    small->SetScroll(1.0f, 0);
    float expected = static_cast<float>(small->GetTextGraphic()->GetMaxScroll(1, 0)) + 0.5f;
    EXPECT_FLOAT_EQ(expected, small->GetTextGraphic()->mScroll);
    small->SetScroll(0.0f, 0);
    EXPECT_FLOAT_EQ(0.0f, small->GetTextGraphic()->mScroll);
}

TEST_F(WidgetTest, ClickMaskPixelsAreScaledAsTheSettingSays) {
    Run("return function() PushModal('mask') end");
    TModalWindow* top = manager->GetTopModalWindow();
    auto* button = new TButton();
    top->AdoptChild(button, true);
    button->SetWindowSize(100, 50);
    // A 50 x 25 mask, bright except one near-black pixel at (30, 15) and a pixel at (31, 15)
    // with one channel of 20.
    boost::shared_ptr<TTexture> mask = Solid(50, 25, false, 0xFFFFFFFF);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    ASSERT_TRUE(mask->Lock(&pixels, &pitch));
    pixels[15 * pitch + 30] = TColor32(19, 19, 19, 255);
    pixels[15 * pitch + 31] = TColor32(0, 20, 0, 255);
    mask->Unlock();
    button->SetClickMask(mask);
    ASSERT_EQ(50, button->GetMaskWidth());

    struct {
        char const* fix;
        TPoint point;
        bool outside;
    } const cases[] = {
        {"1", TPoint(60, 30), true},   // pixel (30, 15): near black
        {"1", TPoint(62, 30), false},  // pixel (31, 15): green 20
        {"1", TPoint(10, 10), false},  // pixel (5, 5)
        {"0", TPoint(60, 30), true},   // pixel (120, 60): outside the mask
        {"0", TPoint(10, 10), false},  // pixel (20, 20)
        {"", TPoint(30, 10), true},    // unset is 0: pixel (60, 20) is outside
        {"1", TPoint(100, 10), true},  // outside the button
    };
    for (auto const& c : cases) {
        host.config[TPlatform::kFixButtonMaskScaling] = c.fix;
        EXPECT_EQ(c.outside, button->ReleaseCapture(c.point))
            << c.fix << " " << c.point.x << "," << c.point.y;
    }
}
