// The native functions of the window script's Lua state: creating windows from
// descriptions, finding and changing windows by name, posting messages, waiting, pushing
// and popping modal windows, and looking up texts.
#include <algorithm>

#include "core/base/debug.h"
#include "core/math/rect.h"
#include "core/math/urect.h"
#include "core/movie/flashhost.h"
#include "core/platform/platform.h"
#include "core/script/luabind.h"
#include "core/script/luaclamp.h"
#include "core/script/luatable.h"
#include "core/text/stringtable.h"
#include "core/widgets/widgetscript.h"
#include "core/window/message.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "core/window/windowrenderer.h"
#include "core/window/windowscript.h"
#include "core/window/windowscriptmessage.h"
#include "core/window/windowstyle.h"

namespace {

// Null both without a window manager and when the manager has no top modal to give, so every
// caller has to test the result.
TModalWindow* TopModal() {
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager ? manager->GetTopModalWindow() : nullptr;
}

TMessage* CreateNamedMessage(int type, str name) {
    return new TMessage(type, name, nullptr);
}

str GetConfig(str key, str defaultValue) {
    return TPlatform::GetConfig(key, defaultValue);
}

bool IsEnabled(str key) {
    return TPlatform::IsEnabled(key);
}

double GetTimer() {
    return TPlatform::Timer();
}

void StringToClipboard(str text) {
    if (TPlatform* platform = TPlatform::GetInstance()) platform->StringToClipboard(text);
}

void DoPopModal(str name) {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->PopModal(name);
}

// A rectangle edge from a script: at least 0 (the screen's edge), NaN as 0.
int32_t ScreenEdge(double value) {
    // The value is brought into the integer range first, so the comparison with 0 is between
    // integers: -5 becomes 0. FillRect relies on the result not being negative when it converts
    // edges to unsigned.
    return std::max(ClampedToType<int32_t>(value), 0);
}

}  // namespace

// The constructor calls this before it registers the built-in types and runs the dialog framework,
// so the framework finds these globals already defined. The Lua name is what scripts depend on and
// often differs from the method: "PostCreate" runs PostChildCreate and "GenericCreate" runs
// CreateCustomWindow. Methods that take a lua_State read their own arguments from the stack and
// return the number of results.
void TWindowScript::RegisterNatives() {
    lua_State* L = GetState();
    LuaBindMethod(L, "PostCreate", this, &TWindowScript::PostChildCreate);
    LuaBindMethod(L, "_RegisterHotkey", this, &TWindowScript::RegisterHotkey);
    LuaBindMethod(L, "TagHotKey", this, &TWindowScript::TagHotKey);
    LuaBindMethod(L, "StripKeyFromLabel", this, &TWindowScript::StripKeyFromLabel);
    LuaBindMethod(L, "SetWindowName", this, &TWindowScript::SetWindowName);
    LuaBindMethod(L, "FillRect", this, &TWindowScript::FillRect);
    LuaBindFunction(L, "GetTimer", &GetTimer);
    LuaBindFunction(L, "GetConfig", &GetConfig);
    LuaBindFunction(L, "IsEnabled", &IsEnabled);
    LuaBindMethod(L, "DoSelectLayer", this, &TWindowScript::SelectLayer);
    LuaBindMethod(L, "PopWindow", this, &TWindowScript::PopWindow);
    LuaBindMethod(L, "RealSetFocus", this, &TWindowScript::SetFocus);
    LuaBindFunction(L, "StringToClipboard", &StringToClipboard);
    LuaBindMethod(L, "UpdateWindow", this, &TWindowScript::UpdateWindow);
    LuaBindMethod(L, "PushModal", this, &TWindowScript::PushModal);
    LuaBindMethod(L, "ClearModalChildren", this, &TWindowScript::ClearModalChildren);
    LuaBindMethod(L, "GetWindowDepth", this, &TWindowScript::GetWindowDepth);
    LuaBindFunction(L, "DoPopModal", &DoPopModal);
    LuaBindMethod(L, "HandleGetMessage", this, &TWindowScript::HandleGetMessage);
    LuaBindMethod(L, "GenericCreate", this, &TWindowScript::CreateCustomWindow);
    LuaBindFunction(L, "CreateNamedMessage", &CreateNamedMessage);
    LuaBindMethod(L, "CreateCloseMessage", this, &TWindowScript::CreateCloseMessage);
    LuaBindMethod(L, "PostMessage", this, &TWindowScript::PostWindowMessage);
    LuaBindMethod(L, "PostMessageToParent", this, &TWindowScript::PostWindowMessageToParent);
    LuaBindMethod(L, "_GetString", this, &TWindowScript::LookupString);
    LuaBindMethod(L, "StartMovie", this, &TWindowScript::StartMovie);
    LuaBindMethod(L, "IsMoviePlaying", this, &TWindowScript::IsMoviePlaying);
    LuaBindMethod(L, "StopMovie", this, &TWindowScript::StopMovie);
    LuaBindMethod(L, "ImageLoaded", this, &TWindowScript::ImageLoaded);
    LuaBindMethod(L, "DestroyWindow", this, &TWindowScript::DestroyWindow);
    LuaBindMethod(L, "DoFitToChildren", this, &TWindowScript::FitToChildren);
    LuaBindMethod(L, "_StartDialog", this, &TWindowScript::StartDialog);
    LuaBindMethod(L, "_CheckFileName", this, &TWindowScript::CheckFileName);
}

