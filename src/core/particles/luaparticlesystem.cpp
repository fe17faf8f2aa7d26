/*
 * Runs a particle effect in which a Lua script decides what is spawned and native streams work on
 * the single particles. NewScript readies the Lua state, the operation names and the script's
 * functions; Init then runs the script, which calls back through those functions to reserve
 * floats, storage and streams. Update calls the script's Update and then runs the anim stream over
 * the live rows, while CreateParticles runs the init stream on each newborn row. The rows lie in
 * mStorage and mCollection hands them out, so the collection is reset before the storage goes.
 * After Fail, Update, CreateParticles and Draw return at once until NewScript clears mFailed.
 */
#include "core/particles/luaparticlesystem.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/asset/assetmap.h"
#include "core/base/debug.h"
#include "core/base/random.h"
#include "core/io/file.h"
#include "core/particles/builtinfunctions.h"
#include "core/particles/failure.h"
#include "core/particles/particlecollection.h"
#include "core/particles/particleframework.h"
#include "core/particles/particlefunction.h"
#include "core/particles/particlemachine.h"
#include "core/particles/particlerandom.h"
#include "core/particles/particlerenderer.h"
#include "core/particles/particlerenderer2d.h"
#include "core/platform/platform.h"
#include "core/script/script.h"
#include "core/script/scriptcode.h"
#include "core/script/scriptglobals.h"
#include "core/texture/texture.h"

int gRandomCount = 0;

TScript* TLuaParticleSystem::gScript = nullptr;
int TLuaParticleSystem::gScriptUseCount = 0;
int TLuaParticleSystem::gUpdateCount = 0;
// A reference to gParticleFailureHandler, not a copy: assigning to it changes the handler held by
// that global.
TFailure*& TLuaParticleSystem::mFailureHandler = gParticleFailureHandler;
TFailure& TLuaParticleSystem::mDefaultFailureHandler = DefaultParticleFailureHandler();
TLuaParticleSystem* TLuaParticleSystem::gSharedCurrent = nullptr;

namespace {

char const* const kSharedScriptKey = "lpsonescript";
char const* const kInitStringName = "TLuaParticleSystem ParticleRenderer init string";

bool SharedScriptEnabled() {
    return TPlatform::IsEnabled(kSharedScriptKey);
}

// Floats of a storage block that a script may ask for: 32 MB.
constexpr size_t kMaxStorageFloats = size_t(8) << 20;

}  // namespace

// The renderer must exist before NewScript, which asks it for its init string, and the
// unknown-name handler is in place before any name can be compiled. The update index is taken from
// a counter that is not lowered when a system goes, so a later system does not take over the
// Update<index> global of an earlier one.
TLuaParticleSystem::TLuaParticleSystem(TParticleRenderer* renderer)
    : mRenderer(renderer), mOwnsRenderer(renderer == nullptr), mCollection(new TParticleCollection()) {
    if (!mRenderer) mRenderer = new T2dParticleRenderer();
    if (!gRandom) {
        gRandom = new TRandom();
        long words[4];
        TPlatform::GenerateGUID(words);
        unsigned long key[4];
        // Where long has 64 bits, a negative word would carry ones into its upper half. The mask
        // keeps 32 bits, so -1 becomes 0xFFFFFFFF on either size.
        for (int i = 0; i < 4; ++i) key[i] = static_cast<unsigned long>(words[i]) & 0xFFFFFFFFul;
        gRandom->SeedArray(key, 4);
    }
    ++gRandomCount;
    if (SharedScriptEnabled()) mUpdateIndex = gUpdateCount++;
    mCompiler.SetUnknownNameHandler([this](str const& name) { ReportUnknownName(name); });
    NewScript();
}

TLuaParticleSystem::~TLuaParticleSystem() {
    // The generator serves all living systems. Setting it to null after the delete is what makes
    // the next constructor build and seed a new one.
    if (--gRandomCount <= 0) {
        gRandomCount = 0;
        delete gRandom;
        gRandom = nullptr;
    }
    ReleaseScript();
    if (gSharedCurrent == this) gSharedCurrent = nullptr;
    mCollection->Reset();
    mStorage.reset();
    delete mCollection;
    if (mOwnsRenderer) delete mRenderer;
}

lua_State* TLuaParticleSystem::State() const {
    return mScript ? mScript->GetState() : nullptr;
}

// Decided by the pointer and not by the setting, so a system whose script is its own still deletes
// it if the setting is switched on later.
bool TLuaParticleSystem::Shared() const {
    return mScript && mScript == gScript;
}

