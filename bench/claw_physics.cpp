// One step of the claw machine's world as the puzzle runs it: a 1/30 s step with 20
// iterations, then every body's Update, with the machine, the walls, the seven prizes and the
// chute's sensors. The machine runs grab cycles from carriage stops across the rail the whole
// time, so steps with the claws among the prizes are counted as well as quiet ones.
//
//   bench_claw_physics [steps]
//
// Default: 3000 steps. Printed: the time of one step (min, median, 90th percentile, max) and
// the budget: a median within 0.5 ms. The exit status is 0; the budget is reported, not
// enforced (timings belong to the machine).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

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

namespace {

constexpr float kClawStep = 1.0f / 30.0f;
constexpr double kBudgetMs = 0.5;

class TBenchOwner : public TDoorSensorOwner {
public:
    void StartClosing() override {}
};

// The field as the puzzle lays it out.
class TBenchField {
public:
    TBenchField() : world(std::make_unique<TPhysWorld>()) {
        auto machineBody = std::make_unique<TGrabberMachine>();
        machine = machineBody.get();
        machine->mPhysWorld = world.get();
        Add(std::move(machineBody));
        joystick = std::make_unique<TJoystick>(machine, TVec2(334, 405));
        Add(std::make_unique<TWalls>());
        struct Start {
            int kind;  // 0 monkey, 1 rabbit, 2 panda
            float x, y, angle;
        } const starts[] = {
            {0, 44.611923f, -30.217438f, -1.7215854f}, {1, 28.207806f, -28.232721f, 1.0099543f},
            {1, 34.963364f, -24.01157f, -0.7959544f},  {1, 40.896904f, -23.232151f, -0.14593222f},
            {0, 27.057215f, -22.212715f, 0.87326944f}, {0, 47.839134f, -24.05606f, 0.030505059f},
            {2, 36.512024f, -30.62305f, 1.5204518f},
        };
        b2Body* panda = nullptr;
        for (Start const& start : starts) {
            std::unique_ptr<TClawPrize> prize;
            if (start.kind == 0) prize = std::make_unique<TMonkey>();
            if (start.kind == 1) prize = std::make_unique<TKroleg>();
            if (start.kind == 2) prize = std::make_unique<TPanda>();
            prize->SetStart(TVec2(start.x, start.y), start.angle);
            TClawPrize* raw = prize.get();
            Add(std::move(prize));
            if (start.kind == 2) panda = raw->GetBody();
        }
        auto door = std::make_unique<TDoorSensor>();
        door->SetOwner(&owner);
        door->Init(TVec2(0, 0), TVec2(96, 371), nullptr, world.get(), panda);
        Add(std::move(door));
    }
    ~TBenchField() {
        for (auto& body : bodies) body->Destroy();
        world.reset();
    }
    void Add(std::unique_ptr<TPhysBody> body) {
        world->AddBody(body.get());
        bodies.push_back(std::move(body));
    }
    void Step() {
        world->Update(kClawStep, 20);
        for (auto& body : bodies) body->Update(0.0f);
        joystick->Update();
    }

    std::unique_ptr<TPhysWorld> world;
    std::vector<std::unique_ptr<TPhysBody>> bodies;
    TGrabberMachine* machine = nullptr;
    std::unique_ptr<TJoystick> joystick;
    TBenchOwner owner;
};

// Drives the machine: a short move along the rail, a stop, then a grab, again and again.
class TBenchDriver {
public:
    explicit TBenchDriver(TJoystick& joystick) : mJoystick(joystick) {}
    void BeforeStep(TGrabberMachine const& machine) {
        if (machine.IsBusy()) return;
        ++mTick;
        if (mTick == 1)
            mJoystick.ApplyControls(mRound % 2 ? TGrabberMachine::kControlRight
                                               : TGrabberMachine::kControlLeft);
        if (mTick == 1 + 5 + 7 * (mRound % 5)) mJoystick.ApplyControls(TGrabberMachine::kControlStop);
        if (mTick == 60) {
            mJoystick.ApplyControls(TGrabberMachine::kControlGrab);
            mTick = 0;
            ++mRound;
        }
    }

private:
    TJoystick& mJoystick;
    int mTick = 0;
    int mRound = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int steps = argc > 1 ? std::atoi(argv[1]) : 3000;
    if (steps < 1) steps = 1;
    // The field has no pictures here: the lines about them on the error stream are expected.
    std::vector<double> times;
    times.reserve(static_cast<size_t>(steps));
    int busySteps = 0;
    {
        TBenchField field;
        TBenchDriver driver(*field.joystick);
        for (int i = 0; i < steps; ++i) {
            driver.BeforeStep(*field.machine);
            if (field.machine->IsBusy()) ++busySteps;
            auto const start = std::chrono::steady_clock::now();
            field.Step();
            auto const end = std::chrono::steady_clock::now();
            times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
    }
    TSoundSystem::Shutdown();
    std::sort(times.begin(), times.end());
    auto at = [&](double q) { return times[static_cast<size_t>(q * static_cast<double>(times.size() - 1))]; };
    double const median = at(0.5);
    std::printf("claw machine, one 1/30 s step with seven prizes (%d steps, %d in a grab cycle)\n", steps,
                busySteps);
    std::printf("  min %.3f ms  median %.3f ms  p90 %.3f ms  max %.3f ms\n", times.front(), median, at(0.9),
                times.back());
    std::printf("  budget: median within %.1f ms: %s\n", kBudgetMs, median <= kBudgetMs ? "met" : "NOT met");
    return 0;
}
