/*
 * Gives window scripts access to labels, images, positions, commands and button states by window
 * name. Register adds the window types and binds the functions; each call then looks its window up
 * afresh and keeps no pointer between calls. Label, image, position and command calls search the
 * top modal window, visibility and toggle calls also climb through its parents, and layer choice
 * and destruction start from the script's current window. When the name is not found, the windows
 * stay as they are.
 */
#include "core/widgets/widgetscript.h"

#include "core/base/debug.h"
#include "core/script/luabind.h"
#include "core/script/luaobjectwrapper.h"
#include "core/texture/texture.h"
#include "core/widgets/button.h"
#include "core/widgets/image.h"
#include "core/widgets/layeredwindow.h"
#include "core/widgets/text.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"

namespace {

TWindowManager* Manager() {
    return TWindowManager::GetInstance();
}

TModalWindow* TopModal() {
    TWindowManager* manager = Manager();
    return manager ? manager->GetTopModalWindow() : nullptr;
}

TWindow* CurrentWindow() {
    TWindowManager* manager = Manager();
    TWindowScript* script = manager ? manager->GetScript() : nullptr;
    return script ? script->GetCurrentWindow() : nullptr;
}

// The named window of that kind in the top modal's tree.
template <class T>
T* WidgetInTopModal(str const& name) {
    TWindowManager* manager = Manager();
    return manager ? manager->FindInTopModal<T>(name) : nullptr;
}

}  // namespace

void TWidgetScript::Register(TWindowScript* script) {
    if (!script) return;
    script->AddWindowType("Bitmap", TImage::ClassId());
    script->AddWindowType("Button", TButton::ClassId());
    script->AddWindowType("Text", TText::ClassId());

    // The window types above are added even when the script has no Lua state; only the bindings
    // need one.
    lua_State* L = script->GetState();
    if (!L) return;
    LuaBindFunction(L, "GetLabel", &TWidgetScript::GetLabel);
    LuaBindFunction(L, "SetLabel", &TWidgetScript::SetLabel);
    LuaBindFunction(L, "_SetBitmap", &TWidgetScript::SetBitmap);
    LuaBindFunction(L, "SetPosition", &TWidgetScript::SetPosition);
    LuaBindFunction(L, "SetCommand", &TWidgetScript::SetCommand);
    LuaBindFunction(L, "EnableWindow", &TWidgetScript::EnableWindow);
    LuaBindFunction(L, "GetButtonToggleState", &TWidgetScript::GetButtonToggleState);
    LuaBindFunction(L, "SetButtonToggleState", &TWidgetScript::SetButtonToggleState);
}

// Climbs from the top modal window through its parents, so the level nearest to the top modal wins
// when a name occurs more than once.
TWindow* TWidgetScript::FindFromTopModalDown(str const& name) {
    for (TWindow* level = TopModal(); level; level = level->GetParent()) {
        if (TWindow* found = level->GetChildWindow(name, -1)) return found;
    }
    return nullptr;
}

// Failures come back as text: empty without a modal window, or for the name "ok" the string
// "ok_is_not_found", so a script can't tell them from a real label by type.
str TWidgetScript::GetLabel(str name) {
    if (!TopModal()) return str();
    TWindow* window = WidgetInTopModal<TWindow>(name);
    if (!window) return name + "_is_not_found";
    // GetText is virtual, so a text entry window answers with its entered text, not the masked
    // form.
    if (TText* text = TWindow::GetCast<TText>(window)) return text->GetText();
    if (TButton* button = TWindow::GetCast<TButton>(window)) return button->GetLabel();
    return name + "_is_not_a_TText_window_or_TButton";
}

void TWidgetScript::SetLabel(str name, str text) {
    TWindow* window = WidgetInTopModal<TWindow>(name);
    if (TText* label = TWindow::GetCast<TText>(window)) {
        label->SetText(text);
    } else if (TButton* button = TWindow::GetCast<TButton>(window)) {
        button->SetLabel(text);
    }
}

