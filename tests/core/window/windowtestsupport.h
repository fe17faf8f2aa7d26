// A window manager under test: an injected host (time, foreground, exit requests,
// configuration, platform tasks), a renderer that records what is drawn, windows that log
// their handler calls, and a fake window script.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/platform/platform.h"
#include "core/window/commandbutton.h"
#include "core/window/message.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/window.h"
#include "core/window/windowhost.h"
#include "core/window/windowmanager.h"
#include "core/window/windowrenderer.h"
#include "core/window/windowscriptlink.h"

namespace wintest {

// A clock that moves when a test changes it. Now and TestHost::Timer both read it, so the platform
// timer and the host agree.
inline uint32_t gNow = 1000;
inline uint32_t Now() {
    return gNow;
}

// One shared log of what the test windows saw, as "name:what" lines.
inline std::vector<std::string> gLog;
inline void Log(std::string const& line) {
    gLog.push_back(line);
}

class TestHost : public TWindowHost {
public:
    uint32_t Timer() override { return gNow; }
    bool IsForeground() override { return foreground; }
    bool GetDisplayReady() override { return true; }
    void Exit() override { ++exits; }
    // Looks the key up on each call, so a test can change config between two events.
    str GetConfig(str key, str defaultValue) override {
        auto it = config.find(key.c_str());
        return it == config.end() ? defaultValue : str(it->second.c_str());
    }
    void RunPlatformTasks(TTask::ETaskContext context) override { platformTasks.DoAll(context); }
    // Returning true reports the task as taken. It then runs when RunPlatformTasks is called with
    // a matching context.
    bool AdoptPlatformTask(TTask* task) override {
        platformTasks.AdoptTask(task);
        return true;
    }

    bool foreground = true;
    int exits = 0;
    std::map<std::string, std::string> config;
    TTaskList platformTasks;
};

class RecordingRenderer : public TWindowRenderer {
public:
    // Counts a frame only when the begin succeeds, so a test can set beginSucceeds to false and
    // compare frames with ends.
    bool BeginDraw(bool) override {
        if (!beginSucceeds) return false;
        ++frames;
        return true;
    }
    void EndDraw(bool) override { ++ends; }
    // With nothing pushed, the viewport is the whole display.
    void GetViewport(TRect* rect) override { *rect = viewports.empty() ? display : viewports.back(); }
    void PushViewport(TRect const& rect) override { viewports.push_back(rect); }
    void PopViewport() override {
        if (!viewports.empty()) viewports.pop_back();
    }
    // Returns the newest pushed rectangle as it is, without intersecting it with the outer ones.
    TRect GetClippingRectangle() override {
        if (clips.empty()) return display;
        TURect const& c = clips.back();
        return TRect(static_cast<int32_t>(c.left), static_cast<int32_t>(c.top), static_cast<int32_t>(c.right),
                     static_cast<int32_t>(c.bottom));
    }
    void PushClippingRectangle(TURect const& rect) override { clips.push_back(rect); }
    void PopClippingRectangle() override {
        if (!clips.empty()) clips.pop_back();
    }
    // Keeps the rectangle and drops the colour, so tests can check where something was filled but
    // not how.
    void FillRect(TURect const& rect, TColor const&) override { fills.push_back(rect); }

    TRect display{0, 0, 1024, 768};
    bool beginSucceeds = true;
    int frames = 0;
    int ends = 0;
    std::vector<TRect> viewports;
    std::vector<TURect> clips;
    std::vector<TURect> fills;
};

// A window whose handlers log what they saw and return what the test asks; a hook may act
// (destroy windows, post messages) inside a handler.
class TestWindow : public TWindow {
public:
    // Splits the rectangle into position and size: 10,10,60,30 gives a window at 10,10 that is 50
    // wide and 20 high.
    explicit TestWindow(std::string name, TRect rect = TRect()) {
        SetName(name.c_str());
        SetWindowPos(rect.left, rect.top);
        SetWindowSize(static_cast<unsigned>(rect.Width()), static_cast<unsigned>(rect.Height()));
    }
    // A derived destructor body runs before the base class destructor, so a parent logs its line
    // ahead of the children deleted with it.
    ~TestWindow() override { Log(Name() + ":deleted"); }

