#include "sdl/quazelexec.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/window/windowmanager.h"
#include "gl/gldisplayhandler.h"
#include "sdl/platformdata.h"

char const* JoinCommandLine(int argc, char** argv, str& out) {
    out = str();
    for (int i = 1; i < argc; ++i) {
        out += str(argv[i]);
        out += ' ';
    }
    return out.c_str();
}

void ApplyCheatArguments(int argc, char** argv) {
    static char const kCheat[] = "--cheat";
    for (int i = 1; i < argc; ++i) {
        char const* found = std::strstr(argv[i], kCheat);
        if (!found) continue;
        char const* after = found + sizeof kCheat - 1;
        // One separator character follows "--cheat" (as in "--cheat=code").
        char const* code = *after ? after + 1 : after;
        TPlatform::SetConfig("cheatcode", code);
    }
}

int QuazelExec(int argc, char** argv, TGameMain main, bool) {
    try {
        TPlatformData* data = new TPlatformData(argc, argv, false);
        if (data->mContentMissing) {
            // Already logged: without its content the game has nothing to show.
            delete data;
            return 1;
        }
        // Joined before the second stage so that its scan for "-url=" and "--stringtest" sees it.
        JoinCommandLine(argc, argv, data->mCommandLine);
        TPlatform* platform = new TPlatform(data);
        TRenderer::GetInstance();
        data->mHooks.toggleHud = [] {
            TRenderer::GetInstance()->ToggleHUD();
            // The next frame shows the statistics, or the picture without them.
            if (TWindowManager* windows = TWindowManager::GetInstance()) windows->InvalidateScreen();
        };
        data->mMainCallback = main;
        ApplyCheatArguments(argc, argv);
        if (TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance()) handler->RebuildDisplay();
        platform->CreateApplicationWindow();
        platform->InitSound();
        if (data->mMainCallback) data->mMainCallback(platform, data->mCommandLine.c_str());
        int const status = data->mExitCode;
        delete platform;
        return status;
    } catch (...) {
        std::fputs("Unhandled exception\n", stderr);
        return 1;
    }
}