// Needs mScript to be set already, because Shared() is read once here and kept for the destructor.
// Activations nest: when system A's update loads system B, gSharedCurrent goes from A to B and
// back to A as B's activation ends. For an own state nothing changes, since its functions reach
// their system through mSelf.
TLuaParticleSystem::TActivation::TActivation(TLuaParticleSystem* system)
    : mPrevious(gSharedCurrent), mActive(system->Shared()) {
    if (mActive) gSharedCurrent = system;
}

TLuaParticleSystem::TActivation::~TActivation() {
    if (mActive) gSharedCurrent = mPrevious;
}

// With three users the count drops to 2 and the shared state stays; with one it drops to 0 and the
// state is deleted. mScript ends up null either way, so a second call does nothing.
void TLuaParticleSystem::ReleaseScript() {
    if (!mScript) return;
    if (Shared()) {
        if (--gScriptUseCount > 0) {
            // The others go on: only this system's Update goes.
            lua_State* L = mScript->GetState();
            // The global keeps the script's Update function reachable, with everything it
            // captured. Setting it to nil lets go of them, and the full collection frees what
            // nothing else refers to now instead of at some later step.
            lua_pushnil(L);
            lua_setglobal(L, str::getFormatted("Update%d", mUpdateIndex).c_str());
            lua_gc(L, LUA_GCCOLLECT, 0);
        } else {
            gScriptUseCount = 0;
            delete gScript;
            gScript = nullptr;
        }
        if (gSharedCurrent == this) gSharedCurrent = nullptr;
    } else {
        delete mScript;
    }
    mScript = nullptr;
}

// The first reason wins: a later failure is often a result of the first and is not logged. Callers
// must still return by themselves, since this only sets the flag and writes the line.
void TLuaParticleSystem::Fail(char const* format, ...) {
    if (mFailed) return;
    mFailed = true;
    va_list args;
    va_start(args, format);
    str reason = str::getFormattedV(format, args);
    va_end(args);
    WriteDbg("Particle system stopped: %s", reason.c_str());
}

// Tells a chunk that did not compile from one that stopped while running, because Init refuses the
// first and accepts the second. The error message lies on the Lua stack, so LuaAlert comes before
// lua_settop, which restores the caller's stack on every path.
TLuaParticleSystem::EChunk TLuaParticleSystem::RunChunk(char const* text, size_t size, char const* name) {
    lua_State* L = State();
    if (!L) return EChunk::kFailed;
    int top = lua_gettop(L);
    int result = luaL_loadbuffer(L, text, size, name);
    bool const compiled = result == 0;
    if (compiled) result = TLuaBudget::PCall(L, 0, 0, 0);
    if (result != 0) LuaAlert(L);
    lua_settop(L, top);
    if (result == 0) return EChunk::kRan;
    return compiled ? EChunk::kFailed : EChunk::kNotCompiled;
}

// Can be called again on a living system. An own state is replaced by a new one, while a system
// already on the shared state stays on it and is not counted twice.
void TLuaParticleSystem::NewScript() {
    mProgram.Reset();
    mCollection->Reset();
    mStorage.reset();
    mRowFloats = 0;
    mFailed = false;
    mInitStopReported = mAnimStopReported = mUpdateErrorReported = false;

    bool runFramework = false;
    if (SharedScriptEnabled() && gScript) {
        if (mScript != gScript) {
            ReleaseScript();
            mScript = gScript;
            ++gScriptUseCount;
        }
    } else {
        ReleaseScript();
        mScript = new TScript(TLuaBudget::kEffectScript);
        InstallStateGlobals(mScript->GetState());
        if (SharedScriptEnabled()) {
            gScript = mScript;
            ++gScriptUseCount;
        }
        // Only a new state needs the framework; a system joining the shared state finds it there,
        // run by the system that created the state.
        runFramework = true;
    }
    // Placed after mScript is chosen, as the activation asks Shared(), and before the chunks
    // below, whose calls must land on this system.
    TActivation activation(this);

    // Operators get only a name the compiler knows, while builders also get a Lua function. That
    // function looks up CreateValue when it is called, so it may be defined before the framework
    // has run. The names go into mProgram, which was reset above, so this is needed for a joined
    // state too.
    for (auto const& entry : kParticleOperators) mProgram.EnterFunction(entry.name, entry.classId());
    for (auto const& entry : kParticleBuilders) RegisterFunction(entry.name, entry.classId());
    BindSystemFunctions();
    // The engine's own chunks: without them no script can work.
    if (runFramework &&
        RunChunk(kParticleFramework, kParticleFrameworkSize, kParticleFrameworkName) != EChunk::kRan) {
        Fail("the particle framework did not run");
    }

    // Run for each system, also on a joined state, because the renderer and the program belong to
    // the system and not to the state.
    str init = mRenderer->GetLuaInitString();
    if (RunChunk(init.c_str(), init.length(), kInitStringName) != EChunk::kRan)
        Fail("the renderer's init string did not run");
}

