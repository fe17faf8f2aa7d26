#include "core/window/windowanim.h"

#include "core/window/window.h"

TWindowAnim::~TWindowAnim() {
    if (mWindow) mWindow->ForgetWindowAnim();
}

bool TWindowAnim::Animate() {
    if (!mWindow) return false;
    TWindow* window = mWindow;
    std::weak_ptr<char> life = window->GetLifeToken();
    bool keep = window->OnTaskAnimate();
    // The handler may have destroyed the window or stopped its animation.
    if (life.expired()) mWindow = nullptr;
    return keep && mWindow != nullptr;
}
