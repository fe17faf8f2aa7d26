// A window that heads one level of the modal stack: it owns a task list and a clock, so its
// animations and scripts run only while it is the top modal; it keeps a default focus
// window, the set of its opaque children (whether it covers the screen) and hotkeys that
// press its buttons. Enter and Escape run its default and cancel buttons.
#pragma once

#include <map>
#include <set>

#include "core/task/tasklist.h"
#include "core/time/clock.h"
#include "core/window/window.h"

class TCommandButton;

class TModalWindow : public TWindow {
    VELMORA_IDENTITY(TModalWindow, TWindow)

public:
    TModalWindow();
    ~TModalWindow() override;

    // Tasks, run only while this modal is on top.
    void AdoptTask(TTask* task);
    bool OrphanTask(TTask* task);
    void DestroyTasks();
    void DoModalProcess(TTask::ETaskContext context);
    TTaskList* GetTaskList() { return mTaskList; }
    TClock* GetClock() { return &mClock; }

    void SetDefaultFocus(TWindow* window);
    TWindow* GetDefaultFocus() const { return mDefaultFocus; }
    void SetOpaqueChild(TWindow* window, bool opaque);
    bool HasOpaqueChild(TWindow const* window) const;

    // The key is normalized in place; an empty button name removes the hotkey.
    virtual void AddHotkey(str& key, str button);
    static str NormalizeKeyString(str key);
    // The button of that name in this modal's tree is pressed; a log line when there is none.
    void PressButton(str name);
    std::map<str, str> const& GetHotkeys() const { return mHotkeys; }

    bool OnNewParent() override;
    void PostChildrenInit(TWindowStyle& style) override;
    bool OnMessage(TMessage* message) override;
    bool OnChar(char c) override;
    bool OnKeyDown(char key, unsigned modifiers) override;
    void OnSetFocus(TWindow* previous) override;

private:
    TTaskList* mTaskList;
    TWindow* mDefaultFocus = nullptr;
    std::set<TWindow*> mOpaqueChildren;
    TClock mClock;
    std::map<str, str> mHotkeys;
};