void TLuaParticleSystem::RegisterFunction(str name, int classId) {
    mProgram.EnterFunction(name, classId);
    DefineBuilder(name);
}

// Not a harmless query: an unknown name is reported and stops the system, and the caller gets a
// null pointer.
boost::shared_ptr<TParticleFunction> TLuaParticleSystem::GetParticleFunction(str name) {
    boost::shared_ptr<TParticleFunction> function = mProgram.GetParticleFunction(name);
    if (!function) ReportUnknownName(name);
    return function;
}

int TLuaParticleSystem::RegisterDataSource(str name, TParticleFunction* source) {
    lua_State* L = State();
    if (!source || !L) {
        WriteDbg("Particle data source %s refused: %s", name.c_str(), source ? "no script" : "no source");
        return 0;
    }
    // The member base is negative for a source (-1 for the first), which leaves 0 free to mean
    // refused. The script receives the source as the same kind of member value that Allocate
    // returns.
    int base = mProgram.RegisterDataSource(name, source);
    if (base == 0) return 0;
    PushMember(L, mProgram.GetDataSourceMember(base));
    lua_setglobal(L, name.c_str());
    return base;
}

// Does not reset the program or clear an earlier failure; that is NewScript's work. A result of
// true means that the script compiled, not that it ran to its end.
bool TLuaParticleSystem::Init(str script) {
    mAccumulator = 0.0f;
    mUpdateErrorReported = false;
    if (!State()) return false;
    TActivation activation(this);
    EChunk ran;
    if (script.find(".lua") != str::npos) {
        if (!TFile::Exists(script)) {
            WriteDbg("Particle script %s not found", script.c_str());
            Fail("no script");
            return false;
        }
        std::string const name = script.c_str();
        // The folder keeps its slash: "assets/fx/fire.lua" gives "assets/fx/", and "fire.lua"
        // gives an empty folder. It leads the search patterns below and later helps SetTexture
        // find textures beside the script.
        size_t const slash = name.rfind('/');
        mScriptFolder = slash != std::string::npos ? str(name.substr(0, slash + 1).c_str()) : str();
        str error;
        mScriptCode = TScriptCode::Get(script, mScriptFolder + "?;assets/?;assets/fx/?", &error);
        if (!mScriptCode) {
            WriteDbg("Particle script %s not loaded: %s", script.c_str(), error.c_str());
            Fail("the script %s did not compile", script.c_str());
            return false;
        }
        ran = RunChunk(mScriptCode->GetCode(), mScriptCode->GetSize(), script.c_str());
    } else {
        ran = RunChunk(script.c_str(), script.length(), "particle script");
    }
    if (ran == EChunk::kNotCompiled) {
        Fail("the particle script did not compile");
        return false;
    }
    // A Lua error partway through the script (reported above) keeps what it built before the error.
    if (Shared()) {
        // Each script defines a global named Update, so on the shared state the next one to load
        // would replace this one. The copy under the system's own index is the one that Update
        // calls.
        lua_State* L = State();
        lua_getglobal(L, "Update");
        lua_setglobal(L, str::getFormatted("Update%d", mUpdateIndex).c_str());
    }
    // Cleared after the chunk has run, so a Done() called while loading does not end the effect.
    mDone = false;
    return true;
}

// The Lua call comes before the anim stream, so particles the script creates in this update are
// also animated by its ms. Negative times count as 0.
void TLuaParticleSystem::Update(int ms) {
    if (mFailed) return;
    if (ms < 0) ms = 0;
    float const seconds = static_cast<float>(ms) / 1000.0f;
    if (lua_State* L = State()) {
        TActivation activation(this);
        int top = lua_gettop(L);
        lua_getglobal(L, Shared() ? str::getFormatted("Update%d", mUpdateIndex).c_str() : "Update");
        // The seconds as the text "%f" would give them (an update of 12 ms passes 0.012).
        char text[64];
        // Widening the float directly would pass about 0.0120000001 for 12 ms; the trip through
        // six decimals gives the double nearest to 0.012.
        std::snprintf(text, sizeof text, "%f", static_cast<double>(seconds));
        lua_pushnumber(L, std::strtod(text, nullptr));
        // The system goes on after an error; an Update that fails at every frame is reported once.
        // An Update the budget stopped would be stopped again at every frame, each time after
        // spending the whole budget: the system stops for good instead.
        if (TLuaBudget::PCall(L, 1, 0, 0) != 0) {
            TLuaBudget const* budget = TLuaBudget::Of(L);
            if (budget && budget->LastCallStopped()) {
                // The message belongs to the value on the Lua stack, so Fail formats it before
                // lua_settop drops that value.
                char const* message = lua_tostring(L, -1);
                Fail("its Update is not called again after a stop: %s", message ? message : "script stopped");
            } else if (!mUpdateErrorReported) {
                mUpdateErrorReported = true;
                LuaAlert(L);
            }
        }
        lua_settop(L, top);
    }
    RunAnimStream(ms);
}

