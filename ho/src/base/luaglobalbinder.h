// Binds the methods and functions of one owner (a game window and the parts that live and die
// with it, a dialog, the main menu, a save system, a singleton) as Lua globals.
//
// Each closure holds a weak reference to its owner's liveness token. While the owner lives, a
// call converts its arguments as any direct closure does and calls the method. Once the owner is
// gone, a call answers the default of the method's result ("", false, 0; nothing for none)
// without touching the freed object, and the closure writes one log line naming the function and
// its owner the first time it is refused. So a closure a script kept in a variable, or a global
// nobody took back, can never reach a deleted object.
//
// An owner that also takes its globals back when it goes (the dialogs, whose names must be nil
// again) binds through TLuaGlobals, which keeps the table of names it bound; taking back sets to
// nil only the globals that still hold one of the owner's closures, so a global a newer owner
// bound since stays. The chapter's functions are never taken back: the next chapter's
// registration sets the same globals to closures on its own objects.
//
//     TLuaGlobalBinder bind = window->MakeLuaBinder(L);
//     bind.Method("ShowHint", hints, &THintSystem::ShowHint);
#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/base/str.h"
#include "core/script/luabind.h"

// An owner holds the one shared reference; closures hold weak ones.
struct TLuaLiveness {};

class TLuaGlobalBinder {
public:
    // owner: how the log line of a refused call names the owner ("the main menu"); a literal.
    // bound: the owner's table of bound names, each name added once; null when nothing is taken back.
    TLuaGlobalBinder(lua_State* L, std::weak_ptr<TLuaLiveness> liveness, char const* owner,
                     std::vector<str>* bound = nullptr)
        : mState(L), mLiveness(std::move(liveness)), mOwner(owner), mBound(bound) {}

    lua_State* GetState() const { return mState; }

    // Binds object->method as the global `name`.
    template <class T, class R, class... A>
    void Method(char const* name, T* object, R (T::*method)(A...)) {
        Push<T, R (T::*)(A...), R, A...>(name, object, method);
    }
    template <class T, class R, class... A>
    void Method(char const* name, T* object, R (T::*method)(A...) const) {
        Push<T, R (T::*)(A...) const, R, A...>(name, object, method);
    }
    // As Method, but nothing is passed back to Lua whatever the method yields.
    template <class T, class R, class... A>
    void MethodWithoutResult(char const* name, T* object, R (T::*method)(A...)) {
        Push<T, R (T::*)(A...), void, A...>(name, object, method);
    }
    // Binds a free function (one that finds its instance when it runs) as the global `name`; it
    // too is refused once the owner is gone.
    template <class R, class... A>
    void Function(char const* name, R (*function)(A...)) {
        Push<void, R (*)(A...), R, A...>(name, nullptr, function);
    }

    // Whether the global `name` of L holds a closure bound on this liveness token (alive or not).
    static bool Holds(lua_State* L, char const* name, std::weak_ptr<TLuaLiveness> const& liveness);

private:
    // The closure's upvalues: 1 the liveness box, 2 the object, 3 the method, 4 the name.
    template <class T, class M, class Shown, class... A>
    void Push(char const* name, T* object, M method) {
        PushLivenessBox();
        lua_pushlightuserdata(mState, const_cast<std::remove_const_t<T>*>(object));
        luabind::PushPointer(mState, method);
        lua_pushstring(mState, name);
        lua_pushcclosure(mState, &Thunk<T, M, Shown, A...>, 4);
        lua_setglobal(mState, name);
        Record(name);
    }

    // A full userdata holding a copy of the weak reference, freed by its "__gc".
    void PushLivenessBox();
    void Record(char const* name);
    // Whether the owner lives; if not, logs the first refused call of this closure.
    static bool Admit(lua_State* L);

    template <class T, class M, class Shown, class... A>
    static int Thunk(lua_State* L) {
        if (!Admit(L)) {
            if constexpr (std::is_void_v<Shown>) {
                return 0;
            } else {
                return TLuaValue<std::decay_t<Shown>>::Push(L, std::decay_t<Shown>{});
            }
        }
        M method = luabind::UpvaluePointer<M>(L, 3);
        if constexpr (std::is_void_v<T>) {
            return luabind::Invoke<Shown, A...>(
                L, [method](auto&&... args) -> Shown { return Call<Shown>(method, args...); },
                std::index_sequence_for<A...>());
        } else {
            T* object = static_cast<T*>(lua_touserdata(L, lua_upvalueindex(2)));
            return luabind::Invoke<Shown, A...>(
                L,
                [object, method](auto&&... args) -> Shown {
                    return Call<Shown>([&](auto&&... a) { return (object->*method)(a...); }, args...);
                },
                std::index_sequence_for<A...>());
        }
    }

    // Calls fn, dropping its result when nothing is shown.
    template <class Shown, class Fn, class... Args>
    static Shown Call(Fn&& fn, Args&&... args) {
        if constexpr (std::is_void_v<Shown>) {
            fn(args...);
        } else {
            return fn(args...);
        }
    }

    lua_State* mState;
    std::weak_ptr<TLuaLiveness> mLiveness;
    char const* mOwner;
    std::vector<str>* mBound;
};
