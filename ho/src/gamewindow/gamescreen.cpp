/*
 * Drives a chapter from a repeating window animation: a tick measures the time passed and hands it
 * to the chapter in seconds. Drawing and mouse events go to the same chapter. Init or CInit has to
 * run first to start the ticks.
 */
#include "gamewindow/gamescreen.h"

#include "base/gametime.h"
#include "core/render/begin2d.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "scene/chapter.h"

gamescreen::gamescreen() {
    SetName("Game_Screen");
    SetWindowPos(0, 0);
    SetWindowSize(1024, 768);
}

gamescreen::~gamescreen() = default;

void gamescreen::Init(TWindowStyle&) {
    StartTicking();
}

void gamescreen::CInit() {
    StartTicking();
}

void gamescreen::StartTicking() {
    StartWindowAnimation(kStepMs, true, true, false);
    // Without this the first step would span the clock's whole reading since zero.
    mLastTick = Now();
}

// The time on the animation's clock (the modal's, paused while another modal covers it);
// the platform timer for a screen outside every modal.
uint32_t gamescreen::Now() {
    return WindowTime(this);
}

bool gamescreen::OnTaskAnimate() {
    TWindowManager::InvalidateCurrentScreen();
    uint32_t const now = Now();
    uint32_t const dt = now - mLastTick;  // unsigned: a wrapped timer still gives the step
    // Stored even with no chapter, so one set later does not get the idle time as a single step.
    mLastTick = now;
    if (mChapter) mChapter->Update(static_cast<float>(dt / 1000.0));
    return true;
}

void gamescreen::Draw() {
    TBegin2d block;
    if (mChapter) mChapter->Drawchapter();
}

void gamescreen::PostDraw() {
    TBegin2d block;
}

bool gamescreen::OnMouseMove(TPoint const& point) {
    if (!mActive || !mChapter) return false;
    return mChapter->OnMouseMove(point);
}

bool gamescreen::OnMouseUp(TPoint const& point) {
    if (!mActive || !mChapter) return false;
    return mChapter->OnMouseUp(point);
}

bool gamescreen::OnMouseDown(TPoint const& point) {
    if (!mActive) return false;
    if (mChapter && mChapter->OnMouseDown(point)) return true;
    // Also reached with no chapter set; an inactive screen has returned before and counts nothing.
    OverlayCursor::GetInstance()->CountMiss();
    return false;
}
