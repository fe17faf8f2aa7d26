/*
 * Runs one modal level: its tasks, its focus, its hotkeys and its closing. A key press is first
 * looked up among the hotkeys, which name a button to press. Enter and Escape arrive as characters
 * and search the window tree for the shown default or cancel button, falling back to a default
 * action message. Closing starts with a kCloseWindow message that names the modal to pop, and the
 * destructor then posts kModalClosed, which the script's dialog loops wait for. Focus given to the
 * modal is passed on to its default focus window when one is set.
 */
#include "core/window/modalwindow.h"

#include "core/base/debug.h"
#include "core/window/commandbutton.h"
#include "core/window/message.h"
#include "core/window/windowmanager.h"

namespace {

char const kEnterChar = 13;
char const kEscapeChar = 27;

// The shown default and cancel buttons of a modal's tree, depth first, newest child first.
class FindDefault {
public:
    // Fills mDefault and mCancel and leaves either one null when the tree has no such button.
    void Search(TWindow* window) {
        for (TWindowRef const& ref : SnapshotWindows(window->GetChildren())) {
            // Modal levels above this one are not part of its dialog.
            if (!ref.Alive() || ref.window->HasFlag(TWindow::kModal)) continue;
            // The cast asks whether the window also implements TCommandButton. Other windows are
            // only searched for buttons below them.
            auto* button = dynamic_cast<TCommandButton*>(ref.window);
            if (!button) {
                Search(ref.window);
                continue;
            }
            // A hidden button is not chosen, but its children are still searched.
            if (ref.window->IsShown()) {
                if (button->IsDefaultButton()) mDefault = button;
                if (button->IsCancelButton()) mCancel = button;
            }
            if (mDefault && mCancel) return;
            Search(ref.window);
        }
    }
    TCommandButton* mDefault = nullptr;
    TCommandButton* mCancel = nullptr;
};

}  // namespace

// The kModal flag is also what makes the button search of a modal further down skip this window
// and its children.
TModalWindow::TModalWindow() : mTaskList(new TTaskList()) {
    mFlags |= kModal | kTakesFocus;
}

// The manager is told while the task list still exists. The posted message carries this modal's id
// as its name, which the script's WaitForCloseMessage compares with the id it waits for. Without a
// manager nobody is notified and only the tasks are cleaned up.
TModalWindow::~TModalWindow() {
    if (TWindowManager* manager = TWindowManager::GetInstance()) {
        manager->OnDestroyModal(this);
        manager->PostWindowMessage(new TMessage(TMessage::kModalClosed, GetIdText(), nullptr));
    }
    delete mTaskList;
    mTaskList = nullptr;
}

void TModalWindow::AdoptTask(TTask* task) {
    mTaskList->AdoptTask(task);
}

bool TModalWindow::OrphanTask(TTask* task) {
    return mTaskList->OrphanTask(task);
}

void TModalWindow::DestroyTasks() {
    mTaskList->DestroyAll();
}

void TModalWindow::DoModalProcess(TTask::ETaskContext context) {
    mTaskList->DoAll(context);
}

// The focus moves at once only when the modal itself holds it. Otherwise the window is just
// remembered, and OnSetFocus hands it the focus when the modal next receives it. Null clears the
// default.
void TModalWindow::SetDefaultFocus(TWindow* window) {
    mDefaultFocus = window;
    TWindowManager* manager = TWindowManager::GetInstance();
    if (manager && manager->GetFocusWindow() == this) {
        manager->SetFocusWindow(window);
        if (window) window->OnSetFocus(this);
    }
}

// The manager's focus window is read before it is replaced, because the default window is told
// which window had the focus before it. The parameter is not used. Without a default window or a
// manager the focus stays where it is.
void TModalWindow::OnSetFocus(TWindow*) {
    if (!mDefaultFocus) return;
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager) return;
    TWindow* before = manager->GetFocusWindow();
    manager->SetFocusWindow(mDefaultFocus);
    mDefaultFocus->OnSetFocus(before);
}

// kOpaque stays set as long as one opaque child is left: with A and B in the set, removing A keeps
// the flag and removing B clears it. Adding the same child twice counts once. The set holds bare
// pointers and owns nothing.
void TModalWindow::SetOpaqueChild(TWindow* window, bool opaque) {
    if (opaque) {
        mOpaqueChildren.insert(window);
    } else {
        mOpaqueChildren.erase(window);
    }
    uint32_t flags = GetFlags();
    SetFlags(mOpaqueChildren.empty() ? (flags & ~kOpaque) : (flags | kOpaque));
}

bool TModalWindow::HasOpaqueChild(TWindow const* window) const {
    // The set's key type is a non-const pointer, so the const is cast away for the lookup; the
    // window is only compared by address.
    return mOpaqueChildren.count(const_cast<TWindow*>(window)) != 0;
}

