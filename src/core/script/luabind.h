// Binds native functions and member functions to Lua as closures. A member function is
// bound on one object: the closure carries the object and the member pointer, and reads the
// arguments by position (1 first) through TLuaValue, any number of them. A native function
// of the form int f(lua_State*) (or such a member) receives the whole argument list and
// returns the number of results it pushed; it may end with `return lua_yield(L, n)`.
//
// The object must outlive every call of the closure: unbind (set the global to nil) or
// close the state before deleting it.
#pragma once

#include <cstring>
#include <tuple>
#include <utility>

#include "core/script/luaconvert.h"

namespace luabind {

// Stores a trivially copyable value (a member or function pointer) as a closure's upvalue.
template <class P>
void PushPointer(lua_State* L, P pointer) {
    void* box = lua_newuserdata(L, sizeof(P));
    std::memcpy(box, &pointer, sizeof(P));
}

template <class P>
P UpvaluePointer(lua_State* L, int upvalue) {
    P pointer;
    std::memcpy(&pointer, lua_touserdata(L, lua_upvalueindex(upvalue)), sizeof(P));
    return pointer;
}

// Reads the arguments, calls fn and pushes its result.
template <class R, class... A, class Fn, size_t... I>
int Invoke(lua_State* L, Fn&& fn, std::index_sequence<I...>) {
    TLuaCallScope scope;
    std::tuple<std::decay_t<A>...> args{
        TLuaValue<std::decay_t<A>>::Get(L, static_cast<int>(I) + 1, scope)...};
    if constexpr (std::is_void_v<R>) {
        fn(std::get<I>(args)...);
        return 0;
    } else {
        return TLuaValue<std::decay_t<R>>::Push(L, fn(std::get<I>(args)...));
    }
}

template <class T, class M, class R, class... A>
int MethodThunk(lua_State* L) {
    T* object = static_cast<T*>(lua_touserdata(L, lua_upvalueindex(1)));
    M method = UpvaluePointer<M>(L, 2);
    return Invoke<R, A...>(
        L, [object, method](auto&&... args) -> R { return (object->*method)(args...); },
        std::index_sequence_for<A...>());
}

template <class T, class M>
int RawMethodThunk(lua_State* L) {
    T* object = static_cast<T*>(lua_touserdata(L, lua_upvalueindex(1)));
    return (object->*UpvaluePointer<M>(L, 2))(L);
}

template <class R, class... A>
int FunctionThunk(lua_State* L) {
    auto function = UpvaluePointer<R (*)(A...)>(L, 1);
    return Invoke<R, A...>(
        L, [function](auto&&... args) -> R { return function(args...); }, std::index_sequence_for<A...>());
}

}  // namespace luabind

// Pushes a closure that calls object->method.
template <class T, class R, class... A>
void LuaPushMethod(lua_State* L, T* object, R (T::*method)(A...)) {
    lua_pushlightuserdata(L, object);
    luabind::PushPointer(L, method);
    lua_pushcclosure(L, &luabind::MethodThunk<T, R (T::*)(A...), R, A...>, 2);
}

template <class T, class R, class... A>
void LuaPushMethod(lua_State* L, T* object, R (T::*method)(A...) const) {
    lua_pushlightuserdata(L, const_cast<std::remove_const_t<T>*>(object));
    luabind::PushPointer(L, method);
    lua_pushcclosure(L, &luabind::MethodThunk<T, R (T::*)(A...) const, R, A...>, 2);
}

template <class T>
void LuaPushMethod(lua_State* L, T* object, int (T::*method)(lua_State*)) {
    lua_pushlightuserdata(L, object);
    luabind::PushPointer(L, method);
    lua_pushcclosure(L, &luabind::RawMethodThunk<T, int (T::*)(lua_State*)>, 2);
}

template <class R, class... A>
void LuaPushFunction(lua_State* L, R (*function)(A...)) {
    luabind::PushPointer(L, function);
    lua_pushcclosure(L, &luabind::FunctionThunk<R, A...>, 1);
}

inline void LuaPushFunction(lua_State* L, int (*function)(lua_State*)) {
    lua_pushcfunction(L, function);
}

// Binds object->method as the global `name`.
template <class T, class M>
void LuaBindMethod(lua_State* L, char const* name, T* object, M method) {
    LuaPushMethod(L, object, method);
    lua_setglobal(L, name);
}

// Binds a free function as the global `name`.
template <class F>
void LuaBindFunction(lua_State* L, char const* name, F function) {
    LuaPushFunction(L, function);
    lua_setglobal(L, name);
}
