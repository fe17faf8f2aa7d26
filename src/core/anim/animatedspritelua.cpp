// The native functions of an animated sprite's Lua state.
#include <cmath>
#include <cstdint>

#include "core/anim/animatedsprite.h"
#include "core/anim/animatedspritedata.h"
#include "core/platform/platform.h"
#include "core/script/luabind.h"

namespace {

// NaN becomes 0 and values beyond 9e18 either way are held at that bound, because casting a double
// that int64_t cannot hold is undefined. Other values lose their fraction toward zero: 2.7 gives 2
// and -2.7 gives -2.
int64_t ToInteger(lua_State* L, int index) {
    double const n = lua_tonumber(L, index);
    if (!(n == n)) return 0;
    if (n >= 9.0e18) return INT64_C(9000000000000000000);
    if (n <= -9.0e18) return -INT64_C(9000000000000000000);
    return static_cast<int64_t>(n);
}

// Random(min, max): a number from min to max - 1; min when max <= min. Negative bounds
// are allowed.
int LuaRandom(lua_State* L) {
    int64_t const min = ToInteger(L, 1);
    int64_t const max = ToInteger(L, 2);
    int64_t value = min;
    if (max > min) {
        TPlatform* platform = TPlatform::GetInstance();
        uint64_t const span = static_cast<uint64_t>(max - min);
        // The remainder lies in 0 to span - 1: for Random(-3, 2) the span is 5, so the result is
        // -3 to 1. Without a platform the result is min.
        value = min + static_cast<int64_t>((platform ? platform->Rand() : 0u) % span);
    }
    lua_pushnumber(L, static_cast<lua_Number>(value));
    return 1;
}

}  // namespace

void TAnimatedSprite::RegisterFunctions(lua_State* L) {
    LuaBindMethod(L, "SetCurrentFrame", this, &TAnimatedSprite::SetCurrentFrame);
    LuaBindMethod(L, "WaitLuaNextFrame", this, &TAnimatedSprite::WaitLuaNextFrame);
    LuaBindMethod(L, "Die", this, &TAnimatedSprite::Die);
    LuaBindMethod(L, "Pause", this, &TAnimatedSprite::Pause);
    LuaBindMethod(L, "IsPlaying", this, &TAnimatedSprite::IsPlaying);
    LuaBindMethod(L, "Load", this, &TAnimatedSprite::Init);
    // GetScriptString reads mAnimTexture when it is called, so run() in the animation script,
    // which calls GetScript after Load, gets the text of the texture held by then.
    LuaBindMethod(L, "GetScript", mAnimData, &TAnimatedSpriteData::GetScriptString);
    LuaBindMethod(L, "SetAlpha", this, &TAnimatedSprite::SetAlpha);
    LuaBindMethod(L, "SetLayer", static_cast<TSprite*>(this), &TSprite::SetLayer);
    LuaBindMethod(L, "RemoveSprite", this, &TAnimatedSprite::RemoveSprite);
    LuaBindFunction(L, "Random", &LuaRandom);
}
