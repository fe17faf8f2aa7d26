// A watch on the chapter's global states: conditions (a state and the value it must hold),
// combined with AND or OR, and the Lua text run when they hold. The chapter's global states
// evaluate every trigger after each change; one whose conditions hold while it is armed becomes
// pending and fires on the next update tick. A persistent trigger then waits until a condition
// state has been seen with another value before it can fire again; any other switches off.
#pragma once

#include <map>

#include "core/base/str.h"

class TGlobalStates;

class TTrigger {
public:
    TTrigger(str name, str script, bool persistent, bool alter, bool active);

    TTrigger(TTrigger const&) = delete;
    TTrigger& operator=(TTrigger const&) = delete;

    // The state must hold exactly this value; a second condition on a state replaces the first.
    void AddCondition(str state, str value);

    // One step of the evaluation: the condition on this state (if any) is seen to hold, which
    // sets its flag, or to differ, which arms the trigger. True when a condition held; always
    // false for an inactive trigger.
    bool Check(str const& state, str const& value);
    // Whether the flags set so far satisfy the logic ("AND": at least one condition and all of
    // them; any other text: any of them). An armed trigger that is satisfied becomes pending;
    // a pending one answers false.
    bool CheckFlags();
    // Clears every condition's flag before an evaluation.
    void FlushFlags();
    // On the update tick: an active, armed, pending trigger posts the erasing of its condition
    // states (alter), then its script, and disarms (persistent) or switches off.
    void Execute();

    str const& GetName() const { return mName; }
    str const& GetScript() const { return mScript; }
    bool IsPersistent() const { return mPersistent; }
    bool IsAlter() const { return mAlter; }
    bool IsActive() const { return mActive; }
    void SetActive(bool active) { mActive = active; }
    bool IsArmed() const { return mArmed; }
    bool IsPending() const { return mPending; }
    str const& GetLogic() const { return mLogic; }
    // "AND" is the only text that means AND; the room reader passes the conditions' type.
    void SetLogic(str logic) { mLogic = logic; }
    std::map<str, str> const& GetConditions() const { return mConditions; }
    TGlobalStates* GetOwner() const { return mOwner; }
    void SetOwner(TGlobalStates* owner);
    // The room file the trigger was read from, named when its script fails.
    void SetFile(str file) { mFile = file; }

private:
    str mName;
    bool mPersistent;
    bool mAlter;
    bool mActive;
    bool mArmed = true;
    bool mPending = false;
    std::map<str, str> mConditions;
    std::map<str, bool> mFlags;
    str mScript;
    str mLogic;
    str mFile;
    TGlobalStates* mOwner = nullptr;
};
