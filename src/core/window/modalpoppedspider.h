// Tells every window below a popped modal, deepest first, that its modal is gone.
#pragma once

#include "core/window/windowspider.h"

class TModalPoppedSpider : public TWindowSpider {
public:
    bool Process(TWindow* window) override;
};
