// The largest right and bottom edges of the children, starting from a given size.
#pragma once

#include <cstdint>

#include "core/window/windowspider.h"

class GetLargest : public TWindowSpider {
public:
    GetLargest(int32_t width, int32_t height) : mWidth(width), mHeight(height) {}
    bool Process(TWindow* window) override;
    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }

private:
    int32_t mWidth;
    int32_t mHeight;
};
