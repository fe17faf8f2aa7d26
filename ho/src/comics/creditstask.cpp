#include "comics/creditstask.h"

#include "core/base/debug.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "frontend/credits.h"

TCreditsTask::TCreditsTask() = default;

TCreditsTask::~TCreditsTask() {
    // Flushed before the window went: the window must not tell a deleted task.
    if (mCredits) mCredits->SetFinishNotice(nullptr);
    mCredits = nullptr;
    NotifyPapa();
}

bool TCreditsTask::Animate() {
    if (!mStarted) {
        mStarted = true;
        Start();
    }
    return mRunning;
}

void TCreditsTask::Start() {
    TWindowManager* windows = TWindowManager::GetInstance();
    TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
    if (!top) {
        WriteDbg("ShowCredits: no modal window to show the credits in");
        mRunning = false;
        return;
    }
    auto* credits = new TCredits(true);
    top->AdoptChild(credits, false);
    credits->CInit();
    mCredits = credits;
    credits->SetFinishNotice([this] { NotifyFinish(); });
}

void TCreditsTask::NotifyFinish() {
    mRunning = false;
    mCredits = nullptr;
}
