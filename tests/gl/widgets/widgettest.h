// Widgets under test: a headless OpenGL display with real textures, a window manager with
// an injected host (clock, configuration, platform tasks) drawing through the engine's
// renderer, the real window script with the widget types and functions registered, and the
// sample content of the asset folder as the files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../core/window/windowtestsupport.h"
#include "core/asset/assetmanager.h"
#include "core/widgets/button.h"
#include "core/widgets/image.h"
#include "core/widgets/text.h"
#include "core/window/windowscript.h"
#include "gl/support/glcontext.h"

class WidgetTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    void SetUp() override;
    void TearDown() override;

    // One turn of the program: the platform task list, then an idle event (which draws).
    void Turn(uint32_t ms = 20);
    void Run(std::string const& text) { script->DoLuaString(text.c_str()); }
    std::string Global(char const* name);
    double Number(char const* name);
    bool Bool(char const* name);
    bool IsNil(char const* name);
    // Runs the fixture dialog file (tests/data/dialogs/<file>) as the dialog coroutine: it
    // is built into a pushed modal and waits until that closes; "dialogResult" then holds its
    // return value.
    void OpenFixture(char const* file);
    // The messages the fixture dialog received since the last call, as "type name|...".
    std::string Seen();
    // A click (down and up) and a move at a point of the screen.
    void Click(int x, int y);
    void Down(int x, int y) { Send(wintest::Ev(5, x, y)); }
    void Up(int x, int y) { Send(wintest::Ev(7, x, y)); }
    void Move(int x, int y) { Send(wintest::Ev(8, x, y)); }
    void Key(char c, int modifiers = 0);
    void Send(TEvent e) { manager->HandleEvent(&e); }
    // The centre of a window on the screen.
    TPoint Centre(TWindow* w);
    // A point of the text window over the named link (client coordinates), or (-1, -1).
    static TPoint LinkPoint(TText* text, char const* link);
    // A client point of the window on the screen.
    static TPoint OnScreen(TWindow* w, TPoint p);
    template <class T = TWindow>
    T* Find(char const* name) {
        TModalWindow* top = manager->GetTopModalWindow();
        return TWindow::GetCast<T>(top ? top->GetChildWindow(name, -1) : nullptr);
    }
    // The messages queued for delivery, as "type name" lines.
    std::vector<std::string> Queued() const;
    bool LogHas(std::string const& part) const;

    TTestGLContext gl;
    std::unique_ptr<TAssetManager> registry;
    wintest::TestHost host;
    std::unique_ptr<TWindowManager> manager;
    TScreen* screen = nullptr;
    TWindowScript* script = nullptr;
    std::vector<std::string> dbg;
    std::vector<std::pair<std::string, int>> sounds;

private:
    std::string mOldDir;
};
