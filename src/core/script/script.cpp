#include "core/script/script.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/script/luafileloader.h"
#include "core/script/luamainstate.h"
#include "core/script/luamessage.h"
#include "core/script/luaobjectwrapper.h"
#include "core/script/luatable.h"
#include "core/script/luathread.h"
#include "core/script/scriptcode.h"
#include "core/script/scriptglobals.h"

str TScript::mLuaPath("assets/?;?;../?;../../?");
TScript::TStopCheck TScript::mStopCheck = nullptr;

namespace {
// Which script runs each state and coroutine thread.
std::unordered_map<lua_State*, TScript*>& Scripts() {
    static std::unordered_map<lua_State*, TScript*> scripts;
    return scripts;
}

void Unmap(lua_State* state, TScript* script) {
    auto found = Scripts().find(state);
    if (found != Scripts().end() && found->second == script) Scripts().erase(found);
}

int Panic(lua_State* L) {
    char const* text = lua_tostring(L, -1);
    WriteDbg("Lua panic: %s", text ? text : "(error object is not a string)");
    return 0;
}

// A thread inside a call: a native function running on it, or a coroutine not yet returned.
bool IsRunning(lua_State* thread) {
    lua_Debug ar;
    return lua_status(thread) == 0 && lua_getstack(thread, 0, &ar) != 0;
}

// The closure made for a function handed to a running coroutine: a Lua function (so that
// what it calls may wait inside that coroutine) that calls the function with the kept
// arguments and their count n (so any number survives, nils included).
char const kKeepArguments[] = "local f, args = ...\nreturn function() return f(unpack(args, 1, args.n)) end";

// The error the stop hook raises once the program is closing.
char const kClosingStop[] = "script stopped: the program is closing";

// After a failed resume of thread (its stack is kept): when the error on top is the stop of a
// closing program, logs which script it ended, as information, and returns true; a quit is no
// fault. Any other error is the caller's to report.
bool ReportClosingStop(lua_State* thread) {
    char const* text = lua_tostring(thread, -1);
    if (!text || std::strcmp(text, kClosingStop) != 0) return false;
    lua_Debug ar;
    std::string where = "a script";
    for (int level = 0; lua_getstack(thread, level, &ar); ++level) {
        if (!lua_getinfo(thread, "Sl", &ar) || ar.currentline <= 0) continue;
        where = std::string(ar.short_src) + ":" + std::to_string(ar.currentline);
        break;
    }
    WriteDbg("%s (%s)", kClosingStop, where.c_str());
    return true;
}

// Replaces the function and its nargs arguments on top of L by a closure without arguments.
void MakeClosure(lua_State* L, int nargs) {
    lua_createtable(L, nargs, 1);
    lua_insert(L, -(nargs + 1));
    for (int i = nargs; i >= 1; --i) lua_rawseti(L, -(i + 1), i);
    lua_pushinteger(L, nargs);
    lua_setfield(L, -2, "n");
    luaL_loadbuffer(L, kKeepArguments, sizeof kKeepArguments - 1, "=closure");
    lua_insert(L, -3);
    lua_call(L, 2, 1);
}
}  // namespace

TScript::TScript(lua_State* state) : TAnimTask(nullptr) {
    Open(state ? state : luaL_newstate());
}

TScript::TScript(TLuaBudget::TLimits const& limits)
    : TAnimTask(nullptr), mBudget(std::make_unique<TLuaBudget>(limits)) {
    Open(mBudget->NewState());
    InstallStopHook(mState);
}

void TScript::Open(lua_State* state) {
    mState = state;
    lua_atpanic(mState, Panic);
    if (LuaMainState(mState) == mState) LuaSetMainState(mState);
    mMain = LuaMainState(mState);
    Scripts()[mState] = this;
    Pause();
    LuaInit();
}

TScript::TScript(lua_State* thread, TLuaThread* anchor, TScript* owner, TThreadTag)
    : TAnimTask(nullptr), mState(thread), mMain(owner->mMain), mThread(anchor), mOwner(owner) {
    Scripts()[mState] = this;
    Pause();
}

TScript::~TScript() {
    if (!mState) return;  // orphaned: its state is already closed
    DeleteDeferred();
    if (mOwner) {
        auto& siblings = mOwner->mChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        Unmap(mState, this);
        delete mThread;
        return;
    }
    // Thread scripts still alive let go of their threads before the state closes.
    std::vector<TScript*> children;
    children.swap(mChildren);
    for (TScript* child : children) child->Orphan();
    ReleaseCoroutine();
    Unmap(mState, this);
    lua_close(mState);
}

void TScript::Orphan() {
    DeleteDeferred();
    Unmap(mState, this);
    delete mThread;
    mThread = nullptr;
    mOwner = nullptr;
    mState = nullptr;
    mMain = nullptr;
    Pause();
}

TScript* TScript::FromState(lua_State* state) {
    if (!state) return nullptr;
    auto found = Scripts().find(state);
    if (found != Scripts().end()) return found->second;
    found = Scripts().find(LuaMainState(state));
    return found != Scripts().end() ? found->second : nullptr;
}

