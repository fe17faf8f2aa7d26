/*
 * Keeps a ring of two fences, one slot for each of the last two presents, so that a present waits
 * for the frame that last used its slot.
 */
#include "gl/glframefences.h"

#include <cstdlib>
#include <cstring>

TGLFrameFences::~TGLFrameFences() {
    Forget();
}

bool TGLFrameFences::Supported() {
    if (mSupported < 0) {
        char const* version = reinterpret_cast<char const*>(glGetString(GL_VERSION));
        if (!version) return false;  // no context: ask again later
        // The numbers are read up to the first other character: "3.2.1" gives major 3 and minor 2,
        // enough for core fences, while "2.1" needs the extension.
        int const major = std::atoi(version);
        char const* dot = std::strchr(version, '.');
        int const minor = dot ? std::atoi(dot + 1) : 0;
        char const* extensions = reinterpret_cast<char const*>(glGetString(GL_EXTENSIONS));
        bool const core = major > 3 || (major == 3 && minor >= 2);
        mSupported = core || (extensions && std::strstr(extensions, "GL_ARB_sync")) ? 1 : 0;
    }
    return mSupported == 1;
}

void TGLFrameFences::AfterPresent() {
    if (!Supported()) return;
    GLsync& slot = mFence[mNext];
    if (slot) {
        // A nanosecond timeout in steps of a second; a lost context fails the wait at once.
        GLenum result = GL_TIMEOUT_EXPIRED;
        // The flush bit gets the fence itself submitted, without which the wait might never end.
        // After ten expired steps the loop gives up and goes on.
        for (int i = 0; i < 10 && result == GL_TIMEOUT_EXPIRED; ++i)
            result = glClientWaitSync(slot, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
        glDeleteSync(slot);
    }
    slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    mNext = (mNext + 1) % kFramesInFlight;
}

void TGLFrameFences::Forget() {
    for (GLsync& fence : mFence) {
        if (fence && glIsSync(fence)) glDeleteSync(fence);
        fence = nullptr;
    }
    mNext = 0;
    mSupported = -1;
}
