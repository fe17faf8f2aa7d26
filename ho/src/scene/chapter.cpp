#include "scene/chapter.h"

#include "game/telement.h"
#include "save/savesystem.h"

chapter::chapter(TWindow* modal) : mModal(modal) {}

chapter::~chapter() = default;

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
