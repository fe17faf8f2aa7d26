#include "save/savesystem.h"

TSaveSystem::TCallCount TSaveSystem::sAllCalls;

void TSaveSystem::RegisterScripts() {
    ++mCalls.registerScripts;
    ++sAllCalls.registerScripts;
}

void TSaveSystem::Load() {
    ++mCalls.load;
    ++sAllCalls.load;
}

void TSaveSystem::SaveAll() {
    ++mCalls.saveAll;
    ++sAllCalls.saveAll;
}

void TSaveSystem::FlushAll() {
    ++mCalls.flushAll;
    ++sAllCalls.flushAll;
}

void TSaveSystem::CorrectSceneBeforeSendingToGui(TScene*) {
    ++mCalls.correctScene;
    ++sAllCalls.correctScene;
}
