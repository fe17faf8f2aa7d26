// The half-second zoom a puzzle window opens and closes with. The root sprite the puzzle draws
// everything under grows from a point to its full size at its place, and later shrinks back to
// that point, while the black backdrop the puzzle sits on darkens to 0.7 and clears again.
//
// Not a window: the owning puzzle calls StepIn and StepOut from its tick (each moves the scale
// and, at the step's end, sets root and backdrop to the final values) and Place from its Draw
// (root and backdrop for the scale between). A new zoom is pending: it starts to open at the
// first StepIn. Once closed, it waits for the puzzle to close its window.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/math/vec2.h"

class TImage;
class TSprite;

class TPuzzleZoom {
public:
    // Scale units per second: half a second each way.
    static constexpr float kSpeed = 2.0f;
    static constexpr float kBackdropAlpha = 0.7f;

    // The root stands at place at full size; anchor, measured from place, is the point it grows
    // from and shrinks to.
    TPuzzleZoom(boost::shared_ptr<TSprite> root, TVec2 place, TVec2 anchor);

    // The puzzle's parent when it is an image window (else null): the backdrop that fades.
    void SetBackdrop(TImage* backdrop) { mBackdrop = backdrop; }
    // The root's alpha follows the scale too (0 shrunk away, 1 at full size).
    void SetFadesRoot(bool fades) { mFadesRoot = fades; }

    // Pending: starts opening. Opening: the scale grows by the tick; at 1 the root stands at its
    // place and the backdrop at 0.7, and the zoom is open. True when the tick was spent opening.
    bool StepIn(float seconds);
    // Closing: the scale shrinks by the tick; at 0 the root is shrunk away at its place, the
    // backdrop clear, and the zoom closed. True when the tick was spent closing.
    bool StepOut(float seconds);
    // While opening or closing, root and backdrop for the scale reached.
    void Place();

    // Closing from whatever step it is in.
    void StartClosing();
    // Open without further steps: the scale stays where it got to.
    void Halt();
    // Closed at once, without the shrinking steps; root and backdrop are left to the puzzle.
    void Finish();

    bool IsPending() const { return mStep == kPending; }
    bool IsOpening() const { return mStep == kOpening; }
    bool IsOpen() const { return mStep == kOpen; }
    bool IsClosing() const { return mStep == kClosing; }
    bool IsClosed() const { return mStep == kClosed; }
    float GetScale() const { return mScale; }

private:
    enum TStep { kPending, kOpening, kOpen, kClosing, kClosed };

    void PlaceRoot(float scale, TVec2 at);

    boost::shared_ptr<TSprite> mRoot;
    TVec2 mPlace;
    TVec2 mAnchor;
    TImage* mBackdrop = nullptr;
    bool mFadesRoot = false;
    TStep mStep = kPending;
    float mScale = 0.0f;
};
