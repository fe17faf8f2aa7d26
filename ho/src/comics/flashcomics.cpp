#include "comics/flashcomics.h"

#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/gamemanager.h"

TFlashComics::TFlashComics() {
    SetName("flash");
    SetWindowPos(0, 0);
    SetWindowSize(1024, 768);
}

TFlashComics::~TFlashComics() = default;

void TFlashComics::Start() {
    Finish();
}

void TFlashComics::Finish() {
    if (mFinished) return;
    mFinished = true;
    if (TModalWindow* modal = FindParentModal()) {
        if (TWindowManager* windows = TWindowManager::GetInstance()) windows->PopModal(modal->GetIdText());
    }
    // At quit nothing further is played.
    TGameManager* manager = TGameManager::PeekInstance();
    if (manager && !manager->mQuitting) manager->NotifyElementFinished(false);
}
