#include "comics/animationengine.h"

#include <algorithm>

#include "commander/supercommander.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/gamemanager.h"
#include "game/telement.h"
#include "gamewindow/supercommanderscript.h"

TAnimationEngine::TAnimationEngine() {
    SetName("comics");
    SetWindowPos(0, 0);
    SetWindowSize(1024, 768);
}

TAnimationEngine::~TAnimationEngine() = default;

void TAnimationEngine::Start() {
    Finish();
}

bool TAnimationEngine::OnMessage(TMessage* message) {
    if (SuperCommanderScript* script = TMessage::GetCast<SuperCommanderScript>(message))
        return SuperCommander::GetInstance()->OnMessage(script);
    return false;
}

void TAnimationEngine::Finish() {
    if (mFinished) return;
    mFinished = true;
    if (TModalWindow* modal = FindParentModal()) {
        if (TWindowManager* windows = TWindowManager::GetInstance()) windows->PopModal(modal->GetIdText());
    }
    TGameManager* manager = TGameManager::GetInstance();
    manager->NotifyInGameComicsFinish(mElement ? mElement->mName : str());
    manager->NotifyElementFinished(false);
}

void TAnimationEngine::AddListener(TComics_dialog* dialog) {
    if (dialog) mListeners.push_back(dialog);
}

void TAnimationEngine::RemoveListener(TComics_dialog* dialog) {
    auto const found = std::find(mListeners.begin(), mListeners.end(), dialog);
    if (found != mListeners.end()) mListeners.erase(found);
}
