#include "ambience/ambientsystem.h"

TAmbientSystem* TAmbientSystem::mInstance = nullptr;

TAmbientSystem* TAmbientSystem::GetInstance() {
    if (!mInstance) mInstance = new TAmbientSystem();
    return mInstance;
}

void TAmbientSystem::Shutdown() {
    delete mInstance;
    mInstance = nullptr;
}

std::list<str>* TAmbientSystem::LoadAmbient(str, str) {
    return nullptr;
}

void TAmbientSystem::SetGameWindow(TModalWindow*) {}

void TAmbientSystem::DeleteRef() {}

void TAmbientSystem::PauseAllAmbient(bool) {}

void TAmbientSystem::InitAmbient(str) {}

void TAmbientSystem::PlayAmbient(str) {}
