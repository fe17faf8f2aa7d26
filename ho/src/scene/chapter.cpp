#include "scene/chapter.h"

chapter::chapter(TWindow* modal) : mModal(modal) {}

chapter::~chapter() = default;

void chapter::Update(float dt) {
    mPlayedTime += dt;
}

void chapter::Drawchapter() {}

bool chapter::OnMouseMove(TPoint) {
    return false;
}

bool chapter::OnMouseDown(TPoint) {
    return false;
}

bool chapter::OnMouseUp(TPoint) {
    return false;
}
