/*
 * Keeps one lazily made object with raw pointers to the chapter's main objects. AddKnowledge
 * overwrites the seven entries together, and FlushKnowledge reuses it with nulls.
 */
#include "base/wiseguy.h"

TWiseGuy* TWiseGuy::mInstance = nullptr;

TWiseGuy* TWiseGuy::GetInstance() {
    if (!mInstance) mInstance = new TWiseGuy();
    return mInstance;
}

void TWiseGuy::Shutdown() {
    delete mInstance;
    // Nulling the pointer lets a later GetInstance make a new registry.
    mInstance = nullptr;
}

void TWiseGuy::AddKnowledge(chapter* chapterNow, gamescreen* screen, TGui* gui, TTaskManager* tasks,
                            TFX_Screen* sceneEffects, TFX_Screen* guiEffects, TBlockSystem* blocks) {
    mChapter = chapterNow;
    mGameScreen = screen;
    mGui = gui;
    mTaskManager = tasks;
    mSceneEffects = sceneEffects;
    mGuiEffects = guiEffects;
    mBlockSystem = blocks;
}

void TWiseGuy::FlushKnowledge() {
    AddKnowledge(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}