void TScript::LuaInit() {
    LuaOpenStandardLibraries(mState);
    LuaInstallStandardGlobals(mState);
    LuaInstallFileFunctions(mState);
    LuaInstallMessageMetatable(mState);
}

TScript* TScript::NewThread() {
    if (!mState) return nullptr;
    TScript* root = mOwner ? mOwner : this;
    lua_State* thread = lua_newthread(mMain);
    auto* anchor = new TLuaThread(new TLuaObjectWrapper(mMain), thread);
    auto* child = new TScript(thread, anchor, root, TThreadTag{});
    root->mChildren.push_back(child);
    return child;
}

lua_State* TScript::CoroutineThread() const {
    if (mOwner) return mState;
    return mCoroutine ? mCoroutine->GetThread() : nullptr;
}

void TScript::ReleaseCoroutine() {
    if (!mCoroutine) return;
    Unmap(mCoroutine->GetThread(), this);
    delete mCoroutine;
    mCoroutine = nullptr;
}

bool TScript::CoroutineActive(int) const {
    lua_State* thread = CoroutineThread();
    return thread && lua_status(thread) == LUA_YIELD;
}

void TScript::DeferDelete(TLuaObjectWrapper* handle) {
    mDeferred.push_back(handle);
}

void TScript::DeferDeleteTable(TLuaTable* table) {
    DeferDelete(table);
}

void TScript::DeleteDeferred() {
    std::vector<TLuaObjectWrapper*> handles;
    handles.swap(mDeferred);
    for (TLuaObjectWrapper* handle : handles) delete handle;
}

int TScript::Resume(int nargs) {
    DeleteDeferred();
    if (!mState) return LUA_ERRRUN;
    lua_State* thread = CoroutineThread();
    if (!mOwner && (!thread || lua_status(thread) != LUA_YIELD)) {
        lua_pop(mState, nargs);
        WriteDbg("lua_resume ERROR: %s", "cannot resume dead coroutine");
        return LUA_ERRRUN;
    }
    if (thread != mState) lua_xmove(mState, thread, nargs);
    int result = TLuaBudget::Resume(thread, nargs);
    if (result == 0 || result == LUA_YIELD) {
        // Values a coroutine of the script's own yields or returns are not used.
        if (!mOwner) lua_settop(thread, 0);
        return 0;
    }
    if (!ReportClosingStop(thread)) {
        char const* text = lua_tostring(thread, -1);
        WriteDbg("lua_resume ERROR: %s", text ? text : "(error object is not a string)");
    }
    lua_pop(thread, 1);
    return result;
}

bool TScript::Animate() {
    if (Resume(0) != 0) Pause();
    if (CoroutineActive()) return true;
    Pause();
    return true;
}

int TScript::ProtectedCall(lua_State* L, int nargs, int nresults) {
    int handler = lua_gettop(L) - nargs;
    lua_getglobal(L, "_ALERT");
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        lua_pushcfunction(L, LuaError);
    }
    lua_insert(L, handler);
    int result = TLuaBudget::PCall(L, nargs, nresults, handler);
    lua_remove(L, handler);
    return result;
}

int TScript::RunFunction(int nargs, int nresults) {
    DeleteDeferred();
    if (!mState) return LUA_ERRRUN;
    if (!mOwner) return CallFunction(mMain, nargs, nresults);
    // Calls run on the main state, never on a coroutine's thread; the results come back.
    lua_xmove(mState, mMain, nargs + 1);
    int base = lua_gettop(mMain) - nargs - 1;
    int result = CallFunction(mMain, nargs, nresults);
    lua_xmove(mMain, mState, lua_gettop(mMain) - base);
    return result;
}

int TScript::CallFunction(lua_State* L, int nargs, int nresults) {
    if (CoroutineActive() && nresults <= 1) {
        // The coroutine is waiting: offer it the call, wrapped with its arguments.
        MakeClosure(L, nargs);
        auto* closure = new TLuaFunction(L);
        closure->PushOnto(L);
        bool injected = InjectFunction();
        if (injected) {
            delete closure;
            for (int i = 0; i < nresults; ++i) lua_pushnil(L);
            return 0;
        }
        closure->PushOnto(L);
        delete closure;
        nargs = 0;
    }
    int result = ProtectedCall(L, nargs, nresults);
    if (result != 0) {
        if (nresults > 1) {
            WriteDbg("TScript::RunFunction failure. Too many return results? (%d, FAILURE CODE %d)", nresults,
                     result);
        }
        return result;
    }
    if (CoroutineActive()) return 0;
    if (nresults == 1 && lua_isfunction(L, -1)) {
        if (IsPaused()) SetDelay(0, true, true, false);
        StartCoroutine(L);
    }
    return 0;
}

