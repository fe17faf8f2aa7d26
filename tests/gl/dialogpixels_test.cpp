// A dialog described in Lua, built by the window script into a pushed modal and drawn by
// the window manager through the engine's renderer on a headless OpenGL context.
#include <unistd.h>

#include <climits>
#include <memory>
#include <string>

#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "core/window/windowstyle.h"
#include "gl/support/gltestfixture.h"
#include "testpaths.h"

TWindow* TDialogSwatchDynamicCreate();

// Fills its rectangle with the colour its description names.
class TDialogSwatch : public TWindow {
    VELMORA_IDENTITY_WITH_FACTORY(TDialogSwatch, TWindow)

public:
    void Init(TWindowStyle& style) override {
        TWindow::Init(style);
        mColor = style.GetColor("color", TColor(1, 1, 1, 1));
    }
    void Draw() override {
        // The fill is relative to the current viewport, so the rectangle starts at (0, 0) and not
        // at the window's place on the display.
        TRenderer::GetInstance()->FillRect(
            TURect(0, 0, static_cast<uint32_t>(GetWindowWidth()), static_cast<uint32_t>(GetWindowHeight())),
            mColor, boost::shared_ptr<TTexture>());
    }

private:
    TColor mColor;
};

VELMORA_WINDOW_FACTORY(TDialogSwatch)

namespace {

// Simulated time, which moves only when Frame adds to it, so the tests do not depend on real time.
uint32_t gClock = 1000;
uint32_t Clock() {
    return gClock;
}

// Runs a window manager and a window script without a platform loop. Each Frame call stands for
// one turn of that loop, and the host samples the probe pixels from what was drawn.
class DialogPixelsTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        char here[PATH_MAX];
        ASSERT_NE(nullptr, getcwd(here, sizeof here));
        // Kept so that TearDown can go back; the working directory belongs to the whole process.
        mOldDir = here;
        // The resource scan below uses the relative folder "assets", so the directory must change
        // first.
        ASSERT_EQ(0, chdir(VELMORA_TEST_DATA "/dialogs"));
        TFile::ShutDownFileSystem();
        TFile::ScanFolderForResources("assets", str());
        // Set before the manager and the script exist, so they see simulated time from the start.
        TPlatform::SetTimerSource(&Clock);
        mManager = std::make_unique<TWindowManager>();
        mManager->SetScreen(new TScreen());
        // No platform here: the test owns the script and runs it itself.
        mScript = std::make_unique<TWindowScript>();
        mManager->AttachWindowScript(mScript.get());
        mScript->AddWindowType("Swatch", TDialogSwatch::ClassId());
        // The colours come back in mProbed in this order: beside the dialog, on its panel, and on
        // the square inside it.
        mGL.Host().mProbes = {TPoint{10, 10}, TPoint{512, 384}, TPoint{440, 360}};
    }
    void TearDown() override {
        // The manager was given a plain pointer to the script, so it goes first while the script
        // still exists.
        mManager.reset();
        mScript.reset();
        TPlatform::SetTimerSource(nullptr);
        TFile::ShutDownFileSystem();
        ASSERT_EQ(0, chdir(mOldDir.c_str()));
    }
    void Frame() {
        gClock += 20;
        if (mScript->Ready(TTask::kIdlePass)) mScript->DoTask();
        // Forces a full redraw, so the probes show the current windows even when nothing asked to
        // be painted.
        mManager->InvalidateScreen();
        TEvent idle;
        mManager->HandleEvent(&idle);
    }

    std::unique_ptr<TWindowManager> mManager;
    std::unique_ptr<TWindowScript> mScript;
    std::string mOldDir;
};

TEST_F(DialogPixelsTest, ALuaDialogIsDrawnOverTheScreen) {
    Frame();
    ExpectNear(mGL.Host().mProbed[1], RGBA(0, 0, 0, 0), 1, "the screen before the dialog");

    // DoModal holds back the assignment until the dialog closes, yet DoLuaString returns at once
    // with the dialog on top. So answer is only set after CloseWindow below.
    mScript->DoLuaString("return function() answer = DoModal('scripts/swatch.lua') end");
    TModalWindow* dialog = mManager->GetTopModalWindow();
    ASSERT_EQ(str("scripts/swatch.lua"), dialog->GetName());
    Frame();
    ASSERT_EQ(3u, mGL.Host().mProbed.size());
    ExpectNear(mGL.Host().mProbed[0], RGBA(0, 0, 0, 0), 1, "beside the dialog");
    ExpectNear(mGL.Host().mProbed[1], RGBA(0, 0, 255, 255), 1, "the panel");
    ExpectNear(mGL.Host().mProbed[2], RGBA(255, 0, 0, 255), 1, "the square inside the panel");

    // Closed from Lua: the modal goes and the screen shows again.
    mScript->DoLuaString("CloseWindow('done')");
    // Several turns let the waiting function resume with its result and the screen be drawn
    // without the dialog.
    for (int i = 0; i < 4; ++i) Frame();
    // With no dialog open, the screen itself is the top modal window.
    EXPECT_EQ(static_cast<TModalWindow*>(mManager->GetScreen()), mManager->GetTopModalWindow());
    mScript->DoLuaString("return answer", -1, 1);
    EXPECT_EQ(str("done"), mScript->PopString());
    ExpectNear(mGL.Host().mProbed[1], RGBA(0, 0, 0, 0), 1, "after the dialog closed");
}

}  // namespace