// The hotkey goes to the top modal window, not to the current parent window. An empty hotkey, or
// no modal, leaves everything unchanged and logs nothing.
void TWindowScript::RegisterHotkey(str hotkey, str buttonName) {
    TModalWindow* top = TopModal();
    if (hotkey.empty() || !top) return;
    top->AddHotkey(hotkey, buttonName);
}

// Underlines the hotkey's character in a label: "@x" with "Exit" takes the key "x", finds it at
// index 1 and gives "E<u>x</u>it". A label without the key comes back unchanged.
str TWindowScript::TagHotKey(str hotkey, str label, str) {
    unsigned int n = hotkey.length();
    if (n == 0) return label;
    // The key is the last character (whole, so that a key outside ASCII is never split).
    unsigned int start = n - 1;
    while (start > 0 && (static_cast<unsigned char>(hotkey[start]) & 0xC0) == 0x80) --start;
    str key = hotkey.substr(start);
    // The search starts at index 1, so a match on the label's first byte is not considered.
    unsigned int at = label.find(key, 1);
    if (at == str::npos) return label;
    unsigned char first = static_cast<unsigned char>(label[at]);
    // The first byte of a UTF-8 character tells its length: 0x78 ("x") gives 1, 0xC3 gives 2, 0xE2
    // gives 3. The tags must enclose the whole character, or its bytes would be split between
    // tagged and plain text.
    unsigned int size = first == 0 ? 0 : first < 0xC0 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    // A character cut off at the end of the label claims more bytes than are left: 0xE2 with two
    // bytes remaining gives 2, not 3. Without this limit the last substr would start past the end.
    size = std::min(size, label.length() - at);
    return label.substr(0, static_cast<int>(at)) + str("<u>") + label.substr(at, static_cast<int>(size)) +
           str("</u>") + label.substr(at + size);
}

// Returns two values to Lua, the label without its first '&' and the hotkey: "Save &as" gives
// "Save as" and "@a". Without an '&' the label is unchanged and the key is empty; a missing
// argument gives two empty strings.
int TWindowScript::StripKeyFromLabel(lua_State* L) {
    char const* text = lua_tostring(L, 1);
    str label(text ? text : "");
    str key;
    unsigned int at = label.find('&');
    if (at != str::npos) {
        // Read before the erase below moves the characters down. An '&' at the very end has no
        // character after it and gives 0, hence no key.
        unsigned char next = at + 1 < label.length() ? static_cast<unsigned char>(label[at + 1]) : 0;
        // From 0xC0 up the byte only begins a longer UTF-8 character, and one byte of it would be
        // no valid key. The key then stays empty, but the '&' is still removed.
        if (next != 0 && next < 0xC0) key = str("@") + static_cast<char>(next);
        label.erase(at, 1);
    }
    lua_pushstring(L, label.c_str());
    lua_pushstring(L, key.c_str());
    return 2;
}

