// What the front-end dialogs share in how they move: the title area a press captures the
// mouse in, and a value moved towards its target without passing it, as their fades do.
#pragma once

#include <cstdint>

#include "core/math/point.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/widgets/image.h"
#include "frontend/dialogglobals.h"
#include "ui/windowfader.h"

class TWindow;

namespace dialogmotion {

// The title area of a dialog body, in its own coordinates: (18, 12) to (321, 48), the right
// and bottom edges excluded.
inline bool InTitleArea(TPoint const& point) {
    return point.x >= 18 && point.x < 321 && point.y >= 12 && point.y < 48;
}

// The dialog window's animation clock in milliseconds (the platform's timer while it has none).
uint32_t AnimationTime(TWindow* dialog);
// The seconds from lastTime to now on that clock; lastTime moves on to now. The clock is
// unsigned: a wrapped clock still gives the step.
float TickSeconds(TWindow* dialog, uint32_t& lastTime);

// A press in the title area captures the mouse: the dialog listens to it until ReleaseTitle.
// False for a press elsewhere.
bool CaptureTitle(TWindow* dialog, TPoint const& point, bool& captured);
// Ends the capture; false when there was none.
bool ReleaseTitle(TWindow* dialog, bool& captured);

// value moved by step towards target, stopping there.
inline float MoveTowards(float value, float target, float step) {
    if (value < target) return value + step >= target ? target : value + step;
    if (value > target) return value - step <= target ? target : value - step;
    return value;
}

// The fade of a body that keeps its alpha in mAlpha (quit, options): the alpha reaches the
// background, the texts and pictures below the body and its parent picture.
template <class Body>
void SetBodyAlpha(Body& body, float alpha) {
    body.mAlpha = alpha;
    body.mBackground->mDrawSpec.mAlpha = alpha;
    TWindowFader fader;
    fader.mAlpha = alpha;
    body.ForEachChild(&fader, false);
    if (body.mParentImage) body.mParentImage->SetAlpha(alpha);
}

// Fading to the target from the next tick.
template <class Body>
void FadeTo(Body& body, float target) {
    body.mFading = true;
    body.mTargetAlpha = target;
}

// Fading out to close; nothing once the close went out.
template <class Body>
void FadeToClose(Body& body) {
    if (body.mCloseSent) return;
    FadeTo(body, 0.0f);
    body.mCloseWhenFaded = true;
}

// One tick: the alpha moves towards mTargetAlpha; on the first tick that finds it there the fade
// ends and, when the body is to close, "CloseWindow()" goes out once.
template <class Body>
void FadeStep(Body& body, float step) {
    if (!body.mFading) return;
    if (body.mAlpha != body.mTargetAlpha) {
        body.SetAlpha(MoveTowards(body.mAlpha, body.mTargetAlpha, step));
        return;
    }
    body.mFading = false;
    if (body.mCloseWhenFaded && !body.mCloseSent) {
        body.mCloseSent = true;
        TDialogGlobals::Run("CloseWindow()");
    }
    body.SetAlpha(body.mAlpha);
}

// For a cover fade that ends on the tick it reaches its target (help, credits): at the target
// the fade ends, and a close asked for is taken back and answered true: the body closes now.
inline bool CoverFadeEnds(float alpha, float target, bool& fading, bool& closeWhenFaded) {
    if (alpha != target) return false;
    fading = false;
    bool const close = closeWhenFaded;
    closeWhenFaded = false;
    return close;
}

}  // namespace dialogmotion
