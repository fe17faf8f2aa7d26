// The window that runs and draws the chapter: every 13 ms it invalidates the screen and
// advances the chapter by the time since its last tick, and it passes mouse events to the
// chapter. A press the chapter does not take counts as a miss of the cursor overlay. While
// inactive (a puzzle or the wide effect covers it) it takes no mouse events.
#pragma once

#include <cstdint>

#include "base/gametime.h"
#include "core/window/window.h"

class chapter;

class gamescreen : public TWindow {
public:
    // The period of its animation, in milliseconds.
    static constexpr int kStepMs = kGameTickMs;

    gamescreen();
    ~gamescreen() override;

    // Each starts the animation and takes the clock's time as the last tick.
    void Init(TWindowStyle& style) override;
    void CInit();

    // The chapter it runs (not owned); null stops running and drawing it.
    void SetChapter(chapter* running) { mChapter = running; }
    chapter* GetChapter() const { return mChapter; }
    void SetActive(bool active) { mActive = active; }
    bool IsActive() const { return mActive; }

    bool OnTaskAnimate() override;
    void Draw() override;
    void PostDraw() override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;

private:
    void StartTicking();
    uint32_t Now();

    chapter* mChapter = nullptr;
    uint32_t mLastTick = 0;
    bool mActive = true;
};
