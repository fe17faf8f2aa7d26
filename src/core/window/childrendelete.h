// Orphans each child of the owner and queues it for deletion at the start of the next event
// (deleted at once when there is no window manager).
#pragma once

#include "core/window/windowspider.h"

class TWindowManager;

class ChildrenDelete : public TWindowSpider {
public:
    ChildrenDelete(TWindow* owner, TWindowManager* manager) : mOwner(owner), mManager(manager) {}
    bool Process(TWindow* window) override;

private:
    TWindow* mOwner;
    TWindowManager* mManager;
};
