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

namespace {

uint32_t gNow = 1000;
uint32_t SteppedTimer() {
    return gNow;
}

// A grey 200 x 100 dialog in the middle of the display.
class SmallDialog : public TModalWindow {
public:
    void Draw() override {
        TWindowRenderer* renderer = TWindowManager::GetInstance()->GetRenderer();
        renderer->FillRect(TURect(0, 0, 200, 100), TColor(0.5f, 0.5f, 0.5f, 1.0f));
    }
};

struct Seen {
    bool ran = false;
    std::string failure;
    int trailPixels = -1;    // cursor pixels left at the pointer's earlier places
    int cursorPixels = -1;   // cursor pixels at its last place
    int statsShown = -1;     // red pixels of the statistics while they are on
    int statsAfterOff = -1;  // red pixels in the first frame after they were switched off
    int statsLater = -1;     // and in the frame after that
};
Seen gSeen;

// The presented picture's pixel at content (x, y).
void ReadPixel(int x, int y, unsigned char out[4]) {
    glReadPixels(x, 767 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

// Pixels of the presented square that are not black, and those that are plainly red.
void CountPixels(int left, int top, int w, int h, int* nonBlack, int* red) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_FRONT);
    *nonBlack = 0;
    if (red) *red = 0;
    for (int y = top; y < top + h; ++y) {
        for (int x = left; x < left + w; ++x) {
            unsigned char p[4];
            ReadPixel(x, y, p);
            if (p[0] || p[1] || p[2]) ++*nonBlack;
            if (red && p[0] > 128 && p[1] < 64 && p[2] < 64) ++*red;
        }
    }
}

bool MovePointer(TPlatformData* data, int x, int y) {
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
void Frame(TWindowManager* windows, bool invalidate = true) {
    gNow += 20;
    if (invalidate) windows->InvalidateScreen();
    windows->DrawStack();
}

// Alt+F1 as the keyboard gives it, through the event pump.
void PressAltF1(TPlatform* platform) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_SetModState(KMOD_LALT);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F1;
    key.key.keysym.scancode = SDL_SCANCODE_F1;
    key.key.keysym.mod = KMOD_LALT;
    key.key.windowID = platform->GetData()->GetWindowId();
    SDL_PushEvent(&key);
    TEvent event;
    platform->GetEvent(&event);
    SDL_SetModState(KMOD_NONE);
}

void DialogFramesMain(TPlatform* platform, char const*) {
    gSeen.ran = true;
    platform->SetDisplay(1024, 768, false);
    TPlatformData* data = platform->GetData();
    TWindowManager* windows = platform->GetWindowManager();
    if (!data->mDisplay || !windows) {
        gSeen.failure = "no display";
        return;
    }
    // The headless driver reports no pointer focus: the pointer is over the window here.
    data->mDisplay->AssumePointerOver(true);
    auto* dialog = new SmallDialog;
    dialog->SetWindowSize(200, 100);
    dialog->SetWindowPos(412, 334);
    windows->PushModal(dialog);

    // The pointer crosses the black area left of the dialog, one frame at each place.
    int const xs[] = {100, 160, 220, 280};
    for (int x : xs) {
        if (!MovePointer(data, x, 150)) {
            gSeen.failure = "the pointer did not move";
            return;
        }
        Frame(windows);
    }
    int trail = 0;
    for (int i = 0; i < 3; ++i) {
        int n = 0;
        CountPixels(xs[i], 150, 24, 24, &n, nullptr);
        trail += n;
    }
    gSeen.trailPixels = trail;
    CountPixels(xs[3], 150, 24, 24, &gSeen.cursorPixels, nullptr);

    // The statistics sit in the top-left corner, over the black area.
    MovePointer(data, 900, 700);
    int ignored = 0;
    PressAltF1(platform);
    Frame(windows);
    Frame(windows);
    CountPixels(0, 0, 300, 64, &ignored, &gSeen.statsShown);
    PressAltF1(platform);
    // Switching them off asks for a frame of its own.
    Frame(windows, false);
    CountPixels(0, 0, 300, 64, &ignored, &gSeen.statsAfterOff);
    Frame(windows);
    CountPixels(0, 0, 300, 64, &ignored, &gSeen.statsLater);
}

TEST(FrameOutsideDialog, CursorLeavesNoTrailAndStatisticsGoWhenSwitchedOff) {
    gSeen = Seen();
    gNow = 1000;
    TPlatform::SetTimerSource(SteppedTimer);
    char name[] = "velmora";
    char* argv[] = {name, nullptr};
    int const status = QuazelExec(1, argv, DialogFramesMain, false);
    TPlatform::SetTimerSource(nullptr);
    EXPECT_EQ(0, status);
    ASSERT_TRUE(gSeen.ran);
    ASSERT_EQ("", gSeen.failure);
    EXPECT_EQ(0, gSeen.trailPixels);
    EXPECT_GT(gSeen.cursorPixels, 10);
    EXPECT_GT(gSeen.statsShown, 10);
    EXPECT_EQ(0, gSeen.statsAfterOff);
    EXPECT_EQ(0, gSeen.statsLater);
}

}  // namespace
