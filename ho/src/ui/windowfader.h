// A visitor that sets one alpha on every text and picture below a window, however deep:
// texts and pictures among the children get it, and every child's own children are walked
// by another such visitor.
#pragma once

#include "core/window/windowspider.h"

class TWindowFader : public TWindowSpider {
public:
    bool Process(TWindow* window) override;

    float mAlpha = 1.0f;
};
