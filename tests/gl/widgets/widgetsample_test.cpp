// The sample widget dialog ("scripts/widgetdemo.lua") drawn on the headless display and
// read back: the panel picture, the emblem, the text and the buttons are on the screen.
// With VELMORA_SCREENSHOT set to a file name, the frame is also written there as a PNG.
#include <GL/gl.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "core/image/imagefixtures.h"
#include "core/math/color32.h"
#include "core/texture/texture.h"
#include "widgettest.h"

namespace {

struct Frame {
    std::vector<uint32_t> argb;  // rows from the top
    uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)]; }
    int R(int x, int y) const { return static_cast<int>((At(x, y) >> 16) & 0xFF); }
    int G(int x, int y) const { return static_cast<int>((At(x, y) >> 8) & 0xFF); }
    int B(int x, int y) const { return static_cast<int>(At(x, y) & 0xFF); }
};

Frame ReadFrame() {
    std::vector<unsigned char> rgba(1024 * 768 * 4);
    glFinish();
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Frame f;
    f.argb.resize(1024 * 768);
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            unsigned char const* p =
                &rgba[(static_cast<size_t>(767 - y) * 1024 + static_cast<size_t>(x)) * 4];
            f.argb[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)] =
                0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
        }
    }
    return f;
}

void ExpectColour(Frame const& f, int x, int y, int r, int g, int b, char const* what) {
    EXPECT_NEAR(r, f.R(x, y), 12) << what;
    EXPECT_NEAR(g, f.G(x, y), 12) << what;
    EXPECT_NEAR(b, f.B(x, y), 12) << what;
}

}  // namespace

TEST_F(WidgetTest, TheSampleDialogShowsItsPictureTextAndButtons) {
    Run("return function() sampleResult = DisplayDialog({ 'scripts/widgetdemo.lua' }) end");
    TWindow* panel = Find("widgetdemo");
    ASSERT_NE(nullptr, panel);
    TRect r;
    panel->GetWindowRect(&r);
    EXPECT_EQ(TRect(272, 224, 752, 544), r);
    for (int i = 0; i < 3; ++i) {
        manager->InvalidateScreen();
        Turn();
    }
    Frame f = ReadFrame();
    if (char const* file = std::getenv("VELMORA_SCREENSHOT"))
        imagefixtures::WritePng(file, 1024, 768, f.argb);

    ExpectColour(f, 100, 100, 0, 0, 0, "the screen root around the dialog");
    ExpectColour(f, r.left + 1, r.top + 160, 200, 160, 90, "the panel's frame");
    ExpectColour(f, r.left + 24 + 40, r.top + 24 + 60, 255, 190, 70, "the emblem's glass");
    // The push buttons in their normal look, away from their captions.
    for (char const* name : {"rules", "ok"}) {
        TWindow* button = Find(name);
        ASSERT_NE(nullptr, button);
        TRect b;
        button->GetWindowRect(&b);
        EXPECT_EQ(160, b.right - b.left);
        ExpectColour(f, b.left + 8, b.top + 6, 190, 145, 77, name);
    }
    // The toggle and radio pictures have alpha: transparent around the box or the ring, so
    // the panel shows there, and opaque inside it.
    for (char const* name : {"sound", "easy", "hard"}) {
        TWindow* button = Find(name);
        ASSERT_NE(nullptr, button);
        for (int layer = 0; layer < 4; ++layer) {
            TImage* image =
                TWindow::GetCast<TImage>(button->GetChildWindow(str::getFormatted("image%d", layer), -1));
            ASSERT_NE(nullptr, image) << name << " " << layer;
            boost::shared_ptr<TTexture> picture = image->GetTexture();
            ASSERT_TRUE(picture && picture->HasAlpha()) << name << " " << layer;
            TColor32* pixels = nullptr;
            unsigned int pitch = 0;
            ASSERT_TRUE(picture->Lock(&pixels, &pitch));
            EXPECT_EQ(0, pixels[0].Alpha()) << name << " " << layer;
            EXPECT_EQ(255, pixels[8 * pitch + 12].Alpha()) << name << " " << layer;
            picture->Unlock();
        }
        TRect b;
        button->GetWindowRect(&b);
        ExpectColour(f, b.left + 12, b.top + 8, 30, 22, 16, name);
    }
    // The intro text: light pixels inside its box, none of the panel's colours that bright.
    TWindow* intro = Find("intro");
    TRect t;
    intro->GetWindowRect(&t);
    int light = 0;
    for (int y = t.top; y < t.bottom; ++y)
        for (int x = t.left; x < t.right; ++x) light += f.R(x, y) > 200 && f.G(x, y) > 180 ? 1 : 0;
    EXPECT_GT(light, 200);
    // The captions: dark pixels on the buttons' brass.
    TRect ok;
    Find("ok")->GetWindowRect(&ok);
    int dark = 0;
    for (int y = ok.top + 10; y < ok.bottom - 10; ++y)
        for (int x = ok.left + 40; x < ok.right - 40; ++x) dark += f.R(x, y) < 90 ? 1 : 0;
    EXPECT_GT(dark, 20);

    // The link in the text runs the "rules" button, which changes the text.
    Run("gIntro = GetLabel('intro')");
    std::string before = Global("gIntro");
    TText* text = Find<TText>("intro");
    TPoint link = LinkPoint(text, "rules");
    ASSERT_GE(link.x, 0);
    TPoint c = OnScreen(text, link);
    Click(c.x, c.y);
    Turn();
    Run("gIntro = GetLabel('intro')");
    EXPECT_NE(before, Global("gIntro"));
    // The new text is shown as it reads, without a stray "#".
    EXPECT_EQ(0u, Global("gIntro").rfind("Find every object", 0)) << Global("gIntro");
    // "ok" closes the dialog with its name.
    TPoint o = Centre(Find("ok"));
    Click(o.x, o.y);
    for (int i = 0; i < 4; ++i) Turn();
    EXPECT_EQ("ok", Global("sampleResult"));
}
