/*
 * Supplies the Lua words that animation scripts are written in, as one chunk compiled once and
 * loaded into each state passed to Run. Compile turns the source into bytecode in a temporary
 * state and keeps it for the whole process; Run loads and executes that bytecode, which defines
 * the words as globals. The words look up native functions such as WaitLuaNextFrame when called,
 * so these have to be registered before an animation plays.
 */
#include "core/anim/animationscript.h"

#include <string>

#include "core/base/debug.h"

char const* const TAnimationScript::kChunkName = "animationscript.lua";

namespace {

// framedelay is local to the chunk, so scripts change it only through delay(). A fade moves alpha
// once per frame shown by frames(): fadeout(4) from alpha 1 steps by -0.25 and reaches 0 at the
// fourth frame.
char const kSource[] = R"lua(-- The words of animation scripts. Frame numbers in lists count from 1.
local framedelay = 16

alpha = 1
alphadelta = 0
alphacount = 0

function delay(ms)
    framedelay = ms
end

function pause(ms)
    WaitLuaNextFrame(ms)
end

function showFrame()
    WaitLuaNextFrame(framedelay)
end

function fadeout(n)
    alphadelta = -alpha / n
    alphacount = n
end

function fadein(n)
    alphadelta = (1 - alpha) / n
    alphacount = n
end

function setAlpha(a)
    alpha = a
    SetAlpha(a)
end

function frames(list)
    count = table.getn(list)
    for i = 1, count do
        frame = list[i]
        if alphacount ~= 0 then
            alpha = alpha + alphadelta
            SetAlpha(alpha)
            alphacount = alphacount - 1
            if alphacount == 0 then
                alphadelta = 0
            end
        end
        SetCurrentFrame(frame - 1)
        WaitLuaNextFrame(framedelay)
    end
end

function loop(times, list)
    for i = 1, times do
        frames(list)
    end
end

function run(t)
    local file = t[1]
    local image = t.image or ""
    local mask = t.mask or ""
    local anim = t.anim or "DoAnim"
    if Load(file, image, mask) then
        local f = loadstring(GetScript() .. "; " .. anim .. "()")
        if f then
            f()
        end
    end
end

function die()
    Die()
end

function halt()
    Pause(true, -1)
end

function isPlaying(depth)
    return IsPlaying(depth or -1)
end

function endReferences()
end

function stop(depth)
    Pause(true, depth or -1)
end

function random(min, max)
    return Random(min, max)
end
)lua";

// lua_dump may hand over the chunk in several pieces, so each is appended; returning 0 tells it to
// go on.
int CollectChunk(lua_State*, void const* bytes, size_t size, void* out) {
    static_cast<std::string*>(out)->append(static_cast<char const*>(bytes), size);
    return 0;
}

// The compiled chunk; empty until compiled, or when the source does not compile.
std::string& Compiled() {
    // Built on the first call, so it is ready when gCompiledAtStart uses it during start-up.
    static std::string chunk;
    return chunk;
}

// Compiled when the program starts, so the first animated sprite finds it ready.
[[maybe_unused]] bool const gCompiledAtStart = TAnimationScript::Compile();

}  // namespace

char const* TAnimationScript::Source() {
    return kSource;
}

bool TAnimationScript::Compile() {
    if (!Compiled().empty()) return true;
    lua_State* L = luaL_newstate();
    if (!L) return false;
    std::string name = std::string("=") + kChunkName;
    // The size leaves out the literal's closing zero, and the "=" makes Lua show the name
    // unchanged in messages.
    bool ok = luaL_loadbuffer(L, kSource, sizeof kSource - 1, name.c_str()) == 0;
    if (ok) {
        std::string chunk;
        ok = lua_dump(L, CollectChunk, &chunk) == 0 && !chunk.empty();
        if (ok) Compiled().swap(chunk);
    } else {
        WriteDbg("%s does not compile: %s", kChunkName, lua_tostring(L, -1));
    }
    lua_close(L);
    return ok;
}

bool TAnimationScript::Run(lua_State* L) {
    // Compile returns at once when the chunk exists; after a failure it tries again.
    if (!L || !Compile()) return false;
    std::string name = std::string("=") + kChunkName;
    int result = luaL_loadbuffer(L, Compiled().data(), Compiled().size(), name.c_str());
    if (result == 0) result = lua_pcall(L, 0, 0, 0);
    if (result != 0) {
        char const* text = lua_tostring(L, -1);
        WriteDbg("%s failed: %s", kChunkName, text ? text : "(error object is not a string)");
        // Removes the error value, so a failed run leaves the stack as it was.
        lua_pop(L, 1);
        return false;
    }
    return true;
}
