/*
 * Keeps a named current state and forwards mouse and item events to it; the answer is false when
 * no state has that name or its handler posts nothing. States are looked up by name at each use,
 * so a name may be set before its state is added. The entered flag, shared by Init, Update and the
 * setters, keeps the enter script from being posted every tick.
 */
#include "scene/scriptedobject.h"

#include "cursor/overlaycursor.h"
#include "scene/scriptedobjectstate.h"

TScriptedObject::TScriptedObject(str name) : TObject(name, "scripted") {}

TScriptedObject::~TScriptedObject() = default;

bool TScriptedObject::OnMouseClick() {
    // A click on a scripted object is never a miss, whatever its script does.
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor) cursor->mMissCount = 0;
    TScriptedObjectState* state = GetCurState();
    return state && state->OnMouseClick();
}

bool TScriptedObject::OnUseObject(str item) {
    TScriptedObjectState* state = GetCurState();
    return state && state->OnUseObject(item);
}

bool TScriptedObject::OnMouseOver() {
    TScriptedObjectState* state = GetCurState();
    return state && state->OnMouseOver();
}

void TScriptedObject::Init() {
    if (!mEntered) StateEnter();
}

void TScriptedObject::Update(float) {
    if (!mEntered) StateEnter();
}

void TScriptedObject::SetFirstState(str name) {
    mCurrentState = name;
    mEntered = false;
}

TScriptedObjectState* TScriptedObject::GetCurState() const {
    for (auto const& state : mStates)
        if (state->GetName() == mCurrentState) return state.get();
    return nullptr;
}

bool TScriptedObject::StateEnter() {
    // Set before the look-up, so a missing state or an empty script is not tried again by every
    // Update.
    mEntered = true;
    TScriptedObjectState* state = GetCurState();
    return state && state->StateEnter();
}

void TScriptedObject::SetState(str name, bool enter) {
    if (name == mCurrentState) return;
    mCurrentState = name;
    // Set even without enter; otherwise the next Update would post the enter script anyway.
    mEntered = true;
    if (enter) StateEnter();
}

void TScriptedObject::AddState(TScriptedObjectState* state) {
    if (!state) return;
    state->SetOwner(mName);
    mStates.emplace_back(state);
}
