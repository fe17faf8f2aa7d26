#include "scene/trigger.h"

#include "base/gamewindowmessage.h"
#include "base/supercommanderscript.h"
#include "scene/globalstates.h"

TTrigger::TTrigger(str name, str script, bool persistent, bool alter, bool active)
    : mName(name), mPersistent(persistent), mAlter(alter), mActive(active), mScript(script), mLogic("AND") {}

void TTrigger::AddCondition(str state, str value) {
    mConditions[state] = value;
    mFlags[state] = false;
    // The owner's look-up of triggers by condition state is out of date.
    if (mOwner) mOwner->ConditionsChanged();
}

void TTrigger::SetOwner(TGlobalStates* owner) {
    mOwner = owner;
}

bool TTrigger::Check(str const& state, str const& value) {
    if (!mActive) return false;
    auto const condition = mConditions.find(state);
    if (condition == mConditions.end()) return false;
    if (condition->second == value) {
        mFlags[state] = true;
        return true;
    }
    // Seen with another value: the trigger may fire again once its conditions hold.
    mArmed = true;
    return false;
}

bool TTrigger::CheckFlags() {
    if (mPending) return false;
    bool satisfied = false;
    if (mLogic == "AND") {
        satisfied = !mFlags.empty();
        for (auto const& flag : mFlags) satisfied = satisfied && flag.second;
    } else {
        for (auto const& flag : mFlags) satisfied = satisfied || flag.second;
    }
    if (satisfied && mArmed) mPending = true;
    return satisfied;
}

void TTrigger::FlushFlags() {
    for (auto& flag : mFlags) flag.second = false;
}

void TTrigger::Execute() {
    if (!mActive || !mPending || !mArmed) return;
    if (mAlter) {
        // Erased through the game window, which evaluates the triggers again; delivered before
        // the script, since both go through the one queue.
        for (auto const& condition : mConditions)
            GameWindowMessage::Send("Action", "Chapter", "FlushGlobalState", condition.first, str(), str());
    }
    str source = str("trigger \"") + mName + "\"";
    if (!mFile.empty()) source += str(" in ") + mFile;
    SuperCommanderScript::Send(mScript, str(), source);
    mArmed = false;
    mPending = false;
    if (!mPersistent) mActive = false;
}
