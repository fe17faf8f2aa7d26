#include "comics/comics.h"

#include "game/gamemanager.h"

VELMORA_WINDOW_FACTORY(TComics)

TComics::TComics() = default;

TComics::~TComics() {
    // At quit nothing further is played.
    TGameManager* manager = TGameManager::PeekInstance();
    if (manager && !manager->mQuitting) manager->NotifyElementFinished(false);
}
