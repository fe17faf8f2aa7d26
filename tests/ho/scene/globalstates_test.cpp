// Global states and their triggers, as sequences of steps: each step sets, silently sets or
// erases a state, switches a trigger off, or runs an update tick, and what was posted since
// the step before is delivered and compared. The game window's erasing of states for an
// altering trigger is played by the sink: every "FlushGlobalState" it sees goes back to the
// states, which evaluate the triggers again.
#include "scene/globalstates.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "ho/support/postsink.h"
#include "scene/trigger.h"

namespace {

// RunTriggerCase turns each of these into a TTrigger before the first step. The name also goes
// into the script text, so a trigger named T posts Fire('T') and the expected line tells which
// trigger fired.
struct TTriggerSpec {
    char const* name;
    bool persistent;
    bool alter;
    // Null leaves SetLogic uncalled, so the trigger keeps its default, under which both conditions
    // of a two-state trigger must hold. Passing a lower-case "and" is not the same as null: then
    // one condition is enough.
    char const* logic;
    // Pairs of state name and wanted value. Their order does not decide the order of erasing: the
    // altering case lists B before A, yet A is flushed first.
    std::vector<std::pair<char const*, char const*>> conditions;
};

// op: "set", "silent", "flush" (name), "off" (trigger name), "update", "get" (name; expect the
// value, "<unset>" when absent). Other steps expect what was posted, lines joined by " | ".
struct TStep {
    char const* op;
    char const* name;
    // Used by "set" and "silent" alone, but it must not be null for the other steps either,
    // because the trace text appends it; they pass an empty text.
    char const* value;
    char const* expect;
};

struct TTriggerCase {
    char const* title;
    std::vector<TTriggerSpec> triggers;
    std::vector<TStep> steps;
};

// The separator goes in only once there is text before it, so "a" and "b" give "a | b". An empty
// list gives an empty text, which is how a step says that nothing was posted.
std::string JoinLines(std::vector<std::string> const& lines) {
    std::string text;
    for (auto const& line : lines) text += (text.empty() ? "" : " | ") + line;
    return text;
}

void RunTriggerCase(TTriggerCase const& c) {
    SCOPED_TRACE(c.title);
    TPostSink sink;
    TGlobalStates states;
    // An altering trigger posts its requests to erase instead of erasing by itself, so without
    // this handler the later "get" steps would still find A and B.
    sink.OnGameMessage([&states](GameWindowMessage const& message) {
        if (message.command == "FlushGlobalState") states.FlushGlobalState(message.param1, true);
    });
    for (auto const& spec : c.triggers) {
        auto* trigger =
            new TTrigger(spec.name, str("Fire('") + spec.name + "')", spec.persistent, spec.alter, true);
        if (spec.logic) trigger->SetLogic(spec.logic);
        for (auto const& [state, value] : spec.conditions) trigger->AddCondition(state, value);
        states.AddTrigger(trigger);
        EXPECT_EQ(&states, trigger->GetOwner());
    }
    int index = 0;
    for (auto const& step : c.steps) {
        SCOPED_TRACE("step " + std::to_string(index++) + ": " + step.op + " " + step.name + " " + step.value);
        std::string const op = step.op;
        // A "get" leaves the loop body before Collect, so whatever is still waiting in the sink is
        // compared by the next step that collects.
        if (op == "get") {
            // The fallback text tells an absent state from one that holds the empty text; with an
            // empty fallback both would read the same.
            EXPECT_EQ(step.expect, std::string(states.GetGlobalState(step.name, "<unset>").c_str()));
            continue;
        }
        if (op == "set") states.SetGlobalState(step.name, step.value);
        // Stores the value without evaluating the triggers, so a condition met this way makes a
        // trigger pend only at the next evaluation, for example when Z is set.
        if (op == "silent") states.SetGlobalStateSilent(step.name, step.value);
        if (op == "flush") states.FlushGlobalState(step.name, true);
        if (op == "off") states.TurnOffTrigger(step.name);
        if (op == "update") states.Update(0.013f);
        // Comparing after each step, and not once at the end, fixes the moment of firing: a
        // trigger that fired already on "set" would fail there, before its "update".
        EXPECT_EQ(step.expect, JoinLines(sink.Collect()));
    }
}

char const kFireT[] = "script[] Fire('T')";

}  // namespace

