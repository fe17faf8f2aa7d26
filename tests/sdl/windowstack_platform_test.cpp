// The window manager inside the real platform: made with the platform data, given its
// screen root when the display opens, fed by the event pump, and deleted first at teardown.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/platform/platform.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "sdl/platformdata.h"

namespace {

int gDraws = 0;
int gDeleted = 0;

class CountingModal : public TModalWindow {
public:
    ~CountingModal() override { ++gDeleted; }
    void Draw() override { ++gDraws; }
};

TEST(WindowStackOnThePlatform, ScreenRootDrawsAndAModalCoversItUntilTeardown) {
    auto const cwd = std::filesystem::current_path();
    gDraws = 0;
    gDeleted = 0;
    auto* data = new TPlatformData(0, nullptr, false);
    auto* platform = new TPlatform(data);
    TWindowManager* windows = platform->GetWindowManager();
    ASSERT_NE(nullptr, windows);
    EXPECT_EQ(windows, TWindowManager::GetInstance());
    EXPECT_EQ(nullptr, windows->GetScreen());

    platform->SetDisplay(1024, 768, false);
    ASSERT_NE(nullptr, data->mWindow);
    TScreen* screen = windows->GetScreen();
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(screen, windows->GetTopModalWindow());
    EXPECT_EQ(1024, screen->GetWindowWidth());
    EXPECT_EQ(768, screen->GetWindowHeight());

    auto* modal = new CountingModal();
    windows->PushModal(modal);
    EXPECT_EQ(1024, modal->GetWindowWidth());  // the size of the screen below
    for (int i = 0; i < 400 && gDraws == 0; ++i) {
        TEvent event;
        platform->GetEvent(&event);
        windows->HandleEvent(&event);
    }
    EXPECT_GE(gDraws, 1);

    delete platform;
    EXPECT_EQ(1, gDeleted);
    EXPECT_EQ(nullptr, TWindowManager::GetInstance());
    std::filesystem::current_path(cwd);
}

}  // namespace
