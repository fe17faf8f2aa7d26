// A room object run by Lua: it has named states, each with scripts for entering it, a click,
// hovering and using an item on it, and a current state. The first state is entered (its
// enter script posted) by the next Init or Update; later changes come from scripts, with or
// without the enter script. Setting the state it is in does nothing.
#pragma once

#include <memory>
#include <vector>

#include "scene/object.h"

class TScriptedObjectState;

class TScriptedObject : public TObject {
public:
    explicit TScriptedObject(str name);
    ~TScriptedObject() override;

    // A click forgives the player's misses, then runs the current state's click script.
    bool OnMouseClick() override;
    bool OnUseObject(str item) override;
    bool OnMouseOver() override;
    // Both enter the current state when it has not been entered yet.
    void Init() override;
    void Update(float seconds) override;

    // The state to enter at the next Init or Update.
    void SetFirstState(str name);
    // The first state of the current state's name; null when none has it.
    TScriptedObjectState* GetCurState() const;
    // Marks the current state entered and posts its enter script; false without a script.
    bool StateEnter();
    // Switches to the state; with enter, its enter script is posted now, otherwise never for
    // this change. Nothing at all for the current state's name.
    void SetState(str name, bool enter);
    // Takes the state over, after the others; its scripts run under this object's name.
    void AddState(TScriptedObjectState* state);

    str const& GetCurStateName() const { return mCurrentState; }
    bool IsEntered() const { return mEntered; }
    size_t GetStateCount() const { return mStates.size(); }

private:
    std::vector<std::unique_ptr<TScriptedObjectState>> mStates;
    str mCurrentState;
    bool mEntered = false;
};
