#include "frontend/splashwindow.h"

#include "core/base/debug.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"

void SplashWindow(TLuaTable*) {
    WriteDbg("SplashWindow: the splash sequence is not part of this build; the script goes on");
}

TSplashWindow::TSplashWindow() {
    SetWindowSize(1024, 768);
}

void TSplashWindow::Exit() {
    TWindowManager* windows = TWindowManager::GetInstance();
    if (!windows) return;
    if (TModalWindow* level = FindParentModal()) windows->PopModal(level->GetIdText());
    if (TWindowScript* script = windows->GetScript()) script->Resume();
}
