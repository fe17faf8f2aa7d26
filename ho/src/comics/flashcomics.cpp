#include "comics/flashcomics.h"

#include "base/gamehostinterface.h"
#include "base/telement.h"
#include "comics/flashmoviehost.h"
#include "comics/moviehostinterface.h"
#include "core/base/debug.h"
#include "core/platform/event.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "frontend/playerprogress.h"

TFlashComics::TFlashComics() {
    SetName("flash");
    SetWindowPos(0, 0);
    SetWindowSize(1024, 768);
}

TFlashComics::~TFlashComics() {
    if (mHost) mHost->Stop();
}

TFlashComics::THostMaker& TFlashComics::HostMaker() {
    static THostMaker maker;
    return maker;
}

void TFlashComics::SetHostMaker(THostMaker maker) {
    HostMaker() = std::move(maker);
}

void TFlashComics::SendChapterData(tElement* element) {
    mElementName = element ? element->mName : str();
}

void TFlashComics::CInit() {
    mHost.reset();
    if (HostMaker()) {
        mHost = HostMaker()(mFile);
    } else {
        mHost = std::make_unique<TFlashMovieHost>(mFile.c_str());
    }
}

void TFlashComics::Start() {
    StartWindowAnimation(kPollMs, true, true, false);
    // With its texts translated: a movie's text fields show the game's own "FLASH_" strings.
    if (mHost && mHost->Start(false, true, true)) {
        mPlaying = true;
        return;
    }
    WriteDbg("Flash element \"%s\": the movie \"%s\" cannot be played; going on", mElementName.c_str(),
             mFile.c_str());
    Finish();
}

bool TFlashComics::OnTaskAnimate() {
    if (mPlaying && !mHost->IsPlaying()) {
        mHost->Stop();
        mPlaying = false;
        Finish();
    }
    return true;
}

bool TFlashComics::OnMouseDown(TPoint const&) {
    if (mPlaying) mPressedWhilePlaying = true;
    return true;
}

bool TFlashComics::OnMouseUp(TPoint const&) {
    // The release of a press from before the movie (the click that started it) skips nothing.
    if (mPressedWhilePlaying) Finish();
    return true;
}

bool TFlashComics::OnKeyDown(char key, unsigned) {
    if (key != TEvent::kEscape && key != TEvent::kEnter && key != ' ') return false;
    Finish();
    return true;
}

void TFlashComics::Finish() {
    if (mFinished) return;
    mFinished = true;
    if (!mElementName.empty()) TPlayerProgress::SetSavedLevel(mElementName);
    // The engine draws again at once, not only when the window goes.
    if (mPlaying && mHost) mHost->Stop();
    mPlaying = false;

    TWindowManager* windows = TWindowManager::GetInstance();
    TModalWindow* modal = FindParentModal();
    if (TWindow* parent = GetParent()) parent->OrphanChild(this);
    if (windows) {
        windows->SafeDestroyWindow(this);
        if (modal) windows->PopModal(modal->GetIdText());
    }
    // At quit nothing further is played.
    TGameHostInterface* host = TGameHostInterface::Find();
    if (host && !host->IsQuitting()) host->NotifyElementFinished(true);
}
