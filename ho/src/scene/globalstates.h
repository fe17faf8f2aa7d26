// A chapter's progress: string-valued global states by name, and the triggers that watch
// them. Setting or erasing a state (except silently) evaluates every trigger; those whose
// conditions hold become pending and fire on the next Update. States are kept and walked in
// ascending name order; triggers in the order they were added. Owns its triggers.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/base/str.h"

class TTrigger;

class TGlobalStates {
public:
    TGlobalStates();
    ~TGlobalStates();

    TGlobalStates(TGlobalStates const&) = delete;
    TGlobalStates& operator=(TGlobalStates const&) = delete;

    // Sets the state (made when absent), then evaluates the triggers.
    void SetGlobalState(str name, str value);
    // Sets the state without evaluating; the next evaluation counts it.
    void SetGlobalStateSilent(str name, str value);
    // The value, or the default when the state is absent; a state set to "" is present.
    str GetGlobalState(str name, str defaultValue) const;
    // Erases the state if present; with check, evaluates the triggers (even when nothing went).
    void FlushGlobalState(str name, bool check);
    // Erases every state without evaluating.
    void FlushGlobalStates();

    // Takes the trigger over and adds it after the others; null is ignored.
    void AddTrigger(TTrigger* trigger);
    // The first trigger of that name never fires again.
    void TurnOffTrigger(str name);
    // Fires the pending triggers, in order; the time is not used.
    void Update(float seconds);
    // The evaluation: every flag cleared, then every state in name order against every
    // trigger in order, each hit followed by that trigger's CheckFlags.
    void CheckTriggers();
    // One log line per state, "name = value", in name order, while "verbosedebug" is on.
    void DebugWrite_GlobalStates_all() const;

    std::map<str, str> const& GetStates() const { return mStates; }
    size_t GetTriggerCount() const { return mTriggers.size(); }
    TTrigger* GetTrigger(size_t index) const {
        return index < mTriggers.size() ? mTriggers[index].get() : nullptr;
    }

    // A trigger of this store gained a condition.
    void ConditionsChanged() { mWatchersValid = false; }

private:
    void RebuildWatchers();

    std::map<str, str> mStates;
    std::vector<std::unique_ptr<TTrigger>> mTriggers;
    // For each state name some condition names, the triggers with such a condition, in list
    // order: only they can see that state, so the evaluation visits them alone.
    std::map<str, std::vector<TTrigger*>> mWatchers;
    bool mWatchersValid = true;
};
