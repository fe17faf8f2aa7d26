// A visitor that sets the drawing scale of every text window among a window's direct
// children.
#pragma once

#include "core/window/windowspider.h"

class TTextScaler : public TWindowSpider {
public:
    bool Process(TWindow* window) override;

    float mScale = 1.0f;
};