void TScript::StartCoroutine(lua_State* L) {
    // L is the main state: a coroutine never runs a call.
    lua_State* thread = CoroutineThread();
    if (thread && (IsRunning(thread) || (mOwner && lua_status(thread) != 0))) {
        WriteDbg("lua_resume error: %s", "cannot resume non-suspended coroutine");
        return;
    }
    if (!mOwner) {
        // A script with its own state starts each coroutine on a new thread.
        thread = lua_newthread(mMain);
        auto* anchor = new TLuaThread(new TLuaObjectWrapper(mMain), thread);
        ReleaseCoroutine();
        mCoroutine = anchor;
        Scripts()[thread] = this;
    }
    lua_pushvalue(L, -1);
    lua_xmove(L, thread, 1);
    int result = TLuaBudget::Resume(thread, 0);
    if (result != 0 && result != LUA_YIELD) {
        if (!ReportClosingStop(thread)) {
            char const* text = lua_tostring(thread, -1);
            WriteDbg("lua_resume error: %s", text ? text : "(error object is not a string)");
        }
        lua_pop(thread, 1);
    } else if (!mOwner) {
        lua_settop(thread, 0);
    }
}

bool TScript::InjectFunction() {
    lua_pop(mMain, 1);
    return false;
}

void TScript::InstallStopHook(lua_State* L) {
    if (L) lua_sethook(L, &TScript::StopHook, LUA_MASKCOUNT, kStopCheckInstructions);
}

void TScript::StopHook(lua_State* L, lua_Debug* ar) {
    if (mStopCheck && mStopCheck()) {
        // No position prefix: the text says why the script ended, wherever it was.
        lua_pushstring(L, kClosingStop);
        lua_error(L);
    }
    TLuaBudget::Check(L, ar);
}

void TScript::SetLuaPath(lua_State* L) {
    lua_pushstring(L, mLuaPath.c_str());
    lua_setglobal(L, "LUA_PATH");
}

bool TScript::RunScript(str file, bool* returnedFunction) {
    if (returnedFunction) *returnedFunction = false;
    if (!mState || file.empty() || !TFile::Exists(file)) return false;
    lua_State* L = mMain;
    int top = lua_gettop(L);
    str error;
    boost::shared_ptr<TScriptCode> code = TScriptCode::Get(file, mLuaPath, &error);
    bool ok = false;
    if (code && luaL_loadbuffer(L, code->GetCode(), code->GetSize(), file.c_str()) == 0) {
        DeleteDeferred();
        int result = CallFunction(L, 0, 1);
        if (result == 0) {
            ok = true;
            if (returnedFunction) *returnedFunction = lua_isfunction(L, -1);
        } else {
            WriteDbg("Failed to run script %s: %d", file.c_str(), result);
        }
    } else {
        if (!code || !error.empty()) {
            lua_pushstring(
                L, error.empty() ? str::getFormatted("cannot load %s", file.c_str()).c_str() : error.c_str());
        }
        LuaAlert(L);
    }
    lua_settop(L, top);
    return ok;
}

void TScript::DoLuaString(str text, int length, int results) {
    if (!mState) return;
    lua_State* L = mMain;
    int entry = lua_gettop(L);
    SetLuaPath(L);
    size_t size = text.length();
    // A precompiled chunk may hold zero bytes: its length is given, within the text's body.
    if (length >= 0) size = std::min<size_t>(static_cast<size_t>(length), std::max(text.capacity(), 1u) - 1);
    char const* word = "parsing";
    if (luaL_loadbuffer(L, text.c_str(), size, text.c_str()) == 0) {
        word = "running";
        int wanted = results > 0 ? results : 1;
        DeleteDeferred();
        int result = CallFunction(L, 0, wanted);
        if (result == 0) {
            if (results == 0) lua_pop(L, 1);
            if (mOwner) lua_xmove(L, mState, lua_gettop(L) - entry);
            return;
        }
    }
    if (lua_type(L, -1) == LUA_TSTRING) {
        str report = str::getFormatted("Lua Error: %s\n\twhen %s", lua_tostring(L, -1), word);
        WriteDbg("DoLuaString %s %s", report.c_str(), text.c_str());
        lua_getglobal(L, "LuaErrorMessage");
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
        } else {
            lua_pushstring(L, report.c_str());
            ProtectedCall(L, 1, 0);
        }
    }
    // A failed text leaves nothing behind.
    lua_settop(L, entry);
}

void TScript::SetGlobalString(str name, str value) {
    if (!mState) return;
    lua_pushstring(mMain, value.c_str());
    lua_setglobal(mMain, name.c_str());
}

str TScript::PopString() {
    return PopString(mState);
}

TColor TScript::PopColor() {
    return PopColor(mState);
}

str TScript::PopString(lua_State* L) {
    char const* text = lua_tostring(L, -1);
    str result(text ? text : "");
    lua_pop(L, 1);
    return result;
}

TColor TScript::PopColor(lua_State* L) {
    TColor color;
    if (lua_istable(L, -1)) {
        for (int i = 1; i <= 4; ++i) lua_rawgeti(L, -i, i);
        color = TColor(static_cast<float>(lua_tonumber(L, -4)), static_cast<float>(lua_tonumber(L, -3)),
                       static_cast<float>(lua_tonumber(L, -2)), static_cast<float>(lua_tonumber(L, -1)));
        lua_pop(L, 4);
    }
    lua_pop(L, 1);
    return color;
}