void TWindowScript::SetWindowName(str name) {
    if (TWindow* current = GetCurrentWindow()) current->SetName(name);
}

// Both tables are read by position, 1 to 4, and a missing entry counts as 0, so a colour with
// three entries gets 0 as its fourth component.
void TWindowScript::FillRect(TLuaTable* rect, TLuaTable* color) {
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindowRenderer* renderer = manager ? manager->GetRenderer() : nullptr;
    TScreen* screen = manager ? manager->GetScreen() : nullptr;
    if (!renderer || !screen || !rect || !color) return;
    TRect wanted(ScreenEdge(rect->GetNumber(1, 0)), ScreenEdge(rect->GetNumber(2, 0)),
                 ScreenEdge(rect->GetNumber(3, 0)), ScreenEdge(rect->GetNumber(4, 0)));
    TColor fill(static_cast<float>(color->GetNumber(1, 0)), static_cast<float>(color->GetNumber(2, 0)),
                static_cast<float>(color->GetNumber(3, 0)), static_cast<float>(color->GetNumber(4, 0)));
    TRect screenRect;
    screen->GetWindowRect(&screenRect);
    TRect clip;
    // Limits the fill to the screen: edges 10, 10, 900, 50 on a screen of 0, 0, 800, 600 become
    // 10, 10, 800, 50.
    clip.Intersect(wanted, screenRect);
    if (clip.IsEmpty()) return;
    // No edge can wrap when made unsigned: left and top are at least 0 through ScreenEdge, and in
    // a rectangle that is not empty right and bottom lie beyond them.
    TURect area(static_cast<uint32_t>(clip.left), static_cast<uint32_t>(clip.top),
                static_cast<uint32_t>(clip.right), static_cast<uint32_t>(clip.bottom));
    renderer->PushClippingRectangle(area);
    renderer->FillRect(area, fill);
    renderer->PopClippingRectangle();
}

// Layers, images and window removal belong to the widgets: one implementation, theirs.
void TWindowScript::SelectLayer(int layer) {
    TWidgetScript::SelectLayer(layer);
}

// Looks for the name from the current window. When nothing is found, the focus window is set to
// null, so an unknown name clears the focus.
void TWindowScript::SetFocus(str name) {
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* current = GetCurrentWindow();
    if (!manager) return;
    TWindow* found = current ? current->GetChildWindow(name, -1) : nullptr;
    // Read before the change, since the newly focused window is told which window had the focus
    // until now.
    TWindow* previous = manager->GetFocusWindow();
    manager->SetFocusWindow(found);
    if (found) found->OnSetFocus(previous);
}

void TWindowScript::UpdateWindow() {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
}

str TWindowScript::PushModal(str name) {
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager) return str();
    auto* modal = new TModalWindow();
    modal->SetName(name);
    // Taken before the manager receives the window, so nothing here reads the window after it is
    // handed over.
    str id = modal->GetIdText();
    manager->PushModal(modal);
    return id;
}

// Empties the top modal but leaves the modal itself in place. The parent stack needs no change
// here: entries of destroyed windows are dropped by PruneParents at its next use.
void TWindowScript::ClearModalChildren() {
    TModalWindow* top = TopModal();
    if (!top) return;
    top->DestroyTasks();
    top->DestroyAllChildren();
    top->SetWindowSize(0, 0);
    top->SetWindowPos(0, 0);
}

// Counts the top modal and its chain of parents, not the script's parent stack: a modal with a
// parent and a grandparent gives 3, no modal gives 0.
int TWindowScript::GetWindowDepth() {
    int depth = 0;
    for (TWindow* w = TopModal(); w; w = w->GetParent()) ++depth;
    return depth;
}