// The modal's clock is started when the window gets its parent, not in the constructor.
bool TModalWindow::OnNewParent() {
    mClock.Start();
    return true;
}

// The size is fitted first, so the base class's step already works with the fitted window.
void TModalWindow::PostChildrenInit(TWindowStyle& style) {
    FitToChildren();
    TWindow::PostChildrenInit(style);
}

// A close message counts as handled even when its name is empty, but only a named one pops a
// modal. The modal popped is the one the message names, which need not be this one.
bool TModalWindow::OnMessage(TMessage* message) {
    if (message->GetType() != TMessage::kCloseWindow) return false;
    if (!message->GetName().empty()) {
        if (TWindowManager* manager = TWindowManager::GetInstance()) manager->PopModal(message->GetName());
    }
    return true;
}

// Brings different spellings to one form, with modifiers in the fixed order shift, ctrl, alt and
// the last character as the key in upper case. "Ctrl-Shift-a" becomes "shift-ctrl-A", "control-x"
// becomes "ctrl-X" and "@a" becomes "@A". AddHotkey and OnKeyDown both use it, so stored and typed
// keys can match. An empty key gives an empty result.
str TModalWindow::NormalizeKeyString(str key) {
    key.downcase();
    unsigned int n = key.length();
    if (n == 0) return str();
    str result;
    // The length test lets a lone "@" count as an ordinary key instead of a prefix with nothing
    // after it.
    if (n > 1 && key[0] == '@') {
        result = "@";
    } else {
        if (key.find(str("shift-")) != str::npos) result += str("shift-");
        if (key.find(str("ctrl-")) != str::npos || key.find(str("control-")) != str::npos)
            result += str("ctrl-");
        if (key.find(str("alt-")) != str::npos) result += str("alt-");
    }
    char last = key[n - 1];
    if (last >= 'a' && last <= 'z') last = static_cast<char>(last - 'a' + 'A');
    return result + last;
}

// Spellings that normalize alike share one entry, so a later button replaces the earlier one. An
// empty key leaves the map unchanged.
void TModalWindow::AddHotkey(str& key, str button) {
    key = NormalizeKeyString(key);
    if (key.empty()) return;
    if (button.empty()) {
        mHotkeys.erase(key);
    } else {
        mHotkeys[key] = button;
    }
}

// The cast of a null pointer gives null, so a missing window and a window that is not a button
// both end in the log line.
void TModalWindow::PressButton(str name) {
    TWindow* window = GetChildWindow(name, -1);
    if (auto* button = dynamic_cast<TCommandButton*>(window)) {
        button->Press();
        return;
    }
    WriteDbg("ERROR: Hot key button not found. Button:'%s'", name.c_str());
}

// The modifier bits are 1 for shift, 2 for ctrl and 4 for alt.
bool TModalWindow::OnKeyDown(char key, unsigned modifiers) {
    str typed;
    if (modifiers & 1) typed += str("shift-");
    if (modifiers & 2) typed += str("ctrl-");
    if (modifiers & 4) typed += str("alt-");
    typed += key;
    auto it = mHotkeys.find(NormalizeKeyString(typed));
    // A hotkey stored with "@" matches whatever modifiers are held: shift with A is looked up as
    // "shift-A" first and then as "@A". An exact combination therefore wins over the "@" form.
    if (it == mHotkeys.end()) it = mHotkeys.find(str("@") + key);
    if (it == mHotkeys.end()) return false;
    str button = it->second;
    PressButton(button);
    // Set, and the key reported as handled, even when PressButton found no such button, because
    // the key did match a hotkey.
    gIgnoreNextChar = true;
    return true;
}

// Enter and Escape are consumed whether or not a button acts; other characters are left to the
// caller.
bool TModalWindow::OnChar(char c) {
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* focus = manager ? manager->GetFocusWindow() : nullptr;
    if (c != kEnterChar && c != kEscapeChar) return false;
    // The button's command may destroy the focus window, so a reference taken beforehand tracks
    // it. Once that window is gone, the default action goes to this modal.
    TWindowRef focusRef(focus);
    FindDefault finder;
    finder.Search(this);
    TCommandButton* button = c == kEnterChar ? finder.mDefault : finder.mCancel;
    // A button that returns false from DoCommand counts as not having acted, just like a missing
    // button.
    if (button && button->DoCommand()) return true;
    // No button acted: the default action goes to the focus window of the moment.
    TWindow* target = focusRef.Alive() ? focus : this;
    target->SendWindowMessage(new TMessage(TMessage::kDefaultAction, str(), nullptr));
    return true;
}
