// A text edit inside the real platform: the platform registers the widget types with its
// window script, and Control-V pastes what the desktop clipboard (SDL's) holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/platform/platform.h"
#include "core/widgets/slider.h"
#include "core/widgets/textedit.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "sdl/platformdata.h"

namespace {

TEST(TextEditOnThePlatform, ControlVPastesTheDesktopClipboard) {
    auto const cwd = std::filesystem::current_path();
    TTextEdit::SetClipboardSource(nullptr);
    auto* data = new TPlatformData(0, nullptr, false);
    auto* platform = new TPlatform(data);
    TWindowManager* windows = platform->GetWindowManager();
    ASSERT_NE(nullptr, windows);
    ASSERT_NE(nullptr, windows->GetScript());
    EXPECT_EQ(windows->GetScript()->GetWindowType("Slider"), TSlider::ClassId());
    EXPECT_EQ(windows->GetScript()->GetWindowType("TextEdit"), TTextEdit::ClassId());

    platform->SetDisplay(640, 480, false);
    ASSERT_NE(nullptr, data->mWindow);
    auto* modal = new TModalWindow();
    windows->PushModal(modal);
    auto* edit = new TTextEdit();
    edit->SetName("name");
    edit->Create("", 200, 24, 0, "__DEFAULT", 16, TColor(0, 1, 0, 1));
    modal->AdoptChild(edit, true);
    windows->SetFocusWindow(edit);

    ASSERT_TRUE(platform->StringToClipboard("Ann\tLee"));
    TEvent paste;
    paste.type = TEvent::kKeyDown;
    paste.code = 'V';
    paste.modifiers = TEvent::kControl;
    windows->HandleEvent(&paste);
    // The tab goes with the other bytes below 32.
    EXPECT_STREQ(edit->GetText().c_str(), "AnnLee");

    delete platform;
    std::filesystem::current_path(cwd);
}

}  // namespace
