#include "game/gamemanager.h"

#include "core/base/debug.h"
#include "game/gameelementinterface.h"
#include "game/mapxmlreader.h"

char const* const TGameManager::kGameMapFile = "gamemap.xml";

TGameManager* TGameManager::mInstance = nullptr;

TGameManager* TGameManager::GetInstance() {
    if (!mInstance) mInstance = new TGameManager();
    return mInstance;
}

void TGameManager::Shutdown() {
    delete mInstance;
    mInstance = nullptr;
}

TGameManager::TGameManager() = default;

TGameManager::~TGameManager() {
    FlushAll();
}

void TGameManager::LoadXml(str file) {
    TMapXmlreader reader;
    if (!reader.ParseXml(file, &mElements, &mQueue))
        WriteDbg("Game map: \"%s\" is missing; the game has nothing to play", file.c_str());
}

void TGameManager::FlushAll() {
    // The queue and the current element point into the elements.
    mQueue.clear();
    mCurrentElement = nullptr;
    mElements.clear();
}

void TGameManager::NotifyLoadFinished() {
    if (!mLoading) return;
    mLoading = false;
    if (mCurrentElementWindow) mCurrentElementWindow->Start();
}
