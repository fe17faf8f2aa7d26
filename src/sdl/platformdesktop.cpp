// TPlatformData: window title, bringing the window forward, clipboard and web addresses.
#include <SDL2/SDL.h>

#include "sdl/browserlauncher.h"
#include "sdl/platformdata.h"
#include "sdl/sdldisplay.h"

void TPlatformData::SetWindowTitle(char const* title) {
    // Kept even before a display exists: SetDisplay passes it to Create when the window opens. A
    // null title becomes empty.
    mWindowTitle = title ? title : "";
    if (mDisplay) mDisplay->SetTitle(mWindowTitle.c_str());
}

void TPlatformData::SetForeground() {
    if (mDisplay) mDisplay->Raise();
}

bool TPlatformData::OpenBrowser(char const* url) {
    return TBrowserLauncher::Open(url);
}

bool TPlatformData::StringToClipboard(str const& text) {
    if (!mDisplay || !mDisplay->IsOpen()) return false;
    // SDL reports success as 0, so the result is turned into true here.
    return SDL_SetClipboardText(text.c_str()) == 0;
}

str TPlatformData::StringFromClipboard() const {
    if (!mDisplay || !mDisplay->IsOpen() || !SDL_HasClipboardText()) return str();
    char* text = SDL_GetClipboardText();
    str result(text ? text : "");
    // SDL allocates this text for the caller, who must release it with SDL_free.
    SDL_free(text);
    return result;
}
