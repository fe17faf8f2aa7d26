// The claw machine's play field as the puzzle lays it out, without the puzzle: the machine,
// the walls, the seven prizes and the chute's sensors in one physics world, stepped as the
// puzzle steps it (1/30 s, 20 iterations, then every body's Update in order).
#pragma once

#include <memory>
#include <vector>

#include "base/resourcemanager.h"
#include "physics/physworld.h"
#include "puzzles/clawmachine/doorsensor.h"
#include "puzzles/clawmachine/doorsensorowner.h"
#include "puzzles/clawmachine/grabbermachine.h"
#include "puzzles/clawmachine/joystick.h"
#include "puzzles/clawmachine/kroleg.h"
#include "puzzles/clawmachine/monkey.h"
#include "puzzles/clawmachine/panda.h"
#include "puzzles/clawmachine/walls.h"
#include "soundsystem/soundsystem.h"

class TClawFieldOwner : public TDoorSensorOwner {
public:
    void StartClosing() override { ++closings; }
    int closings = 0;
};

class TClawField {
public:
    static constexpr float kStep = 1.0f / 30.0f;

    // withPrizes false leaves the bin empty.
    explicit TClawField(bool withPrizes = true)
        : hadResources(TResourceManager::PeekInstance() != nullptr),
          hadSounds(TSoundSystem::PeekInstance() != nullptr),
          world(std::make_unique<TPhysWorld>()) {
        machine = Add(std::make_unique<TGrabberMachine>(),
                      [this](TGrabberMachine& m) { m.mPhysWorld = world.get(); });
        joystick = std::make_unique<TJoystick>(machine, TVec2(334, 405));
        Add(std::make_unique<TWalls>(), [](TWalls& w) { w.SetPosition(TVec2(0, 0)); });
        if (withPrizes) {
            AddPrize(std::make_unique<TMonkey>(), TVec2(44.611923f, -30.217438f), -1.7215854f);
            AddPrize(std::make_unique<TKroleg>(), TVec2(28.207806f, -28.232721f), 1.0099543f);
            AddPrize(std::make_unique<TKroleg>(), TVec2(34.963364f, -24.01157f), -0.7959544f);
            AddPrize(std::make_unique<TKroleg>(), TVec2(40.896904f, -23.232151f), -0.14593222f);
            AddPrize(std::make_unique<TMonkey>(), TVec2(27.057215f, -22.212715f), 0.87326944f);
            AddPrize(std::make_unique<TMonkey>(), TVec2(47.839134f, -24.05606f), 0.030505059f);
            panda = static_cast<TPanda*>(
                AddPrize(std::make_unique<TPanda>(), TVec2(36.512024f, -30.62305f), 1.5204518f));
        }
        door = Add(std::make_unique<TDoorSensor>(), [this](TDoorSensor& d) {
            d.SetOwner(&owner);
            d.Init(TVec2(0, 0), TVec2(96, 371), nullptr, world.get(), panda ? panda->GetBody() : nullptr);
        });
    }
    ~TClawField() {
        for (auto& body : bodies) body->Destroy();
        world.reset();
        // The machine's sounds made the sound system on first use, outside any engine: it goes
        // with the field so that a later test reads "sound.xml" afresh. A running game's stays.
        if (!hadSounds) TSoundSystem::Shutdown();
        // Its sounds made the resource manager too when there was none: it goes as well, so
        // that a later game start reads "resources.xml" afresh.
        if (!hadResources) TResourceManager::Shutdown();
    }

    void Step() { Step(kStep); }
    // One step of dt seconds, as the puzzle takes one for a short frame.
    void Step(float dt) {
        world->Update(dt, 20);
        for (auto& body : bodies) body->Update(0.0f);
        joystick->Update();
    }
    // Steps for the given simulated seconds.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) Step();
    }

    template <class T, class Setup>
    T* Add(std::unique_ptr<T> body, Setup const& setup) {
        T* raw = body.get();
        setup(*raw);
        world->AddBody(raw);
        bodies.push_back(std::move(body));
        return raw;
    }
    TClawPrize* AddPrize(std::unique_ptr<TClawPrize> prize, TVec2 position, float angle) {
        prize->SetStart(position, angle);
        TClawPrize* raw = prize.get();
        world->AddBody(raw);
        prizes.push_back(raw);
        bodies.push_back(std::move(prize));
        return raw;
    }

    bool hadResources;  // a resource manager existed before the field
    bool hadSounds;     // so did a sound system
    std::unique_ptr<TPhysWorld> world;
    std::vector<std::unique_ptr<TPhysBody>> bodies;
    std::vector<TClawPrize*> prizes;
    TGrabberMachine* machine = nullptr;
    TPanda* panda = nullptr;
    TDoorSensor* door = nullptr;
    std::unique_ptr<TJoystick> joystick;
    TClawFieldOwner owner;
};
