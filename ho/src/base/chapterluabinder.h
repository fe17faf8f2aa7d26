// Binds the functions of one chapter's objects (the game window, its chapter, game screen, HUD,
// block counters and whatever else lives and dies with the game window) as Lua globals.
//
// Each closure holds a weak reference to the game window's liveness token. While the window
// lives, a call converts its arguments as any direct closure does and calls the method. Once the
// window is gone, a call writes one log line naming the function and answers the default of the
// method's result ("", false, 0; nothing for none) without touching the freed object. The next
// chapter's registration sets the same globals to closures on its own objects, and an old window
// destroyed after that touches none of them: nothing is ever unbound.
//
// A part that binds functions per chapter takes the binder from the game window's registration
// (gamewindow::RegisterScripts hands one to the HUD, for instance) or asks the window for one:
//
//     TChapterLuaBinder bind = window->MakeLuaBinder(L);
//     bind.Method("ShowHint", hints, &THintSystem::ShowHint);
//
// Functions of singletons that look their instance up when they run need no binder.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "core/script/luabind.h"

// The game window owns one; closures hold weak references to it.
struct TChapterLiveness {};

class TChapterLuaBinder {
public:
    TChapterLuaBinder(lua_State* L, std::weak_ptr<TChapterLiveness> liveness)
        : mState(L), mLiveness(std::move(liveness)) {}

    lua_State* GetState() const { return mState; }

    // Binds object->method as the global `name`.
    template <class T, class R, class... A>
    void Method(char const* name, T* object, R (T::*method)(A...)) {
        Push<T, R (T::*)(A...), R, R, A...>(name, object, method);
    }
    template <class T, class R, class... A>
    void Method(char const* name, T* object, R (T::*method)(A...) const) {
        Push<T, R (T::*)(A...) const, R, R, A...>(name, object, method);
    }
    // As Method, but nothing is passed back to Lua whatever the method yields.
    template <class T, class R, class... A>
    void MethodWithoutResult(char const* name, T* object, R (T::*method)(A...)) {
        Push<T, R (T::*)(A...), R, void, A...>(name, object, method);
    }

private:
    // The closure's upvalues: 1 the liveness box, 2 the object, 3 the method, 4 the name.
    template <class T, class M, class R, class Shown, class... A>
    void Push(char const* name, T* object, M method) {
        PushLivenessBox();
        lua_pushlightuserdata(mState, const_cast<std::remove_const_t<T>*>(object));
        luabind::PushPointer(mState, method);
        lua_pushstring(mState, name);
        lua_pushcclosure(mState, &Thunk<T, M, R, Shown, A...>, 4);
        lua_setglobal(mState, name);
    }

    // A full userdata holding a copy of the weak reference, freed by its "__gc".
    void PushLivenessBox();
    static bool IsAlive(lua_State* L);
    static void LogDeadCall(lua_State* L);

    template <class T, class M, class R, class Shown, class... A>
    static int Thunk(lua_State* L) {
        if (!IsAlive(L)) {
            LogDeadCall(L);
            if constexpr (std::is_void_v<Shown>) {
                return 0;
            } else {
                return TLuaValue<std::decay_t<Shown>>::Push(L, std::decay_t<Shown>{});
            }
        }
        T* object = static_cast<T*>(lua_touserdata(L, lua_upvalueindex(2)));
        M method = luabind::UpvaluePointer<M>(L, 3);
        return luabind::Invoke<Shown, A...>(
            L,
            [object, method](auto&&... args) -> Shown {
                if constexpr (std::is_void_v<Shown>) {
                    (object->*method)(args...);
                } else {
                    return (object->*method)(args...);
                }
            },
            std::index_sequence_for<A...>());
    }

    lua_State* mState;
    std::weak_ptr<TChapterLiveness> mLiveness;
};