// Call it only after a run that did not complete. The index is checked against the stream before
// it is used to name the instruction. The reported flag is the caller's, which keeps the init and
// anim streams apart.
bool TLuaParticleSystem::StreamStopped(TParticleMachine const& machine, TInstructionList const& stream,
                                       char const* which, bool* reported) {
    size_t const at = machine.LastRunStoppedAt();
    str const name =
        at < stream.size() && stream[at].function ? stream[at].function->GetTypeName() : str("no function");
    if (machine.LastRunExceededBounds()) {
        Fail("a particle's %s stream went beyond a bound at instruction %u (%s)", which, unsigned(at),
             name.c_str());
        return false;
    }
    if (!*reported) {
        *reported = true;
        WriteDbg(
            "A particle's %s stream stopped at instruction %u (%s): the rest of it is skipped for that "
            "particle",
            which, unsigned(at), name.c_str());
    }
    return true;
}

void TLuaParticleSystem::RunAnimStream(int ms) {
    if (mFailed || mCollection->GetCount() == 0) return;
    TInstructionList const& stream = mProgram.GetAnimStream();
    if (stream.empty()) return;
    TParticleMachine machine(mProgram);
    machine.Prepare(static_cast<uint32_t>(ms), mRowFloats, false);
    TParticleCollection::TRowList const& live = mCollection->GetLive();
    // The loop has no step of its own: a living row moves on by std::next, and for a dead one
    // Death supplies the row to go on from. Death comes before the check for a stop, so an expired
    // particle is removed even when this run stops the system.
    for (auto row = live.begin(); row != live.end();) {
        // A particle whose stream stopped early still dies when it expired before the stop.
        bool alive = machine.Run(stream, *row);
        row = alive ? std::next(row) : mCollection->Death(row);
        if (!machine.LastRunCompleted() && !StreamStopped(machine, stream, "anim", &mAnimStopReported))
            return;
    }
}

// Any positive remainder spawns, so fractions are paid in advance. From 0, a call with 2.5 creates
// three particles (at 2.5, 1.5 and 0.5) and leaves -0.5. Calls with 0.4 create one at once,
// leaving -0.6, then none at -0.2, then one at 0.2.
void TLuaParticleSystem::CreateParticles(float n) {
    if (mFailed || mCollection->GetCapacity() == 0) return;
    // Infinity would stay infinite however often 1 is taken off, and NaN would stick in the
    // accumulator and make every later comparison false.
    if (!std::isfinite(n)) {
        WriteDbg("CreateParticles: %f particles ignored", static_cast<double>(n));
        return;
    }
    mAccumulator += n;
    TParticleMachine machine(mProgram);
    machine.Prepare(0, mRowFloats, true);
    TInstructionList const& stream = mProgram.GetInitStream();
    float const* prototype = mRenderer->GetPrototypeParticle();
    // A negative size counts as 0, and the row's length is the upper bound, so that the copy below
    // cannot run into the next particle.
    unsigned const prototypeSize = std::min<unsigned>(
        static_cast<unsigned>(std::max(mRenderer->GetPrototypeParticleSize(), 0)), mRowFloats);
    while (mAccumulator > 0.0f) {
        mAccumulator -= 1.0f;
        float* row = mCollection->Birth();
        // The collection is full. The 1 for this particle is already spent, and what is left
        // carries over: with 5 owed and two free rows, two are born and 2 remains.
        if (!row) break;
        // A row may hold the values of a particle that died. Floats past the prototype start at 0.
        std::fill(row, row + mRowFloats, 0.0f);
        if (prototype) std::copy(prototype, prototype + prototypeSize, row);
        // A particle is born even when its init stream stops early or expires it.
        machine.Run(stream, row);
        if (!machine.LastRunCompleted() && !StreamStopped(machine, stream, "init", &mInitStopReported))
            return;
    }
}

