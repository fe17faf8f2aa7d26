// Text drawn into a texture that a window shows: the window manager redraws the screen on its next
// idle turn, with no mouse move or other input to invalidate it.
#include <memory>

#include "core/render/begin2d.h"
#include "core/text/textgraphic.h"
#include "core/window/screen.h"
#include "core/window/window.h"
#include "core/window/windowmanager.h"
#include "gl/texture/texturefixture.h"

namespace {

uint32_t gTextFrameClock = 1000;
uint32_t TextFrameClock() {
    return gTextFrameClock;
}

// Shows a texture over its whole rectangle, as a label or a card view does.
class TTextureLabel : public TWindow {
public:
    TTextureLabel(TRect rect, boost::shared_ptr<TTexture> texture) : mTexture(std::move(texture)) {
        SetWindowPos(rect.left, rect.top);
        SetWindowSize(static_cast<unsigned>(rect.Width()), static_cast<unsigned>(rect.Height()));
    }
    void Draw() override {
        TBegin2d block;
        mTexture->DrawSprite(static_cast<float>(GetWindowWidth()) / 2,
                             static_cast<float>(GetWindowHeight()) / 2, 1.0f, 1.0f, 0.0f, 0);
    }

private:
    boost::shared_ptr<TTexture> mTexture;
};

class TextTextureFrameTest : public TextureTest {
protected:
    static constexpr int kLeft = 200;
    static constexpr int kTop = 300;
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 64;

    void SetUp() override {
        TextureTest::SetUp();
        TTextGraphic::StartTextSystem();
        TPlatform::SetTimerSource(&TextFrameClock);
        mManager = std::make_unique<TWindowManager>();
        mManager->SetScreen(new TScreen());
        // Every other pixel of the label's rectangle is read at each swap.
        for (int y = kTop; y < kTop + kHeight; y += 2)
            for (int x = kLeft; x < kLeft + kWidth; x += 2) mGL.Host().mProbes.push_back(TPoint{x, y});
    }
    void TearDown() override {
        mManager.reset();
        TPlatform::SetTimerSource(nullptr);
        TTextGraphic::ShutDownTextSystem();
        TextureTest::TearDown();
    }

    // One idle turn of the game's loop, a frame's time after the last.
    void IdleTurn() {
        gTextFrameClock += 20;
        TEvent idle;
        mManager->HandleEvent(&idle);
    }

    int LitProbes() {
        int lit = 0;
        for (uint32_t p : mGL.Host().mProbed) lit += (p & 0xFFFFFF00u) != 0 ? 1 : 0;
        return lit;
    }

    std::unique_ptr<TWindowManager> mManager;
};

TEST_F(TextTextureFrameTest, TextDrawnIntoAShownTextureIsOnTheNextFrame) {
    boost::shared_ptr<TTexture> texture = TTexture::Create(kWidth, kHeight, true);
    ASSERT_TRUE(texture);
    mManager->GetScreen()->AdoptChild(
        new TTextureLabel(TRect(kLeft, kTop, kLeft + kWidth, kTop + kHeight), texture), false);

    IdleTurn();  // the first frame: the label is still empty
    ASSERT_EQ(1, mGL.Host().mSwaps);
    EXPECT_EQ(0, LitProbes());
    IdleTurn();  // nothing changed: no frame
    EXPECT_EQ(1, mGL.Host().mSwaps);

    TTextGraphic* text =
        TTextGraphic::Create("Brass key", kWidth, kHeight, 0, nullptr, 32, TColor(1, 1, 0, 1));
    text->SetAlphaBlend();
    text->Draw(TVec2(4, 4), kHeight, 1.0f, 0, 1.0f, texture);
    TTextGraphic::Destroy(text);
    EXPECT_TRUE(mManager->IsScreenInvalid());

    IdleTurn();  // no input: the text shows all the same
    EXPECT_EQ(2, mGL.Host().mSwaps);
    EXPECT_GT(LitProbes(), 40);
}

}  // namespace