    std::string Name() const { return GetName().c_str(); }
    // Logs the call, then decides its result: true if the hook returns true, otherwise whether the
    // text is in handles. The point is added to the log line alone, so hooks and handles see
    // "down" where the log shows "slider:down@140,140".
    bool Act(std::string const& what, TPoint const* p = nullptr) {
        std::string line = Name() + ":" + what;
        if (p) line += "@" + std::to_string(p->x) + "," + std::to_string(p->y);
        Log(line);
        // Read before the hook runs: the hook may delete this window.
        bool const handled = handles.count(what) != 0;
        if (hook) {
            // Calls a copy, because the hook may delete this window and with it the hook member
            // that would still be executing.
            auto h = hook;
            if (h(what)) return true;
        }
        return handled;
    }

    bool OnMouseDown(TPoint const& p) override { return Act("down", &p); }
    bool OnMouseUp(TPoint const& p) override { return Act("up", &p); }
    bool OnMouseMove(TPoint const& p) override { return Act("move", &p); }
    bool OnExtendedMouseEvent(TPoint const& p, TPlatform::ExtendedMouseEvents code) override {
        return Act("ext " + std::to_string(static_cast<int>(code)), &p);
    }
    bool OnMouseHover(TPoint const& p) override { return Act("hover", &p); }
    bool OnMouseLeave() override { return Act("leave"); }
    bool OnKeyDown(char c, unsigned) override { return Act(std::string("keydown ") + c); }
    bool OnKeyUp(char c) override { return Act(std::string("keyup ") + c); }
    bool OnChar(char c) override { return Act(std::string("char ") + c); }
    bool OnUTF8Char(str text) override { return Act(std::string("utf8 ") + text.c_str()); }
    bool OnMessage(TMessage* m) override {
        return Act("msg " + std::to_string(m->GetType()) + " " + m->GetName().c_str());
    }
    void OnSetFocus(TWindow*) override { Log(Name() + ":focus"); }
    void Draw() override {
        Log(Name() + ":draw");
        if (drawHook) drawHook();
    }
    void OnParentModalPopped() override { Log(Name() + ":modalpopped"); }
    // Counts down before testing, so animations = 2 returns true once and then false. With the
    // default of 0 the first call already returns false.
    bool OnTaskAnimate() override {
        Log(Name() + ":animate");
        return --animations > 0;
    }

    std::set<std::string> handles;
    std::function<bool(std::string const&)> hook;
    std::function<void()> drawHook;
    int animations = 0;
};

// Logs presses, messages, draws and its deletion. Other handlers keep the TModalWindow behaviour
// and leave no line of their own.
class TestModal : public TModalWindow {
public:
    explicit TestModal(std::string name, TRect rect = TRect()) {
        SetName(name.c_str());
        SetWindowPos(rect.left, rect.top);
        SetWindowSize(static_cast<unsigned>(rect.Width()), static_cast<unsigned>(rect.Height()));
    }
    ~TestModal() override { Log(Name() + ":deleted"); }
    std::string Name() const { return GetName().c_str(); }

    bool OnMouseDown(TPoint const& p) override {
        Log(Name() + ":down@" + std::to_string(p.x) + "," + std::to_string(p.y));
        return false;
    }
    bool OnMessage(TMessage* m) override {
        Log(Name() + ":msg " + std::to_string(m->GetType()) + " " + m->GetName().c_str());
        // Stops the message here. Otherwise the base class handler decides what happens to it
        // next.
        if (handlesMessages) return true;
        return TModalWindow::OnMessage(m);
    }
    void Draw() override {
        Log(Name() + ":draw");
        if (drawHook) drawHook();
    }