void TWidgetScript::SetBitmap(str name, str image, float scale) {
    if (TImage* window = WidgetInTopModal<TImage>(name)) {
        window->SetTexture(TTexture::Get(image, 0), scale);
    }
}

void TWidgetScript::SetPosition(str name, int x, int y) {
    TWindow* window = WidgetInTopModal<TWindow>(name);
    if (!window) return;
    // Width and height are local copies that FixSize needs for its calculation; only x and y are
    // passed on, so the window is moved and not resized.
    int width = window->GetWindowWidth();
    int height = window->GetWindowHeight();
    window->FixSize(&x, &width, TWindow::kWidthAxis, false, false, false);
    window->FixSize(&y, &height, TWindow::kHeightAxis, false, false, false);
    window->SetWindowPos(x, y);
}

// Takes the raw Lua state because its second argument is a function value. The returned 0 is the
// number of results left for the script.
int TWidgetScript::SetCommand(lua_State* L) {
    char const* name = lua_tostring(L, 1);
    TButton* button = WidgetInTopModal<TButton>(str(name ? name : ""));
    if (!button) return 0;
    if (!lua_isfunction(L, 2)) {
        WriteDbg("SetCommand: the command of button '%s' is not a function", name ? name : "");
        return 0;
    }
    // Puts the function on top of the stack before TLuaFunction is built from the state; further
    // script arguments would otherwise lie above it.
    lua_pushvalue(L, 2);
    button->SetCommand(new TButton::LuaAction(new TLuaFunction(L)));
    return 0;
}

bool TWidgetScript::EnableWindow(str name, bool shown) {
    TWindow* window = FindFromTopModalDown(name);
    if (!window) return false;
    if (shown) {
        // Only the visible bit changes here and in the other branch; the remaining flags are kept.
        window->SetFlags(window->GetFlags() | TWindow::kVisible);
    } else {
        window->SetFlags(window->GetFlags() & ~static_cast<uint32_t>(TWindow::kVisible));
        // No hover look stays on a hidden button.
        if (TButton* button = TWindow::GetCast<TButton>(window)) button->OnMouseLeave();
    }
    TWindowManager::InvalidateCurrentScreen();
    return true;
}

// False also stands for a missing window or one that is not a button.
bool TWidgetScript::GetButtonToggleState(str name) {
    TButton* button = TWindow::GetCast<TButton>(FindFromTopModalDown(name));
    return button && button->IsOn();
}

// Sets the button of that name at each level up the parents, whereas the getter reads only the
// first window found.
void TWidgetScript::SetButtonToggleState(str name, bool on) {
    for (TWindow* level = TopModal(); level; level = level->GetParent()) {
        if (TButton* button = TWindow::GetCast<TButton>(level->GetChildWindow(name, -1))) button->SetOn(on);
    }
}

void TWidgetScript::SelectLayer(int layer) {
    if (TLayeredWindow* layered = TWindow::GetCast<TLayeredWindow>(CurrentWindow())) {
        layered->SetCurrentLayer(layer);
    }
}

bool TWidgetScript::ImageLoaded(str name) {
    TImage* image = WidgetInTopModal<TImage>(name);
    return image && image->GetTexture();
}

// Looks only below the script's current window, and a window without a parent is left alone
// because there is nothing to detach it from.
void TWidgetScript::DestroyWindow(str name) {
    TWindowManager* manager = Manager();
    TWindow* current = CurrentWindow();
    TWindow* found = current ? current->GetChildWindow(name, -1) : nullptr;
    if (!manager || !found || !found->GetParent()) return;
    // A modal window leaves through the modal stack, and a window still being built (on the
    // current-parent stack) must outlive its description.
    if (found->HasFlag(TWindow::kModal)) {
        WriteDbg("DestroyWindow: '%s' is a modal window; pop it instead", name.c_str());
        return;
    }
    if (found == current) {
        WriteDbg("DestroyWindow: '%s' is being built and is not destroyed", name.c_str());
        return;
    }
    // Detached first, while its parent is still known, so the tree no longer leads to the window
    // when the manager gets it for destruction.
    found->GetParent()->OrphanChild(found);
    manager->SafeDestroyWindow(found);
}
