#include "tasks/keypressedtask.h"

#include "core/window/windowmanager.h"

TKeypressedTask::TKeypressedTask() {
    // The listener is served only where its rectangle holds the point: the whole screen.
    SetWindowSize(1024, 768);
    if (TWindowManager* windows = TWindowManager::GetInstance()) windows->AddMouseListener(this);
}

TKeypressedTask::~TKeypressedTask() {
    if (TWindowManager* windows = TWindowManager::GetInstance()) windows->RemoveMouseListener(this);
    NotifyPapa();
}

bool TKeypressedTask::Animate() {
    if (!mStarted) {
        mStarted = true;
        return true;
    }
    return !mPressed;
}

bool TKeypressedTask::OnMouseDown(TPoint const&) {
    mPressed = true;
    return false;
}
