// The claw machine simulated, as the puzzle lays it out and steps it: the automatic grab
// cycle comes back to idle from every carriage stop (over the chute too), obeying nothing
// meanwhile; the machine's parts pass the guides and never hit each other; the prizes sleep
// until touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sprite/sprite.h"
#include "ho/puzzles/clawmachine/clawfield.h"
#include "physics/physparts.h"

namespace {

// The phase the machine's flags show.
std::string Phase(TGrabberMachine const& m) {
    if (!m.IsBusy()) return "idle";
    if (m.IsLowering()) return "lowering";
    if (m.IsLifting()) return "lifting";
    if (m.IsCarrying()) return "carrying";
    if (m.IsReturning()) return "returning";
    return "busy";
}

bool IsMachinePart(TGrabberMachine const& m, b2Body const* body) {
    return body == m.GetHead() || body == m.GetCarriage() || body == m.GetLeftClaw() ||
           body == m.GetRightClaw();
}

}  // namespace

TEST(GrabberMachine, GrabCycleReturnsToIdleFromEveryCarriageStop) {
    // The carriage starts at x 37.5 and runs from 15.4 (over the chute) to 48 (the bin's right end).
    struct Stop {
        char const* where;
        TGrabberMachine::TControls direction;
        float seconds;
    } const stops[] = {
        {"over the chute", TGrabberMachine::kControlLeft, 6.0f},
        {"over the bin's left wall", TGrabberMachine::kControlLeft, 3.5f},
        {"left in the bin", TGrabberMachine::kControlLeft, 2.0f},
        {"where it starts", TGrabberMachine::kControlNothing, 0.0f},
        {"right in the bin", TGrabberMachine::kControlRight, 1.0f},
        {"at the right end", TGrabberMachine::kControlRight, 4.0f},
    };
    for (Stop const& stop : stops) {
        SCOPED_TRACE(stop.where);
        TClawField field;
        TGrabberMachine& machine = *field.machine;
        field.joystick->ApplyControls(stop.direction);
        field.Run(stop.seconds);
        field.joystick->ApplyControls(TGrabberMachine::kControlStop);
        field.Run(0.5f);
        float const stoppedAt = TPhysParts::GetPosition(machine.GetHead()).x;

        field.joystick->ApplyControls(TGrabberMachine::kControlGrab);
        ASSERT_TRUE(machine.IsBusy());
        std::vector<std::string> phases{Phase(machine)};
        float minHeadX = stoppedAt;
        int steps = 0;
        for (; steps < 60 * 30 && machine.IsBusy(); ++steps) {
            field.Step();
            if (Phase(machine) != phases.back()) phases.push_back(Phase(machine));
            minHeadX = std::min(minHeadX, TPhysParts::GetPosition(machine.GetHead()).x);
        }
        EXPECT_FALSE(machine.IsBusy())
            << "still " << Phase(machine) << " after 60 s, stopped at x " << stoppedAt;
        EXPECT_EQ((std::vector<std::string>{"lowering", "lifting", "carrying", "returning", "idle"}), phases)
            << "stopped at x " << stoppedAt;
        // It carried to the chute and came home.
        EXPECT_LE(minHeadX, machine.mDropX + 0.5f);
        EXPECT_GE(TPhysParts::GetPosition(machine.GetHead()).x, machine.mHomeX - 1.0f);
        EXPECT_FALSE(field.joystick->GetSprite(TJoystick::kGrabPressed)->mVisible);
        EXPECT_TRUE(field.joystick->GetSprite(TJoystick::kGrabReleased)->mVisible);
    }
}

TEST(GrabberMachine, IgnoresEveryCommandWhileBusy) {
    TClawField field;
    TGrabberMachine& machine = *field.machine;
    field.joystick->ApplyControls(TGrabberMachine::kControlGrab);
    field.Run(0.2f);
    ASSERT_TRUE(machine.IsLowering());
    float const lift = TPhysParts::GetMotorSpeed(machine.GetLiftJoint());
    for (int c = 0; c <= 8; ++c) {
        field.joystick->ApplyControls(static_cast<TGrabberMachine::TControls>(c));
        EXPECT_EQ(0.0f, TPhysParts::GetMotorSpeed(machine.GetRailJoint())) << c;
        EXPECT_EQ(lift, TPhysParts::GetMotorSpeed(machine.GetLiftJoint())) << c;
        EXPECT_TRUE(machine.IsLowering()) << c;
    }
    // The grab button shows pressed until the cycle ends.
    field.joystick->ApplyControls(TGrabberMachine::kControlNothing);
    field.Step();
    EXPECT_TRUE(machine.IsBusy());
}

