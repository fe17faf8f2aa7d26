// The animation framework "animationscript.lua" that every animated sprite's Lua state runs
// before the animation's own script: frame delays, frame lists, loops, fades and the other
// words animation scripts are written in. Carried as Lua source and compiled once.
#pragma once

#include "core/script/luaapi.h"

class TAnimationScript {
public:
    static char const* const kChunkName;  // "animationscript.lua"

    // The framework's Lua source.
    static char const* Source();
    // Compiles the source once; later calls reuse the compiled chunk. False (with a log
    // line) when it does not compile.
    static bool Compile();
    // Runs the framework in the state. False, with a log line, when it fails.
    static bool Run(lua_State* L);
};
