#include "scene/globalstates.h"

#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "scene/trigger.h"

namespace {

// State changes go to the log for content authors who follow a chapter's progress.
bool GlobalStatesTraceOn() {
    return TPlatform::IsEnabled(TPlatform::kVerboseDebug);
}

}  // namespace

TGlobalStates::TGlobalStates() = default;

TGlobalStates::~TGlobalStates() = default;

void TGlobalStates::SetGlobalState(str name, str value) {
    mStates[name] = value;
    if (GlobalStatesTraceOn())
        WriteDbg("Chapter: GlobalState Name='%s' is set to Value='%s'.", name.c_str(), value.c_str());
    CheckTriggers();
}

void TGlobalStates::SetGlobalStateSilent(str name, str value) {
    mStates[name] = value;
    if (GlobalStatesTraceOn())
        WriteDbg("Chapter: GlobalState Name='%s' is set to Value='%s'silently.", name.c_str(), value.c_str());
}

str TGlobalStates::GetGlobalState(str name, str defaultValue) const {
    auto const found = mStates.find(name);
    return found == mStates.end() ? defaultValue : found->second;
}

void TGlobalStates::FlushGlobalState(str name, bool check) {
    mStates.erase(name);
    if (check) CheckTriggers();
}

void TGlobalStates::FlushGlobalStates() {
    mStates.clear();
}

void TGlobalStates::AddTrigger(TTrigger* trigger) {
    if (!trigger) return;
    trigger->SetOwner(this);
    mTriggers.emplace_back(trigger);
    mWatchersValid = false;
}

void TGlobalStates::TurnOffTrigger(str name) {
    for (auto const& trigger : mTriggers) {
        if (trigger->GetName() == name) {
            trigger->SetActive(false);
            return;
        }
    }
}

void TGlobalStates::Update(float) {
    for (auto const& trigger : mTriggers) trigger->Execute();
}

void TGlobalStates::RebuildWatchers() {
    mWatchers.clear();
    for (auto const& trigger : mTriggers)
        for (auto const& condition : trigger->GetConditions())
            mWatchers[condition.first].push_back(trigger.get());
    mWatchersValid = true;
}

void TGlobalStates::CheckTriggers() {
    if (!mWatchersValid) RebuildWatchers();
    for (auto const& trigger : mTriggers) trigger->FlushFlags();
    // Both maps are in name order: walking them side by side visits, for each state in turn,
    // exactly the triggers that have a condition on it, in list order. A trigger without such
    // a condition would answer false and change nothing.
    auto watchers = mWatchers.begin();
    for (auto const& state : mStates) {
        while (watchers != mWatchers.end() && watchers->first < state.first) ++watchers;
        if (watchers == mWatchers.end()) break;
        if (state.first < watchers->first) continue;
        for (TTrigger* trigger : watchers->second)
            if (trigger->Check(state.first, state.second)) trigger->CheckFlags();
    }
}

void TGlobalStates::DebugWrite_GlobalStates_all() const {
    if (!GlobalStatesTraceOn()) return;
    for (auto const& state : mStates) WriteDbg("%s = %s", state.first.c_str(), state.second.c_str());
}
