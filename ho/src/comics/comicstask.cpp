#include "comics/comicstask.h"

#include "comics/animationengine.h"
#include "core/base/debug.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"

TComicsTask::TComicsTask(str name) : mComicsName(name) {}

TComicsTask::~TComicsTask() {
    // Flushed before the cut-scene ended: the player must not tell a deleted task.
    if (mPlayer) mPlayer->SetComicsTask(nullptr);
    mPlayer = nullptr;
    NotifyPapa();
}

bool TComicsTask::Animate() {
    if (!mStarted) {
        mStarted = true;
        StartComics();
    }
    return mRunning;
}

void TComicsTask::StartComics() {
    TWindowManager* windows = TWindowManager::GetInstance();
    if (!windows) {
        WriteDbg("Comics: no window manager to show \"%s\"", mComicsName.c_str());
        mRunning = false;
        return;
    }
    auto* modal = new TModalWindow;
    modal->SetName(mComicsName + str("_from_gamewindow"));
    auto* player = new TAnimationEngine;
    modal->AdoptChild(player, false);
    windows->PushModal(modal);
    player->SendString(mComicsName);
    player->SetInGame(true);
    // Linked before it starts: a cut-scene that ends inside Start tells this task at once.
    mPlayer = player;
    player->SetComicsTask(this);
    player->CInit();
    player->Start();
    if (!mPlayer) return;
    if (TModalWindow* top = windows->GetTopModalWindow()) top->SetDefaultFocus(player);
}

void TComicsTask::NotifyComicsFinish() {
    mRunning = false;
    mPlayer = nullptr;
}
