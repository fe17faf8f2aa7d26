/*
 * Pairs a Begin2d that succeeded with exactly one End2d; a refused one is never closed.
 */
#include "core/render/begin2d.h"

#include "core/render/renderer.h"

TBegin2d::TBegin2d() : mOpened(TRenderer::GetInstance()->Begin2d()) {}

TBegin2d::~TBegin2d() {
    Done();
}

void TBegin2d::Done() {
    if (!mOpened) return;
    mOpened = false;
    TRenderer::GetInstance()->End2d();
}