    bool handlesMessages = false;
    std::function<void()> drawHook;
};

// Mixes the command button interface into a logging window. The constructor fixes the default and
// cancel roles, while acts sets what DoCommand returns and can be changed later.
class TestButton : public TestWindow, public TCommandButton {
public:
    TestButton(std::string name, TRect rect, bool isDefault, bool isCancel)
        : TestWindow(name, rect), mDefault(isDefault), mCancel(isCancel) {}
    void Press() override { Log(Name() + ":press"); }
    bool DoCommand() override {
        Log(Name() + ":command");
        return acts;
    }
    bool IsDefaultButton() const override { return mDefault; }
    bool IsCancelButton() const override { return mCancel; }
    bool acts = true;

private:
    bool mDefault;
    bool mCancel;
};

// Stands in for the script side and logs the calls it gets. A test sets suspended to imitate a
// waiting coroutine.
class FakeScript : public TWindowScriptLink {
public:
    TWindowScript* GetWindowScript() override { return nullptr; }
    TTask* GetTask() override { return nullptr; }
    void OnAttached(TWindowManager*) override { Log("script:attached"); }
    bool CoroutineActive() override { return suspended; }
    void Resume() override { Log("script:resume"); }
    bool OnMessage(TMessage* message, TLuaFunction*) override {
        Log("script:msg " + std::to_string(message->GetType()) + " " + message->GetName().c_str());
        // The script link owns a message it is given, so it is deleted here, after the log line
        // has read its type and name.
        delete message;
        return true;
    }
    void NewModalWindow(TModalWindow* modal) override {
        Log(std::string("script:modal ") + (modal ? modal->GetName().c_str() : "null"));
    }
    void PushWindow(TWindow* w) override { Log(std::string("script:push ") + w->GetName().c_str()); }
    void PopWindow() override { Log("script:pop"); }
    void AddWindowType(str name, int) override { Log(std::string("script:type ") + name.c_str()); }
    // Returns the previous setting, not the new one.
    bool EnableStringTable(bool enable) override {
        bool old = strings;
        strings = enable;
        return old;
    }
    void RunScript(char const* file) override { Log(std::string("script:run ") + file); }
    bool suspended = false;
    bool strings = false;
};

inline TEvent Ev(int type, int x = 0, int y = 0, int code = 0, int modifiers = 0) {
    TEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.code = code;
    e.modifiers = modifiers;
    return e;
}

// A manager with a 1024x768 screen root.
class WindowTest : public ::testing::Test {
protected:
    // The clock, the log and gIgnoreNextChar are globals that outlive a test, so they are reset
    // here to keep one test from affecting the next.
    void SetUp() override {
        gNow = 1000;
        gLog.clear();
        gIgnoreNextChar = false;
        TPlatform::SetTimerSource(&Now);
        manager = std::make_unique<TWindowManager>();
        manager->SetHost(&host);
        manager->SetRenderer(&renderer);
        screen = new TScreen();
        manager->SetScreen(screen);
        // Cleared again so that nothing logged while the manager was set up shows up in a test's
        // first comparison.
        gLog.clear();
    }
    void TearDown() override {
        // Destroys the manager while the host, renderer and script it points to still exist and
        // the test clock is still installed.
        manager.reset();
        TPlatform::SetTimerSource(nullptr);
    }

    // Takes the event by value, so a temporary from Ev has an address to pass on.
    void Send(TEvent e) { manager->HandleEvent(&e); }
    // Pushes a dialog of the given size over the stack.
    TestModal* Push(std::string name, TRect rect) {
        auto* modal = new TestModal(name, rect);
        manager->PushModal(modal);
        return modal;
    }
    std::vector<std::string> TakeLog() {
        // Swapping with an empty vector returns the lines and clears the shared log in one step.
        std::vector<std::string> out;
        out.swap(gLog);
        return out;
    }

    TestHost host;
    RecordingRenderer renderer;
    FakeScript script;
    std::unique_ptr<TWindowManager> manager;
    TScreen* screen = nullptr;
};

using Lines = std::vector<std::string>;

}  // namespace wintest