TEST(GrabberMachine, PartsPassTheGuidesAndNeverHitEachOther) {
    // An empty bin: at the right end the right claw goes down through the right guide to the
    // floor; at x 23 the left claw comes down on the bin's left wall.
    struct Run {
        char const* where;
        TGrabberMachine::TControls direction;
        float seconds;
        int wallHit;  // the wall box the claws must hit
    } const runs[] = {{"right end", TGrabberMachine::kControlRight, 4.0f, 2},
                      {"over the bin's left wall", TGrabberMachine::kControlLeft, 2.9f, 1}};
    for (Run const& run : runs) {
        SCOPED_TRACE(run.where);
        TClawField field(false);
        TGrabberMachine& machine = *field.machine;
        TWalls* walls = nullptr;
        for (auto& body : field.bodies)
            if (auto* w = dynamic_cast<TWalls*>(body.get())) walls = w;
        ASSERT_NE(nullptr, walls);
        field.joystick->ApplyControls(run.direction);
        field.Run(run.seconds);
        field.joystick->ApplyControls(TGrabberMachine::kControlStop);
        field.Run(0.5f);
        field.joystick->ApplyControls(TGrabberMachine::kControlGrab);
        int hits[TWalls::kShapeCount] = {};
        float lowestClaw = 0.0f;
        for (int steps = 0; steps < 60 * 30 && machine.IsBusy(); ++steps) {
            field.Step();
            lowestClaw = std::min(lowestClaw, TPhysParts::GetPosition(machine.GetRightClaw()).y);
            for (uint32_t i = 0; i < field.world->GetContactCount(); ++i) {
                ContactPoint const& point = field.world->GetContact(i);
                bool const machine1 = IsMachinePart(machine, TPhysParts::GetBody(point.mShape1));
                bool const machine2 = IsMachinePart(machine, TPhysParts::GetBody(point.mShape2));
                EXPECT_FALSE(machine1 && machine2);
                for (int w = 0; w < TWalls::kShapeCount; ++w) {
                    if ((machine1 && point.mShape2 == walls->GetShape(w)) ||
                        (machine2 && point.mShape1 == walls->GetShape(w)))
                        ++hits[w];
                }
            }
        }
        EXPECT_FALSE(machine.IsBusy());
        EXPECT_EQ(0, hits[4]);  // the guides
        EXPECT_EQ(0, hits[5]);
        EXPECT_GT(hits[run.wallHit], 0);
        if (run.wallHit == 2) {
            EXPECT_LT(lowestClaw, -25.0f);  // through the right guide's height
        }
    }
}

TEST(GrabberMachine, PrizesSleepUntilTouched) {
    TClawField field;
    std::vector<TVec2> before;
    for (TClawPrize* prize : field.prizes) before.push_back(TPhysParts::GetPosition(prize->GetBody()));
    field.Run(2.0f);
    for (size_t i = 0; i < field.prizes.size(); ++i) {
        b2Body* body = field.prizes[i]->GetBody();
        EXPECT_TRUE(TPhysParts::IsSleeping(body)) << i;
        EXPECT_EQ(before[i].x, TPhysParts::GetPosition(body).x) << i;
        EXPECT_EQ(before[i].y, TPhysParts::GetPosition(body).y) << i;
    }
    // A monkey dropped onto the pile wakes what it lands on.
    TClawPrize* dropped = field.AddPrize(std::make_unique<TMonkey>(), TVec2(36.5f, -10.0f), 0.0f);
    TPhysParts::WakeUp(dropped->GetBody());
    int woke = 0;
    for (int steps = 0; steps < 3 * 30 && woke == 0; ++steps) {
        field.Step();
        for (size_t i = 0; i < field.prizes.size(); ++i)
            if (field.prizes[i] != dropped && !TPhysParts::IsSleeping(field.prizes[i]->GetBody())) ++woke;
    }
    EXPECT_GT(woke, 0);
}