TEST(GlobalStatesTest, TriggerSequences) {
    // A persistent trigger on A = 1 shows the re-arming: set to 1 it pends and fires on the
    // update; set to 1 again it stays quiet; a 0 re-arms it, and the next 1 makes it fire once
    // more. Erasing A is no substitute for the 0, because an absent state is not another value.
    TTriggerCase const cases[] = {
        {"AND and OR without conditions never fire",
         {{"and", false, false, nullptr, {}}, {"or", false, false, "OR", {}}},
         {{"set", "A", "1", ""}, {"flush", "A", "", ""}, {"update", "", "", ""}}},
        {"AND of two states pends when both hold and fires on the next update",
         {{"T", false, false, nullptr, {{"A", "1"}, {"B", "2"}}}},
         {{"set", "A", "1", ""},
          {"update", "", "", ""},
          {"set", "B", "2", ""},  // pending, not fired
          {"update", "", "", kFireT},
          {"update", "", "", ""},
          // Non-persistent: never again.
          {"set", "A", "0", ""},
          {"set", "A", "1", ""},
          {"update", "", "", ""}}},
        {"persistent fires again only after another value was seen",
         {{"T", true, false, nullptr, {{"A", "1"}}}},
         {{"set", "A", "1", ""},
          {"update", "", "", kFireT},
          {"set", "B", "x", ""},
          {"set", "A", "1", ""},
          {"update", "", "", ""},
          {"set", "A", "0", ""},
          {"update", "", "", ""},
          {"set", "A", "1", ""},
          {"update", "", "", kFireT}}},
        {"alter erases the condition states before the script and does not re-arm",
         {{"T", true, true, nullptr, {{"B", "2"}, {"A", "1"}}}},
         {{"set", "B", "2", ""},
          {"set", "A", "1", ""},
          {"update", "", "",
           "Action/Chapter/FlushGlobalState(A,,) | Action/Chapter/FlushGlobalState(B,,) | script[] "
           "Fire('T')"},
          {"get", "A", "", "<unset>"},
          {"get", "B", "", "<unset>"},
          {"set", "A", "1", ""},
          {"set", "B", "2", ""},
          {"update", "", "", ""},  // erasing is not another value
          {"set", "A", "0", ""},
          {"set", "A", "1", ""},
          {"update", "", "",
           "Action/Chapter/FlushGlobalState(A,,) | Action/Chapter/FlushGlobalState(B,,) | script[] "
           "Fire('T')"}}},
        {"a silent set counts at the next evaluation",
         {{"T", false, false, nullptr, {{"A", "1"}}}},
         {{"silent", "A", "1", ""},
          {"update", "", "", ""},
          {"get", "A", "", "1"},
          {"set", "Z", "anything", ""},
          {"update", "", "", kFireT}}},
        {"lower-case and acts as OR",
         {{"T", false, false, "and", {{"A", "1"}, {"B", "2"}}}},
         {{"set", "A", "1", ""}, {"update", "", "", kFireT}}},
        {"OR fires on any condition, once while pending",
         {{"T", true, false, "OR", {{"A", "1"}, {"B", "2"}}}},
         {{"set", "B", "2", ""}, {"set", "A", "1", ""}, {"update", "", "", kFireT}}},
        {"TurnOffTrigger stops a pending trigger",
         {{"T", true, false, nullptr, {{"A", "1"}}}},
         {{"set", "A", "1", ""},
          {"off", "T", "", ""},
          {"update", "", "", ""},
          {"set", "A", "0", ""},
          {"set", "A", "1", ""},
          {"update", "", "", ""}}},
        {"erasing a state that does not exist evaluates",
         {{"T", false, false, nullptr, {{"A", "1"}}}},
         {{"silent", "A", "1", ""}, {"flush", "nothing", "", ""}, {"update", "", "", kFireT}}},
        {"an erased state neither satisfies nor re-arms",
         {{"T", true, false, nullptr, {{"A", "1"}}}},
         {{"set", "A", "1", ""},
          {"update", "", "", kFireT},
          {"flush", "A", "", ""},
          {"set", "A", "1", ""},
          {"update", "", "", ""}}},
        {"a state set to the empty text is present",
         {{"T", false, false, nullptr, {{"A", ""}}}},
         {{"get", "A", "", "<unset>"},
          {"set", "A", "", ""},
          {"get", "A", "", ""},
          {"update", "", "", kFireT}}},
        {"pending triggers fire in the order they were added",
         {{"second", false, false, nullptr, {{"A", "1"}}}, {"first", false, false, nullptr, {{"A", "1"}}}},
         {{"set", "A", "1", ""}, {"update", "", "", "script[] Fire('second') | script[] Fire('first')"}}},
    };
    for (auto const& c : cases) RunTriggerCase(c);
}

