// The window stack drawn by the window manager through the engine's renderer on a headless
// OpenGL context: the screen root alone, then modal levels covering it.
#include <memory>

#include "core/platform/platform.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "gl/support/gltestfixture.h"

namespace {

uint32_t gClock = 1000;
uint32_t Clock() {
    return gClock;
}

class CountingScreen : public TScreen {
public:
    void Draw() override {
        ++draws;
        TScreen::Draw();
    }
    int draws = 0;
};

// Fills its rectangle with one colour.
class Swatch : public TWindow {
public:
    Swatch(TRect rect, TColor color) : mColor(color) {
        SetWindowPos(rect.left, rect.top);
        SetWindowSize(static_cast<unsigned>(rect.Width()), static_cast<unsigned>(rect.Height()));
    }
    void Draw() override {
        TRenderer::GetInstance()->FillRect(
            TURect(0, 0, static_cast<uint32_t>(GetWindowWidth()), static_cast<uint32_t>(GetWindowHeight())),
            mColor, boost::shared_ptr<TTexture>());
    }

private:
    TColor mColor;
};

class WindowStackGLTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        TPlatform::SetTimerSource(&Clock);
        mManager = std::make_unique<TWindowManager>();
        mScreen = new CountingScreen();
        mManager->SetScreen(mScreen);
        mGL.Host().mProbes = {TPoint{10, 10}, TPoint{500, 400}};
    }
    void TearDown() override {
        mManager.reset();
        TPlatform::SetTimerSource(nullptr);
    }
    void Frame() {
        gClock += 20;
        mManager->InvalidateScreen();
        TEvent idle;
        mManager->HandleEvent(&idle);
    }
    // A modal level holding one swatch of the given rectangle.
    TModalWindow* PushSwatch(TRect modalRect, TColor color, bool opaque) {
        auto* modal = new TModalWindow();
        modal->SetWindowPos(modalRect.left, modalRect.top);
        modal->SetWindowSize(static_cast<unsigned>(modalRect.Width()),
                             static_cast<unsigned>(modalRect.Height()));
        mManager->PushModal(modal);
        auto* swatch = new Swatch(TRect(0, 0, modalRect.Width(), modalRect.Height()), color);
        modal->AdoptChild(swatch, false);
        if (opaque) swatch->SetFlags(swatch->GetFlags() | TWindow::kOpaque);
        return modal;
    }

    std::unique_ptr<TWindowManager> mManager;
    CountingScreen* mScreen = nullptr;
};

TEST_F(WindowStackGLTest, ScreenRootDrawsAndAPushedModalCoversIt) {
    EXPECT_EQ(1024, mScreen->GetWindowWidth());
    EXPECT_EQ(768, mScreen->GetWindowHeight());
    Frame();
    EXPECT_EQ(1, mGL.Host().mSwaps);
    EXPECT_EQ(1, mScreen->draws);

    PushSwatch(TRect(0, 0, 1024, 768), TColor(0, 1, 0, 1), true);
    Frame();
    EXPECT_EQ(2, mGL.Host().mSwaps);
    EXPECT_EQ(1, mScreen->draws);  // covered by an opaque full-screen level: not drawn
    ASSERT_EQ(2u, mGL.Host().mProbed.size());
    ExpectNear(mGL.Host().mProbed[0], RGBA(0, 255, 0, 255), 1, "game level");
    ExpectNear(mGL.Host().mProbed[1], RGBA(0, 255, 0, 255), 1, "game level");

    // A small dialog over it: both levels drawn, the dialog on top.
    PushSwatch(TRect(400, 300, 600, 500), TColor(0, 0, 1, 1), false);
    Frame();
    ExpectNear(mGL.Host().mProbed[0], RGBA(0, 255, 0, 255), 1, "beside the dialog");
    ExpectNear(mGL.Host().mProbed[1], RGBA(0, 0, 255, 255), 1, "inside the dialog");

    // Popped: the game level shows again at the dialog's place.
    mManager->_PopModal();
    Frame();
    ExpectNear(mGL.Host().mProbed[1], RGBA(0, 255, 0, 255), 1, "after the pop");
}

}  // namespace
