#include "core/window/windowsnapshotpool.h"

#include <deque>

namespace {

// One list per depth of nested walks; a deque keeps the lists where they are as it grows.
struct TWindowSnapshotDepths {
    std::deque<std::vector<TWindowRef>> lists;
    size_t inUse = 0;
};

TWindowSnapshotDepths& WindowSnapshotDepths() {
    static TWindowSnapshotDepths depths;
    return depths;
}

}  // namespace

TWindowSnapshotLease::TWindowSnapshotLease() {
    TWindowSnapshotDepths& depths = WindowSnapshotDepths();
    if (depths.inUse == depths.lists.size()) depths.lists.emplace_back();
    mRefs = &depths.lists[depths.inUse++];
    mRefs->clear();
}

TWindowSnapshotLease::TWindowSnapshotLease(std::list<TWindow*> const& windows) : TWindowSnapshotLease() {
    for (TWindow* window : windows) mRefs->emplace_back(window);
}

TWindowSnapshotLease::~TWindowSnapshotLease() {
    mRefs->clear();
    --WindowSnapshotDepths().inUse;
}