void TLuaParticleSystem::Draw(TVec3 const& position) {
    if (mFailed || mCollection->GetCount() == 0) return;
    // The row length is up to the script, so it is checked before the renderer reads rows of the
    // length it expects.
    if (mRowFloats < static_cast<unsigned>(std::max(mRenderer->GetPrototypeParticleSize(), 0))) {
        Fail("particles of %u floats are shorter than the renderer's %d", mRowFloats,
             mRenderer->GetPrototypeParticleSize());
        return;
    }
    mRenderer->Draw(position, mAlpha, mCollection->GetLive(), mCollection->GetCapacity());
}

void TLuaParticleSystem::SetAlpha(float a) {
    if (a > 1.0f) a = 1.0f;
    if (a < 0.0f) a = 0.0f;
    mAlpha = a;
}

unsigned TLuaParticleSystem::GetParticleCount() const {
    return static_cast<unsigned>(mCollection->GetCount());
}

// Fixes the row length at the current particle size: floats allocated afterwards enter the rows
// only at the next call. Both limits count. Up to 128 floats allow all 65536 particles (65536 *
// 128 = 8388608), while 255 floats allow 32896. A refused call leaves no storage and a row length
// of 0.
void TLuaParticleSystem::SetNumParticles(int n) {
    mCollection->Reset();
    mStorage.reset();
    mRowFloats = 0;
    unsigned const floats = mProgram.GetParticleSize();
    if (n < 0 || n > kMaxParticles || static_cast<size_t>(n) * floats > kMaxStorageFloats) {
        Fail("SetNumParticles(%d) with particles of %u floats is beyond the limit of %d particles", n, floats,
             kMaxParticles);
        return;
    }
    size_t const total = static_cast<size_t>(n) * floats;
    if (total > 0) {
        // The parentheses zero the block, and nothrow turns a lack of memory into a null pointer,
        // which stops this system instead of raising an exception.
        mStorage.reset(new (std::nothrow) float[total]());
        if (!mStorage) {
            Fail("no memory for %d particles", n);
            return;
        }
    }
    mRowFloats = floats;
    // Rows of zero floats would all share one address: no particle can live without floats.
    if (floats == 0) n = 0;
    mCollection->InitNumParticles(n, static_cast<int>(floats), mStorage.get());
}

// The name is tried as given and then under the script's folder. If neither is found, the renderer
// keeps the texture it had and the system goes on.
void TLuaParticleSystem::SetTexture(str name) {
    // Through an asset map, so a name that is an animation ("xml"/"anm") shows its frames.
    auto lookUp = [](str const& candidate) -> boost::shared_ptr<TTexture> {
        TAssetMap map;
        map.AddAsset(candidate, boost::shared_ptr<TAsset>(), true);
        if (!map.QueryAsset(candidate)) return boost::shared_ptr<TTexture>();
        return map.GetTexture(candidate);
    };
    boost::shared_ptr<TTexture> texture = lookUp(name);
    if (!texture && !mScriptFolder.empty()) texture = lookUp(mScriptFolder + name);
    if (!texture) {
        WriteDbg("Particle texture %s not found", name.c_str());
        return;
    }
    mRenderer->SetTexture(texture);
}

// The shorter forms fill up with zeros, so the renderer receives four values from each of them.
void TLuaParticleSystem::SetRendererOption1(char const* name, float a) {
    SetRendererOption4(name, a, 0.0f, 0.0f, 0.0f);
}

void TLuaParticleSystem::SetRendererOption2(char const* name, float a, float b) {
    SetRendererOption4(name, a, b, 0.0f, 0.0f);
}

void TLuaParticleSystem::SetRendererOption3(char const* name, float a, float b, float c) {
    SetRendererOption4(name, a, b, c, 0.0f);
}

void TLuaParticleSystem::SetRendererOption4(char const* name, float a, float b, float c, float d) {
    float const values[4] = {a, b, c, d};
    mRenderer->SetRendererOption(str(name ? name : ""), values);
}

// The sum is taken as unsigned and cannot wrap at 8 bits: 250 + 5 fits, 250 + 6 is refused. A
// refusal still returns a member, of size 0, so the script has a value to go on with while the
// system is already stopped.
ParticleMember TLuaParticleSystem::Allocate(unsigned char size) {
    unsigned const current = mProgram.GetParticleSize();
    if (current + size > kMaxParticleFloats) {
        Fail("a particle cannot have more than %u floats (%u + %u asked)", kMaxParticleFloats, current,
             unsigned(size));
        return MakeParticleMember(static_cast<int>(current), 0);
    }
    return mProgram.Allocate(size);
}
