// The window system's own spiders: flag refresh, modal-popped notice, deferred deletion of
// children and the largest child extent.
#pragma once

#include <cstdint>

#include "core/window/windowspider.h"

class TWindowManager;

// Sets each window's flags to (flags AND mask); recursive spiders visit whole subtrees.
class TWindowClearFlags : public TWindowSpider {
public:
    TWindowClearFlags(uint32_t mask, bool recursive) : mMask(mask), mRecursive(recursive) {}
    bool Process(TWindow* window) override;

private:
    uint32_t mMask;
    bool mRecursive;
};

// Tells every window below a popped modal, deepest first, that its modal is gone.
class TModalPoppedSpider : public TWindowSpider {
public:
    bool Process(TWindow* window) override;
};

// Orphans each child of the owner and queues it for deletion.
class ChildrenDelete : public TWindowSpider {
public:
    ChildrenDelete(TWindow* owner, TWindowManager* manager) : mOwner(owner), mManager(manager) {}
    bool Process(TWindow* window) override;

private:
    TWindow* mOwner;
    TWindowManager* mManager;
};

// The largest right and bottom edges of the children.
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
