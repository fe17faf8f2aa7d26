// Frames of the running program with a small dialog over the screen root: the area around
// the dialog is drawn afresh every frame, so the engine's cursor leaves no trail there and the
// Alt+F1 statistics go when they are switched off again.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "core/math/urect.h"
#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowrenderer.h"
#include "gl/glheaders.h"
#include "sdl/platformdata.h"
#include "sdl/quazelexec.h"
#include "sdl/sdldisplay.h"
#include "support/displayfailure.h"
#include "support/presentedframe.h"

namespace {

uint32_t gFrameNow = 1000;
uint32_t FrameSteppedTimer() {
    return gFrameNow;
}

// A grey 200 x 100 dialog in the middle of the display.
class FrameSmallDialog : public TModalWindow {
public:
    void Draw() override {
        TWindowRenderer* renderer = TWindowManager::GetInstance()->GetRenderer();
        renderer->FillRect(TURect(0, 0, 200, 100), TColor(0.5f, 0.5f, 0.5f, 1.0f));
    }
};

struct FrameSeen {
    bool ran = false;
    std::string failure;
    int trailPixels = -1;    // cursor pixels left at the pointer's earlier places
    int cursorPixels = -1;   // cursor pixels at its last place
    int statsShown = -1;     // red pixels of the statistics while they are on
    int statsAfterOff = -1;  // red pixels in the first frame after they were switched off
    int statsLater = -1;     // and in the frame after that
};
FrameSeen gFrameSeen;

// The presented picture's pixel at content (x, y).
void FrameReadPixel(int x, int y, unsigned char out[4]) {
    glReadPixels(x, 767 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

// Pixels of the presented square that are not black, and those that are plainly red.
void FrameCountPixels(int left, int top, int w, int h, int* nonBlack, int* red) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(PresentedFrameBuffer());
    *nonBlack = 0;
    if (red) *red = 0;
    for (int y = top; y < top + h; ++y) {
        for (int x = left; x < left + w; ++x) {
            unsigned char p[4];
            FrameReadPixel(x, y, p);
            if (p[0] || p[1] || p[2]) ++*nonBlack;
            if (red && p[0] > 128 && p[1] < 64 && p[2] < 64) ++*red;
        }
    }
}

bool FrameMovePointer(TPlatformData* data, int x, int y) {
    data->SetCursorPos(x, y);
    for (int i = 0; i < 200; ++i) {
        int px = -1;
        int py = -1;
        SDL_PumpEvents();
        SDL_GetMouseState(&px, &py);
        if (px == x && py == y) return true;
        SDL_WaitEventTimeout(nullptr, 5);
    }
    return false;
}

// One frame through the window manager, 20 ms after the last one.
void DrawOneFrame(TWindowManager* windows, bool invalidate = true) {
    gFrameNow += 20;
    if (invalidate) windows->InvalidateScreen();
    windows->DrawStack();
}

// Alt+F1 as the keyboard gives it, through the event pump.
void FramePressAltF1(TPlatform* platform) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_SetModState(KMOD_LALT);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F1;
    key.key.keysym.scancode = SDL_SCANCODE_F1;
    key.key.keysym.mod = KMOD_LALT;
    key.key.windowID = TPlatformData::Of(platform)->GetWindowId();
    SDL_PushEvent(&key);
    TEvent event;
    platform->GetEvent(&event);
    SDL_SetModState(KMOD_NONE);
}

void FrameDialogMain(TPlatform* platform, char const*) {
    gFrameSeen.ran = true;
    platform->SetDisplay(1024, 768, false);
    TPlatformData* data = TPlatformData::Of(platform);
    TWindowManager* windows = platform->GetWindowManager();
    gFrameSeen.failure = DisplayFailure(data);
    if (!gFrameSeen.failure.empty()) return;
    if (!data->mDisplay || !windows) {
        gFrameSeen.failure = "no display";
        return;
    }
    // The headless driver reports no pointer focus: the pointer is over the window here.
    data->mDisplay->AssumePointerOver(true);
    auto* dialog = new FrameSmallDialog;
    dialog->SetWindowSize(200, 100);
    dialog->SetWindowPos(412, 334);
    windows->PushModal(dialog);

    // The pointer crosses the black area left of the dialog, one frame at each place.
    int const xs[] = {100, 160, 220, 280};
    for (int x : xs) {
        if (!FrameMovePointer(data, x, 150)) {
            gFrameSeen.failure = "the pointer did not move";
            return;
        }
        DrawOneFrame(windows);
    }
    int trail = 0;
    for (int i = 0; i < 3; ++i) {
        int n = 0;
        FrameCountPixels(xs[i], 150, 24, 24, &n, nullptr);
        trail += n;
    }
    gFrameSeen.trailPixels = trail;
    FrameCountPixels(xs[3], 150, 24, 24, &gFrameSeen.cursorPixels, nullptr);

    // The statistics sit in the top-left corner, over the black area.
    FrameMovePointer(data, 900, 700);
    int ignored = 0;
    FramePressAltF1(platform);
    DrawOneFrame(windows);
    DrawOneFrame(windows);
    FrameCountPixels(0, 0, 300, 64, &ignored, &gFrameSeen.statsShown);
    FramePressAltF1(platform);
    // Switching them off asks for a frame of its own.
    DrawOneFrame(windows, false);
    FrameCountPixels(0, 0, 300, 64, &ignored, &gFrameSeen.statsAfterOff);
    DrawOneFrame(windows);
    FrameCountPixels(0, 0, 300, 64, &ignored, &gFrameSeen.statsLater);
}

TEST(FrameOutsideDialog, CursorLeavesNoTrailAndStatisticsGoWhenSwitchedOff) {
    gFrameSeen = FrameSeen();
    gFrameNow = 1000;
    TPlatform::SetTimerSource(FrameSteppedTimer);
    char name[] = "velmora";
    char* argv[] = {name, nullptr};
    int const status = QuazelExec(1, argv, FrameDialogMain, false);
    TPlatform::SetTimerSource(nullptr);
    ASSERT_TRUE(gFrameSeen.ran);
    ASSERT_TRUE(gFrameSeen.failure.empty()) << gFrameSeen.failure;
    EXPECT_EQ(0, status);
    EXPECT_EQ(0, gFrameSeen.trailPixels);
    EXPECT_GT(gFrameSeen.cursorPixels, 10);
    EXPECT_GT(gFrameSeen.statsShown, 10);
    EXPECT_EQ(0, gFrameSeen.statsAfterOff);
    EXPECT_EQ(0, gFrameSeen.statsLater);
}

}  // namespace