// Only builds the message; the script still has to post it. It carries the id text of the window
// that is current now, so a later change of the parent stack does not redirect it.
TMessage* TWindowScript::CreateCloseMessage() {
    TWindow* current = GetCurrentWindow();
    return new TMessage(TMessage::kCloseWindow, current ? current->GetIdText() : str(), nullptr);
}

// Posts the message at stack index 1 to its own target, or to the parent of the top modal.
// Failures are logged and give Lua no result.
int TWindowScript::PostLuaMessage(lua_State* L, bool toParent) {
    TWindowManager* manager = TWindowManager::GetInstance();
    TMessage* message = LuaToMessage(L, 1);
    if (!manager || !message) {
        WriteDbg("PostMessage: no message to post");
        return 0;
    }
    TWindow* target = message->GetTarget();
    if (toParent) {
        TModalWindow* top = manager->GetTopModalWindow();
        if (!top || !top->GetParent()) {
            WriteDbg("PostMessageToParent: the top modal has no parent");
            return 0;
        }
        target = top->GetParent();
    }
    lua_pushvalue(L, 1);
    // What is posted is a carrier around the Lua object, with the type, name and target copied out
    // for the window system. If no window handles it, PushMessageValue gives the script back the
    // same object and deletes the carrier.
    manager->PostWindowMessage(new TLuaMessageWrapper(L, message->GetType(), message->GetName(), target));
    return 0;
}

int TWindowScript::PostWindowMessage(lua_State* L) {
    return PostLuaMessage(L, false);
}

int TWindowScript::PostWindowMessageToParent(lua_State* L) {
    return PostLuaMessage(L, true);
}

// A leading '#' marks literal text: "#Hello" gives "Hello" with no lookup, and the parameters are
// ignored. Without a string table the label itself is returned, so there is still something to
// show.
str TWindowScript::LookupString(str label, str p1, str p2, str p3, str p4, str p5) {
    if (label.length() > 0 && label[0] == '#') return label.substr(1);
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    if (!strings) return label;
    return strings->GetString(label, p1, p2, p3, p4, p5);
}

bool TWindowScript::StartMovie(str file, bool translate, bool allowInput) {
    // Tested before the stop below, so an empty name leaves a playing movie alone, whereas a named
    // movie that fails to start has already ended the previous one.
    if (file.empty()) return false;
    // One movie at a time: a movie still held is stopped first.
    StopMovie();
    mMovie = new TFlashHost(file.c_str());
    if (!mMovie->Start(false, translate, allowInput)) {
        delete mMovie;
        mMovie = nullptr;
        return false;
    }
    return true;
}

// False also when a movie is held but no longer playing; its host stays in mMovie until StopMovie
// or the next StartMovie.
bool TWindowScript::IsMoviePlaying() {
    return mMovie && mMovie->IsPlaying();
}

// May be called repeatedly: scripts, StartMovie, CloseRequested and the destructor all come here,
// and the null left at the end makes a further call do nothing.
void TWindowScript::StopMovie() {
    if (!mMovie) return;
    mMovie->Stop();
    delete mMovie;
    mMovie = nullptr;
}

bool TWindowScript::ImageLoaded(str name) {
    return TWidgetScript::ImageLoaded(name);
}

void TWindowScript::DestroyWindow(str name) {
    TWidgetScript::DestroyWindow(name);
}

// Acts on the current window, so a script must call it after creating the children and before the
// PopWindow that makes the parent current again.
void TWindowScript::FitToChildren() {
    if (TWindow* current = GetCurrentWindow()) current->FitToChildren();
}

// Only gives a verdict, which the calling script must act on. The ".." is searched as plain text,
// so "menus/../a.lua" and "a..b.lua" are both refused.
bool TWindowScript::CheckFileName(str name) {
    if (name.empty() || name.find(str("..")) != str::npos) {
        WriteDbg("Dialog file name refused: \"%s\"", name.c_str());
        return false;
    }
    return true;
}
