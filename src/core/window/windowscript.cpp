#include "core/window/windowscript.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/base/debug.h"
#include "core/gamestate/gamestate.h"
#include "core/movie/xsellwindow.h"
#include "core/script/luabind.h"
#include "core/script/luaclamp.h"
#include "core/script/luamessage.h"
#include "core/script/luatable.h"
#include "core/script/scriptglobals.h"
#include "core/window/dialogframework.h"
#include "core/window/message.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscriptmessage.h"
#include "core/window/windowstyle.h"

namespace {

// The constructor a registered type name gets in Lua: it marks the description and returns
// the command that builds the window.
char const* const kConstructorText =
    "function %s( table )\tCreating( '%s', table );\ttable.typename='%s';\n"
    "\treturn function() DoWindow( table ) end end;";

// A type name becomes a Lua global and part of Lua text: only plain names are taken.
bool IsPlainName(str const& name) {
    if (name.empty()) return false;
    for (unsigned int i = 0; i < name.length(); ++i) {
        char c = name[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

}  // namespace

// A dialog script stuck in a loop or growing without bound cannot hold the game.
TWindowScript::TWindowScript() : TScript(TLuaBudget::kGameScript) {
    SetLuaMessageAccess(WindowMessageLuaAccess());
    lua_State* L = GetState();
    RegisterNatives();
    TGameState::RegisterLuaFunctions(L);
    RegisterBuiltInTypes();
    LuaInstallMessageMetatable(L);
    if (LuaDoBuffer(L, kDialogFramework, std::strlen(kDialogFramework), kDialogFrameworkName) != 0) {
        WriteDbg("The dialog framework failed to run");
    }
}

TWindowScript::~TWindowScript() {
    TWindowManager* manager = TWindowManager::GetInstance();
    if (manager && manager->GetScriptLink() == this) manager->AttachWindowScript(nullptr);
    StopMovie();
    // Message objects still held by Lua go while the window system still exists.
    if (lua_State* L = GetState()) lua_gc(L, LUA_GCCOLLECT, 0);
    mParents.clear();
    mWindowTypes.clear();
}

// ---- Window types ------------------------------------------------------------------------

void TWindowScript::RegisterBuiltInTypes() {
    // The widget types ("Slider", "Bitmap", "Button", "Text", "TextEdit") register here too
    // once they exist.
    AddWindowType("Window", TWindow::ClassId());
}

void TWindowScript::AddWindowType(str name, int classId) {
    if (!IsPlainName(name)) {
        WriteDbg("Window type name refused: \"%s\"", name.c_str());
        return;
    }
    // Run on the main state directly, so that a waiting dialog is not resumed by it.
    str text = str::getFormatted(kConstructorText, name.c_str(), name.c_str(), name.c_str());
    if (lua_State* L = GetState()) LuaDoBuffer(L, text.c_str(), text.length(), text.c_str());
    mWindowTypes[name] = classId;
}

int TWindowScript::GetWindowType(str name) const {
    auto found = mWindowTypes.find(name);
    return found == mWindowTypes.end() ? 0 : found->second;
}

// ---- The parent stack --------------------------------------------------------------------

void TWindowScript::PruneParents() {
    mParents.erase(std::remove_if(mParents.begin(), mParents.end(),
                                  [](TParentEntry const& entry) { return !entry.ref.Alive(); }),
                   mParents.end());
}

TWindowScript::TParentEntry* TWindowScript::CurrentEntry() {
    PruneParents();
    return mParents.empty() ? nullptr : &mParents.back();
}

TWindow* TWindowScript::GetCurrentWindow() {
    TParentEntry* entry = CurrentEntry();
    return entry ? entry->ref.window : nullptr;
}

size_t TWindowScript::GetParentDepth() {
    PruneParents();
    return mParents.size();
}

void TWindowScript::PushWindow(TWindow* window) {
    if (!window) return;
    PruneParents();
    mParents.push_back(TParentEntry{TWindowRef(window), false});
}

void TWindowScript::PushStandIn() {
    PruneParents();
    if (mParents.empty()) return;
    TParentEntry standIn = mParents.back();
    standIn.standIn = true;
    mParents.push_back(standIn);
}

void TWindowScript::PopWindow() {
    PruneParents();
    if (mParents.size() > 1) mParents.pop_back();
}

void TWindowScript::NewModalWindow(TModalWindow* modal) {
    mParents.clear();
    if (modal) mParents.push_back(TParentEntry{TWindowRef(modal), false});
}

// ---- Creating windows from descriptions ---------------------------------------------------

int TWindowScript::CreateCustomWindow(lua_State* L) {
    lua_pushvalue(L, 1);
    TLuaTable table(L);
    // The type is read from the description itself, not from the default styles.
    str typeName = table.GetString("typename", str());
    int classId = GetWindowType(typeName);
    TWindow* window = classId != 0 ? TWindow::CreateFromId(classId) : nullptr;
    if (!window) {
        // The description's children go to the enclosing window, and its closing PopWindow
        // removes the stand-in rather than the enclosing window.
        if (classId == 0) WriteDbg("unknown window type \"%s\"", typeName.c_str());
        PushStandIn();
        return 0;
    }
    InitWindow(window, &table);
    return 0;
}

void TWindowScript::InitWindow(TWindow* window, TLuaTable* table) {
    TWindow* parent = GetCurrentWindow();
    if (!parent || !parent->AdoptChild(window, true)) {
        WriteDbg("Window \"%s\" refused by its parent", table->GetString("name", str()).c_str());
        delete window;
        PushStandIn();
        return;
    }
    TWindowStyle style(table);
    window->Init(style);
    PushWindow(window);
    lua_State* L = GetState();
    lua_pushnumber(L, window->GetWindowWidth());
    lua_setglobal(L, "gDialogWidth");
    lua_pushnumber(L, window->GetWindowHeight());
    lua_setglobal(L, "gDialogHeight");
}

void TWindowScript::PostChildCreate(TLuaTable* table, str) {
    TParentEntry* entry = CurrentEntry();
    if (!entry || entry->standIn || !table) return;
    TWindowStyle style(table);
    entry->ref.window->PostChildrenInit(style);
}

// ---- Messages into Lua -------------------------------------------------------------------

void TWindowScript::PushMessageValue(lua_State* L, TMessage* message) {
    if (auto* wrapper = TMessage::GetCast<TLuaMessageWrapper>(message)) {
        // The Lua object that was posted goes back to Lua; the carrier is no longer needed.
        wrapper->GetValue().PushOnto(L);
        delete wrapper;
        return;
    }
    LuaPushMessage(L, message);
}

void TWindowScript::QueueInLua(lua_State* L, char const* queue) {
    // The value to queue is on top of the stack.
    lua_getglobal(L, queue);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setglobal(L, queue);
    }
    lua_insert(L, -2);
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
    lua_pop(L, 1);
}

int TWindowScript::ResumeDialog(int nargs) {
    // The wait state is 3 again only when the coroutine waits in HandleGetMessage once more.
    mWaitState = 1;
    int result = TScript::Resume(nargs);
    // A coroutine that ended leaves nothing for the task to resume.
    if (!TScript::CoroutineActive(0)) Pause();
    return result;
}

bool TWindowScript::OnMessage(TMessage* message, TLuaFunction* command) {
    lua_State* L = GetState();
    if (!L) {
        delete message;
        return false;
    }
    if (TScript::CoroutineActive(0)) {
        if (mWaitState == kWaiting) {
            if (!message) message = new TMessage(TMessage::kCommandOnly, str(), nullptr);
            PushMessageValue(L, message);
            int nargs = 1;
            if (command) {
                command->PushOnto(L);
                nargs = 2;
            }
            if (ResumeDialog(nargs) != 0) mWaitState = 0;
            return true;
        }
        // Suspended elsewhere (in Yield): the command runs at once; the message is dropped.
        delete message;
        if (command) {
            int top = lua_gettop(L);
            command->PushOnto(L);
            ProtectedCall(L, 0, 0);
            lua_settop(L, top);
        }
        return false;
    }
    // No dialog is suspended: the message and the command wait in the Lua queues.
    if (message) {
        PushMessageValue(L, message);
        QueueInLua(L, "gMessageQueue");
    }
    if (command) {
        command->PushOnto(L);
        QueueInLua(L, "gCommandQueue");
    }
    return true;
}

bool TWindowScript::InjectFunction() {
    lua_State* L = GetState();
    if (!L) return false;
    if (!TScript::CoroutineActive(0) || mWaitState != kWaiting) {
        lua_pop(L, 1);
        return false;
    }
    // The waiting HandleGetMessage returns (nil, function).
    lua_pushnil(L);
    lua_insert(L, -2);
    return ResumeDialog(2) == 0;
}

void TWindowScript::Resume() {
    if (TScript::CoroutineActive(0)) ResumeDialog(0);
}

bool TWindowScript::Animate() {
    if (!TScript::CoroutineActive(0)) {
        Pause();
        return true;
    }
    if (ResumeDialog(0) != 0) Pause();
    return true;
}

int TWindowScript::HandleGetMessage(lua_State* L) {
    int nargs = lua_gettop(L);
    if (lua_pushthread(L)) {
        // The main state never waits: nothing arrives, as after a time-out.
        lua_pop(L, 1);
        WriteDbg("HandleGetMessage called outside the dialog coroutine");
        return 0;
    }
    lua_pop(L, 1);
    if (nargs >= 1) {
        // Due times are compared as signed differences of 32-bit milliseconds: a longer wait
        // would be due at once. A delay of no time, below zero or NaN ends at the next turn (a
        // script's remaining time may fall below zero: no log line for that).
        double const delay = lua_tonumber(L, 1);
        unsigned int const kLongestWait = std::numeric_limits<int32_t>::max();
        SetDelay(delay > 0 ? LuaClampedNumber<unsigned int>(delay, kLongestWait, "WaitForMessage", "delay",
                                                            0u, kLongestWait)
                           : 0u,
                 true, true, false);
    } else {
        Pause();
    }
    mWaitState = kWaiting;
    lua_settop(L, 0);
    lua_getglobal(L, "gYieldResult");
    return lua_yield(L, 1);
}

int TWindowScript::StartDialog(lua_State* L) {
    if (!lua_isfunction(L, 1)) return 0;
    lua_settop(L, 1);
    if (TScript::CoroutineActive(0)) {
        // A dialog is suspended: the new one runs inside it, now when it waits for a
        // message, else when it next does.
        lua_pushvalue(L, 1);
        if (InjectFunction()) return 0;
        lua_pushvalue(L, 1);
        QueueInLua(L, "gCommandQueue");
        return 0;
    }
    // A function that returns the dialog function: the host starts what it returns as the
    // coroutine, which runs until its first wait.
    lua_pushvalue(L, 1);
    lua_pushcclosure(
        L,
        [](lua_State* S) -> int {
            lua_pushvalue(S, lua_upvalueindex(1));
            return 1;
        },
        1);
    RunFunction(0, 1);
    lua_settop(L, 1);
    return 0;
}

// ---- The rest ----------------------------------------------------------------------------

void TWindowScript::OnAttached(TWindowManager* manager) {
    lua_State* L = GetState();
    if (!L || !manager) return;
    AddWindowType("XSellWindow", TXSellWindow::ClassId());
    LuaBindMethod(L, "SetTopModalOnly", manager, &TWindowManager::SetTopModalOnly);
}

bool TWindowScript::EnableStringTable(bool enable) {
    bool previous = mStringTable;
    mStringTable = enable;
    return previous;
}

void TWindowScript::RunScript(char const* file) {
    TScript::RunScript(str(file ? file : ""));
}

void TWindowScript::CloseRequested() {
    StopMovie();
}
