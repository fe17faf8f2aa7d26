// A visitor that sets one alpha on the texts and pictures among a window's direct children,
// and on those inside its buttons (a button's own children, walked by another such visitor).
// Other child windows are not entered.
#pragma once

#include "core/window/windowspider.h"

class SetAlphaSpider : public TWindowSpider {
public:
    bool Process(TWindow* window) override;

    float mAlpha = 1.0f;
};
