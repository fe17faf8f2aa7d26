// A particle effect: a Lua script plus two compiled programs of particle functions. The script runs
// once when the effect is loaded and then, once per update, its Lua function Update; it never runs per
// particle. Arithmetic on the script's particle values builds expression trees that compile into the
// init stream (run on every particle when it is born) and the anim stream (run on every live particle
// at every update).
//
// An owner constructs the system, registers its data sources, calls Init(script), then Update(ms) and
// Draw(position) while IsDone() is false, and destroys it.
//
// Each system has a Lua state of its own, unless the configuration value "lpsonescript" is set: then
// all systems share one state, each keeps its Update function under "Update<index>", and the functions
// the script calls work on the system that is loading or updating (never on a destroyed one).
//
// Faults, each with one log line:
// - a function that refuses its operands (an index out of range, a vector where a number belongs) skips
//   the rest of that particle's stream for that run; the other particles and later runs go on;
// - a Lua error while the script or its Update runs leaves the system running with what it built;
// - an Update stopped by the script budget (luabudget.h) stops the system for good: called again, it
//   would spend the whole budget at every frame;
// - a script that does not compile, an operation the compiler does not know, and a bound of the machine
//   (the value stack, a particle's floats, 65,536 particles, 32 MB of storage) stop the system for good:
//   it no longer spawns, runs its streams or draws, and it reports done, so that its owner retires it.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>

#include "core/base/str.h"
#include "core/math/vec3.h"
#include "core/particles/instruction.h"
#include "core/particles/particlecompiler.h"
#include "core/particles/particlemember.h"
#include "core/particles/particleprogram.h"
#include "core/script/luaapi.h"

class TFailure;
class TParticleCollection;
class TParticleFunction;
class TParticleMachine;
class TParticleRenderer;
class TScript;
class TScriptCode;

// Particle systems alive; the last one deletes gRandom (particlerandom.h).
extern int gRandomCount;

class TLuaParticleSystem {
public:
    using PInstruction = ::PInstruction;

    // Particles a system may hold; a script asking for more is refused.
    static constexpr int kMaxParticles = 65536;
    // Floats a particle may have (the particle size is 8-bit).
    static constexpr unsigned kMaxParticleFloats = 255;

    // A null renderer makes the system create a 2D renderer and own it.
    explicit TLuaParticleSystem(TParticleRenderer* renderer = nullptr);
    virtual ~TLuaParticleSystem();
    TLuaParticleSystem(TLuaParticleSystem const&) = delete;
    TLuaParticleSystem& operator=(TLuaParticleSystem const&) = delete;

    // Resets to an empty program with a ready Lua state: the framework, the renderer's members, no data
    // sources and no particles.
    void NewScript();
    // Makes the source (kept by the caller) readable by scripts under the name; returns its member base
    // (-1 for the first), or 0 when refused. NewScript forgets the sources.
    int RegisterDataSource(str name, TParticleFunction* source);
    // Loads and runs a script: a file name when it contains ".lua", else Lua text. False (and the system
    // refused) when the file is missing or the script cannot be compiled; a Lua error while it runs keeps
    // what it built before the error.
    virtual bool Init(str script);
    // Calls the script's Update with ms / 1000 seconds, then runs the anim stream over the live
    // particles.
    virtual void Update(int ms);
    void Draw(TVec3 const& position);

    // The overall opacity, kept in 0..1.
    void SetAlpha(float a);
    float GetAlpha() const { return mAlpha; }
    // Done when the script says so, or when the system was refused or stopped for good.
    bool IsDone() const { return mDone || mFailed; }
    void SetDone() { mDone = true; }
    unsigned GetParticleCount() const;
    // Storage for n particles of the current particle size; every particle becomes free.
    void SetNumParticles(int n);
    // Loads a texture by name (standard extensions), or else from the script's folder, for the renderer.
    void SetTexture(str name);
    void SetRendererOption1(char const* name, float a);
    void SetRendererOption2(char const* name, float a, float b);
    void SetRendererOption3(char const* name, float a, float b, float c);
    void SetRendererOption4(char const* name, float a, float b, float c, float d);
    // Adds n to the spawn accumulator and creates a particle for every whole 1 it holds.
    void CreateParticles(float n);
    // Reserves size floats at the end of every particle.
    ParticleMember Allocate(unsigned char size);

    // The compilable name with the class id of its particle function, and the script function of the
    // same name that builds its expression node.
    void RegisterFunction(str name, int classId);
    boost::shared_ptr<TParticleFunction> GetParticleFunction(str name);

