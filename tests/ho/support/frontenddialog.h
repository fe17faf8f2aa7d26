// Front-end dialogs opened from their script files in the running sample game (the main
// menu waits below them), and looked at by the names of their windows.
#pragma once

#include <string>

#include "core/platform/event.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "ho/support/gamedriver.h"

namespace frontendtest {

inline std::string TopName() {
    TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
    return top ? top->GetName().c_str() : "";
}

// Turns until the named level is on top; false when it never comes.
inline bool TurnUntilTop(TGameDriver& g, std::string const& name, int turns = TGameDriver::kLoadTurns) {
    return g.TurnUntilTop(name, turns);
}

// Opens the dialog file over the main menu; false when it does not come up.
inline bool OpenDialog(TGameDriver& g, std::string const& script) {
    if (!TurnUntilTop(g, TGameDriver::kMainMenuLevel)) return false;
    g.RunLua("DisplayDialog({ '" + script + "' })");
    return TurnUntilTop(g, script, 5);
}

// The window of that name in the top level, as the type asked for; null otherwise.
template <class T>
T* Find(char const* name) {
    TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
    return top ? TWindow::GetCast<T>(top->GetChildWindow(name, -1)) : nullptr;
}

// A click on the middle of the named window of the top level; false when there is none.
inline bool ClickOn(TGameDriver& g, char const* name) {
    TWindow* window = Find<TWindow>(name);
    if (!window) return false;
    TRect rect;
    window->GetWindowRect(&rect);
    g.Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    return true;
}

// The text typed as the player types it, one character event each.
inline void TypeText(TGameDriver& g, std::string const& text) {
    for (char c : text) {
        TEvent event;
        event.type = TEvent::kChar;
        event.code = static_cast<unsigned char>(c);
        g.Post(event);
    }
}

// Counts the dialog framework's "CloseWindow()" calls in the Lua global "closes".
inline void CountCloses(TGameDriver& g) {
    g.RunLua(
        "closes = 0; local close = CloseWindow; CloseWindow = function(...) closes = closes + 1; "
        "return close(...) end");
}

}  // namespace frontendtest
