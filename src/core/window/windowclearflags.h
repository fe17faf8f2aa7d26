// Sets each window's flags to (flags AND mask); a recursive spider visits whole subtrees.
#pragma once

#include <cstdint>

#include "core/window/windowspider.h"

class TWindowClearFlags : public TWindowSpider {
public:
    TWindowClearFlags(uint32_t mask, bool recursive) : mMask(mask), mRecursive(recursive) {}
    bool Process(TWindow* window) override;

private:
    uint32_t mMask;
    bool mRecursive;
};