    // True once a script or program error stopped the system.
    bool IsFailed() const { return mFailed; }
    float GetSpawnAccumulator() const { return mAccumulator; }
    int GetUpdateIndex() const { return mUpdateIndex; }
    str const& GetScriptFolder() const { return mScriptFolder; }
    TScript* GetScript() const { return mScript; }
    TParticleRenderer* GetRenderer() const { return mRenderer; }
    TParticleCollection& GetCollection() const { return *mCollection; }
    TParticleProgram const& GetProgram() const { return mProgram; }
    // Floats per particle row of the storage (the particle size when SetNumParticles ran).
    unsigned GetRowFloats() const { return mRowFloats; }

    // Shared-script mode: the shared script, the systems using it, the next update index.
    static TScript* gScript;
    static int gScriptUseCount;
    static int gUpdateCount;
    // The handler particle functions report through, and the one it starts at.
    static TFailure*& mFailureHandler;
    static TFailure& mDefaultFailureHandler;

private:
    lua_State* State() const;
    bool Shared() const;
    // While it lives, the shared state's functions work on this system (then on the one before).
    class TActivation {
    public:
        explicit TActivation(TLuaParticleSystem* system);
        ~TActivation();
        TActivation(TActivation const&) = delete;
        TActivation& operator=(TActivation const&) = delete;

    private:
        TLuaParticleSystem* mPrevious;
        bool mActive;
    };
    // Lets go of the script: deletes an own one; leaves the shared one (deleted by its last user).
    void ReleaseScript();
    // Logs the reason and stops the system (once).
    void Fail(char const* format, ...) __attribute__((format(printf, 2, 3)));
    enum class EChunk { kRan, kNotCompiled, kFailed };
    // Loads and runs a chunk in the state; an error is reported by the script host.
    EChunk RunChunk(char const* text, size_t size, char const* name);
    void RunAnimStream(int ms);
    // After a stream stopped early on one particle: a bound stops the system; a refusal is logged once
    // per stream and the other particles go on. False when the system stopped.
    bool StreamStopped(TParticleMachine const& machine, TInstructionList const& stream, char const* which,
                       bool* reported);

    // Lua side (luaparticlesystem_lua.cpp).
    // Globals of a new state: ParticleMemberMT, RandomRange and RandomFloat.
    static void InstallStateGlobals(lua_State* L);
    // The functions bound to a system (SetRendererOption1..4 to Done).
    void BindSystemFunctions();
    // Runs "function <name>(...) return CreateValue('<name>', {...}) end" for an identifier.
    void DefineBuilder(str const& name);
    void ReportUnknownName(str const& name);
    int CompileValue(lua_State* L, int index);
    int CompileTable(lua_State* L, int index);
    static void PushMember(lua_State* L, ParticleMember member);
    static bool ToMember(lua_State* L, int index, ParticleMember* member);
    template <int (TLuaParticleSystem::*Method)(lua_State*)>
    static int Thunk(lua_State* L);
    // SetRendererOption1..4: a name and N numbers.
    template <int N>
    int LuaSetRendererOption(lua_State* L);
    int LuaSetNumParticles(lua_State* L);
    int LuaSetTexture(lua_State* L);
    int LuaCreateParticles(lua_State* L);
    int LuaAllocate(lua_State* L);
    int LuaCompileParam(lua_State* L);
    int LuaGetParticleMemberParts(lua_State* L);
    int LuaGetParticleCount(lua_State* L);
    int LuaAccumulateInitStream(lua_State* L);
    int LuaAccumulateAnimStream(lua_State* L);
    int LuaDone(lua_State* L);

    TParticleRenderer* mRenderer = nullptr;
    bool mOwnsRenderer = false;
    TParticleCollection* mCollection = nullptr;
    TScript* mScript = nullptr;
    int mUpdateIndex = 0;
    boost::shared_ptr<TScriptCode> mScriptCode;
    str mScriptFolder;
    std::unique_ptr<float[]> mStorage;
    unsigned mRowFloats = 0;
    TParticleProgram mProgram;
    TParticleCompiler mCompiler{mProgram};
    float mAlpha = 1.0f;
    bool mDone = false;
    float mAccumulator = 0.0f;
    bool mFailed = false;
    // One log line each: a stream that stopped early, an Update that raised a Lua error.
    bool mInitStopReported = false;
    bool mAnimStopReported = false;
    bool mUpdateErrorReported = false;
    // The cell the functions of an own state reach this system through.
    TLuaParticleSystem* mSelf = this;

    // The system the shared state's functions work on: the one loading or updating; null when none.
    static TLuaParticleSystem* gSharedCurrent;
};
