#include "scene/chapter.h"

#include "game/telement.h"
#include "save/savesystem.h"
#include "scene/globalstates.h"
#include "scene/trigger.h"

chapter::chapter(TWindow* modal) : mModal(modal), mGlobalStates(std::make_unique<TGlobalStates>()) {}

chapter::~chapter() {
    if (mGlobalStates) mGlobalStates->FlushGlobalStates();
    mGlobalStates.reset();
    mSaveSystem.reset();
}

void chapter::Init2(tElement* element) {
    if (element) mElementName = element->mName;
}

void chapter::Init(tElement* element) {
    if (element) {
        mElementName = element->mName;
        mLocation = element->mStartLevel;
    }
    mSaveSystem = std::make_unique<TSaveSystem>(this);
    mSaveSystem->RegisterScripts();
    mSaveSystem->Load();
}

void chapter::Save() {
    if (mSaveSystem) mSaveSystem->SaveAll();
}

void chapter::CleanSave() {
    if (mSaveSystem) mSaveSystem->FlushAll();
}

void chapter::Update(float dt) {
    mPlayedTime += dt;
    // The very first tick after the chapter is built leaves the room alone; the pending
    // triggers run on every tick.
    if (!mFirstUpdateDone) mFirstUpdateDone = true;
    if (mGlobalStates) mGlobalStates->Update(dt);
}

void chapter::Drawchapter() {}

bool chapter::OnMouseMove(TPoint) {
    return false;
}

bool chapter::OnMouseDown(TPoint) {
    return false;
}

bool chapter::OnMouseUp(TPoint) {
    return false;
}

void chapter::SetGlobalState(str name, str value) {
    if (mGlobalStates) mGlobalStates->SetGlobalState(name, value);
}

void chapter::SetGlobalStateSilent(str name, str value) {
    if (mGlobalStates) mGlobalStates->SetGlobalStateSilent(name, value);
}

str chapter::GetGlobalState(str name, str defaultValue) {
    return mGlobalStates ? mGlobalStates->GetGlobalState(name, defaultValue) : defaultValue;
}

void chapter::FlushGlobalState(str name) {
    if (mGlobalStates) mGlobalStates->FlushGlobalState(name, true);
}

void chapter::FlushGlobalStates() {
    if (mGlobalStates) mGlobalStates->FlushGlobalStates();
}

void chapter::AddTrigger(TTrigger* trigger) {
    if (mGlobalStates)
        mGlobalStates->AddTrigger(trigger);
    else
        delete trigger;
}

void chapter::TurnOffTrigger(str name) {
    if (mGlobalStates) mGlobalStates->TurnOffTrigger(name);
}

void chapter::DebugWrite_GlobalStates_all() {
    if (mGlobalStates) mGlobalStates->DebugWrite_GlobalStates_all();
}
