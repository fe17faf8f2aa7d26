/*
 * Holds the Lua source through which scripts describe particle behaviour. Arithmetic on values and
 * members computes nothing at once: the metatables build tables of cmd and params. A member's Init
 * or Anim wraps such a tree in an assign node, compiles it through CompileParameters and then
 * calls AccumulateInitStream or AccumulateAnimStream, so compiling has to come first.
 * ParticleMemberMT must exist before the chunk runs, because SetOperators fills it at load time.
 */
#include "core/particles/particleframework.h"

// In the chunk named here, pVelocity + Vec2(0, 50) becomes an add node with params {pVelocity, {0,
// 50}}, and passing it to pVelocity:Anim compiles an assign node with that tree, the base and the
// size. Lua calls __index just for absent keys, so Vec2(3, 4)[1] is the plain number 3, while [1]
// on an operation node builds a vindex node.
char const kParticleFrameworkName[] = "particles.lua";

// Lua 5.1 hands a binary metamethod its two operands and __unm its one operand twice; every node keeps
// the operands as the script wrote them: two for + - * / < <=, one for unary minus.
char const kParticleFramework[] = R"LUA(
kBlendNormal = 0
kBlendOpaque = 1
kBlendAdditiveAlpha = 2
kBlendSubtractive = 3
kBlendMultiplicative = 4
kBlendMode = "blendmode"

-- Values computed from particles: arithmetic on them builds expression nodes.
ValueMT = {}

local function Binary(op)
    return function(a, b) return CreateValue(op, {a, b}) end
end

local function Negate(a)
    return CreateValue("unm", {a})
end

local function SetOperators(mt)
    mt.__lt = Binary("lt")
    mt.__le = Binary("le")
    mt.__add = Binary("add")
    mt.__sub = Binary("sub")
    mt.__div = Binary("div")
    mt.__mul = Binary("mul")
    mt.__unm = Negate
end

SetOperators(ValueMT)

ValueMT.__index = function(value, key)
    if type(key) == "number" then
        return CreateValue("vindex", {value, key})
    end
    return rawget(ValueMT, key)
end

function CreateValue(name, args)
    t = {cmd = name, params = args}
    setmetatable(t, ValueMT)
    return t
end

-- Members and data sources.
SetOperators(ParticleMemberMT)

ParticleMemberMT.__index = function(member, key)
    base, size = GetParticleMemberParts(member)
    if type(key) == "number" then
        return CreateValue("index", {base, key})
    end
    return rawget(ParticleMemberMT, key)
end

-- member:Init(expression) sets the member when a particle is born, member:Anim(expression) at every
-- update.
function ParticleMemberMT.Init(member, p)
    base, size = GetParticleMemberParts(member)
    CompileParameters({CreateValue("assign", {p, base, size})})
    AccumulateInitStream()
end

function ParticleMemberMT.Anim(member, p)
    base, size = GetParticleMemberParts(member)
    CompileParameters({CreateValue("assign", {p, base, size})})
    AccumulateAnimStream()
end

function fGreater(a, b)
    return fLess(b, a)
end

function fGreaterEqual(a, b)
    return fLessEqual(b, a)
end

-- A statement kept for its effects (fExpire, fDebug): it runs at every update.
function Init(statement)
    CompileParameters({statement})
    AccumulateAnimStream()
end

function Anim(statement)
    CompileParameters({statement})
    AccumulateAnimStream()
end

-- Compiles every entry of the list in order; the sizes of their values.
function CompileParameters(list)
    sizes = {}
    for i = 1, #list do
        sizes[i] = CompileParam(rawget(list, i))
    end
    return sizes
end

function Spawn(n)
    CreateParticles(n)
    if Create then
        Create()
    end
end

function Value(x)
    return setmetatable({x}, ValueMT)
end

function Vec2(x, y)
    return setmetatable({x, y}, ValueMT)
end

function Vec3(x, y, z)
    return setmetatable({x, y, z}, ValueMT)
end

function Color(r, g, b, a)
    return setmetatable({r, g, b, a}, ValueMT)
end

function SetBlendMode(mode)
    SetRendererOption1(kBlendMode, mode)
end

-- A rate in particles per second turned into whole particles per call without drift: the
-- remainder stays in milliseconds. A rate of 0 (or below) emits nothing and keeps nothing back.
function NewParticleGenerator()
    local accumulated = 0
    ParticlesPerSecond = function(pps, ms)
        if not (pps > 0) then
            accumulated = 0
            return 0
        end
        accumulated = accumulated + ms
        local n = math.floor(accumulated / 1000 * pps)
        accumulated = accumulated - math.floor(n * 1000 / pps)
        return n
    end
    return ParticlesPerSecond
end

-- Called with a step in seconds: true once the duration has run out.
function NewTimeout(seconds)
    local remaining = seconds
    return function(step)
        if remaining < 0 then
            return true
        end
        remaining = remaining - step
        return false
    end
end

function SetTexture(name)
    _SetTexture(name)
end

function RequireVelocity()
    if pVelocity == nil then
        pVelocity = Allocate(2)
    end
end

function SetUpGravity(accel)
    RequireVelocity()
    pVelocity:Anim(pVelocity + fTimeScale(Vec2(0, accel)))
end

function Update()
end

function GUI_Slider(default)
    return default
end

function GUI_Texture(default)
    return default
end

function GUI_Select(default)
    return default
end

function GUI_PickTexture(default)
    return default
end

function GUI_ColorPick(r, g, b, a)
    return r, g, b, a
end
)LUA";

// Leaves out the terminating zero that sizeof counts. As an example of the chunk's rate
// arithmetic, 30 particles per second in calls of 50 ms gives 1 and keeps 50 - 33 = 17 ms; the
// next call has 67 ms, gives 2 and keeps 1 ms. Each generator has its own remainder, but the
// global ParticlesPerSecond is the one made last.
size_t const kParticleFrameworkSize = sizeof kParticleFramework - 1;
