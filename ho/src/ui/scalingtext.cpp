/*
 * Both overrides only forward to base classes; no state is added here.
 */
#include "ui/scalingtext.h"

VELMORA_WINDOW_FACTORY(TScalingText)

TScalingText::~TScalingText() = default;

void TScalingText::PostChildrenInit(TWindowStyle& style) {
    TWindow::PostChildrenInit(style);
}

void TScalingText::Draw() {
    TText::Draw();
}
