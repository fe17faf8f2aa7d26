// Pieces of the particle system tests: a renderer that records what it is asked to draw, and a
// fixture with a private asset registry, a captured debug log, a recording failure handler, the
// shared-script setting cleared and the particle randomness seeded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/asset/assetmanager.h"
#include "core/base/debug.h"
#include "core/base/random.h"
#include "core/particles/failure.h"
#include "core/particles/luaparticlesystem.h"
#include "core/particles/particlecollection.h"
#include "core/particles/particlerandom.h"
#include "core/particles/particlerenderer.h"
#include "core/platform/platform.h"
#include "core/script/script.h"

// Each call is stored and nothing is drawn, so a test reads back what the system sent. The three
// particle layout methods must agree with each other.
class TRecordingRenderer : public TParticleRenderer {
public:
    struct TDraw {
        TVec3 position;
        float alpha = 0;
        size_t particles = 0;
        int count = 0;
    };

    // Keeps the length of the list and not its row pointers, since rows go back to a free list and
    // are reused. The separate count argument is stored beside it so that a test can compare the
    // two.
    void Draw(TVec3 const& position, float alpha, std::list<float*> const& particles, int count) override {
        draws.push_back({position, alpha, particles.size(), count});
    }
    void SetTexture(boost::shared_ptr<TTexture> texture) override { textures.push_back(texture); }
    void SetRendererOption(str name, float const (&values)[4]) override {
        // Both vectors grow together: options[i] and optionValues[i] come from the same call.
        options.push_back(std::string(name.c_str()));
        optionValues.push_back({values[0], values[1], values[2], values[3]});
    }
    float* GetPrototypeParticle() override { return prototype; }
    int GetPrototypeParticleSize() override { return 10; }
    str GetLuaInitString() override {
        // These allocations take 2 + 2 + 1 + 4 + 1 = 10 floats, which has to stay equal to
        // GetPrototypeParticleSize() and the length of prototype.
        return "pPosition = Allocate(2);\npUp = Allocate(2);\npScale = Allocate(1);\npColor = Allocate(4);\n"
               "pFrame = Allocate(1);\n";
    }

    // In the order of the Allocate calls: pPosition (0, 0), pUp (0, -1), pScale 1, pColor (1, 1,
    // 1, 1), pFrame 0.
    float prototype[10] = {0, 0, 0, -1, 1, 1, 1, 1, 1, 0};
    std::vector<TDraw> draws;
    std::vector<boost::shared_ptr<TTexture>> textures;
    std::vector<std::string> options;
    std::vector<std::vector<float>> optionValues;
};

class TRecordingFailures : public TFailure {
public:
    // Only the message is kept; the other two arguments are dropped.
    void Failure(char const* message, int, char const*) override { failures.push_back(message); }
    void Status(char const* message) override { statuses.push_back(message); }
    std::vector<std::string> failures;
    std::vector<std::string> statuses;
};

class LuaParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to remove it before the fixture goes
        // away.
        SetDbgSink([this](char const* line) { mLog.push_back(line); });
        mSavedHandler = TLuaParticleSystem::mFailureHandler;
        TLuaParticleSystem::mFailureHandler = &mFailures;
        TPlatform::SetConfig("lpsonescript", "");
    }
    void TearDown() override {
        // Systems go first, while the recording handler, the log sink and their renderers still
        // exist for anything their destructors use.
        mSystems.clear();
        TPlatform::SetConfig("lpsonescript", "");
        TLuaParticleSystem::mFailureHandler = mSavedHandler;
        SetDbgSink(nullptr);
    }

    // A system drawing through a recording renderer, with its randomness seeded.
    TLuaParticleSystem& NewSystem() {
        // The system gets a raw pointer. Holding renderers by unique_ptr keeps that address valid
        // when the vector grows.
        mRenderers.emplace_back(new TRecordingRenderer());
        mSystems.emplace_back(new TLuaParticleSystem(mRenderers.back().get()));
        // Seeding after construction means that random numbers drawn by the constructor cannot
        // shift the sequence. The generator is shared, so a second NewSystem() call restarts it
        // for earlier systems too.
        gRandom->Seed(1234);
        return *mSystems.back();
    }

    static lua_State* L(TLuaParticleSystem& system) { return system.GetScript()->GetState(); }

    // Runs Lua text in the system's state (as a script would, outside Init).
    static void Run(TLuaParticleSystem& system, char const* text) { system.GetScript()->DoLuaString(text); }

    // lua_tonumber gives 0 for a value that is no number, so use Type() to tell a missing global
    // from a real 0.
    static double Number(TLuaParticleSystem& system, char const* global) {
        lua_getglobal(L(system), global);
        double n = lua_tonumber(L(system), -1);
        lua_pop(L(system), 1);
        return n;
    }
    static int Type(TLuaParticleSystem& system, char const* global) {
        lua_getglobal(L(system), global);
        int type = lua_type(L(system), -1);
        lua_pop(L(system), 1);
        return type;
    }

    bool Logged(std::string const& text) const {
        return std::any_of(mLog.begin(), mLog.end(),
                           [&](std::string const& line) { return line.find(text) != std::string::npos; });
    }

    // Lines of the log and failure reports that hold the text.
    size_t Reports(std::string const& text) const {
        // A message that reaches both the log and the failure handler counts twice.
        auto holds = [&](std::string const& line) { return line.find(text) != std::string::npos; };
        return static_cast<size_t>(
            std::count_if(mLog.begin(), mLog.end(), holds) +
            std::count_if(mFailures.failures.begin(), mFailures.failures.end(), holds));
    }

    TRecordingRenderer& Renderer(size_t i = 0) { return *mRenderers[i]; }

    TAssetManager mRegistry;
    std::vector<std::string> mLog;
    TRecordingFailures mFailures;
    TFailure* mSavedHandler = nullptr;
    std::vector<std::unique_ptr<TRecordingRenderer>> mRenderers;
    // Declared after mRenderers, so it is destroyed before them even without TearDown.
    std::vector<std::unique_ptr<TLuaParticleSystem>> mSystems;
};