TEST(GlobalStatesTest, TurnOffTakesTheFirstOfTheNameAndFlushAllEvaluatesNothing) {
    TPostSink sink;
    TGlobalStates states;
    auto* one = new TTrigger("same", "One()", false, false, true);
    auto* two = new TTrigger("same", "Two()", false, false, true);
    one->AddCondition("A", "1");
    two->AddCondition("A", "1");
    states.AddTrigger(one);
    states.AddTrigger(two);
    // A null trigger is ignored and not counted, so the count stays at two.
    states.AddTrigger(nullptr);
    EXPECT_EQ(2u, states.GetTriggerCount());
    states.TurnOffTrigger("same");
    states.TurnOffTrigger("none");
    EXPECT_FALSE(one->IsActive());
    EXPECT_TRUE(two->IsActive());

    // A condition added after the trigger was handed over is watched as well.
    two->AddCondition("B", "2");
    // With B watched too, A alone is not enough; without the late condition the trigger would
    // already pend here.
    states.SetGlobalState("A", "1");
    EXPECT_FALSE(two->IsPending());
    states.SetGlobalState("B", "2");
    EXPECT_TRUE(two->IsPending());
    // Pending is decided when the states are evaluated and not checked again on firing, so Two()
    // still runs although A and B are gone by then.
    states.FlushGlobalStates();
    EXPECT_TRUE(states.GetStates().empty());
    EXPECT_TRUE(two->IsPending());  // nothing evaluated
    states.Update(0.0f);
    EXPECT_EQ(std::vector<std::string>{"script[] Two()"}, sink.Collect());
}

TEST(GlobalStatesTest, TracesGoToTheLogOnlyWithVerboseDebug) {
    std::vector<std::string> log;
    SetDbgSink([&log](char const* line) { log.push_back(line); });
    TGlobalStates states;
    states.SetGlobalState("b", "2");
    states.SetGlobalStateSilent("a", "1");
    // Even the explicit dump writes nothing without the setting. The states b and a stay set,
    // though, and show up in the dump below.
    states.DebugWrite_GlobalStates_all();
    EXPECT_TRUE(log.empty());
    TPlatform::SetConfig(TPlatform::kVerboseDebug, "1");
    states.SetGlobalState("c", "3");
    states.SetGlobalStateSilent("a", "0");
    states.DebugWrite_GlobalStates_all();
    // The sink refers to the local log, so it is taken off before the checks: a failed ASSERT
    // leaves the test at once.
    SetDbgSink(nullptr);
    // The dump follows the order of the names: b was set before a, but a comes out first. It also
    // shows a as 0, the value of the later silent set.
    std::vector<std::string> const expected{"Chapter: GlobalState Name='c' is set to Value='3'.",
                                            "Chapter: GlobalState Name='a' is set to Value='0'silently.",
                                            "a = 0", "b = 2", "c = 3"};
    ASSERT_EQ(expected.size(), log.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NE(std::string::npos, log[i].find(expected[i])) << log[i];
}
