// Snapshots of window lists for walks that handlers may change under them (a draw that closes a
// window, a child that adds another), kept from one walk to the next: drawing a warm window stack
// makes no heap allocation. Walks nest (a window's draw draws its children), so each lease takes
// the list of its own depth; leases end in the reverse order of their making, as scopes do.
#pragma once

#include <list>
#include <vector>

#include "core/window/window.h"

class TWindowSnapshotLease {
public:
    // An empty snapshot of the next depth.
    TWindowSnapshotLease();
    // A snapshot of the windows, in their order.
    explicit TWindowSnapshotLease(std::list<TWindow*> const& windows);
    // Empties the snapshot (the life tokens go) and gives its depth back.
    ~TWindowSnapshotLease();
    TWindowSnapshotLease(TWindowSnapshotLease const&) = delete;
    TWindowSnapshotLease& operator=(TWindowSnapshotLease const&) = delete;

    std::vector<TWindowRef>& Refs() { return *mRefs; }

private:
    std::vector<TWindowRef>* mRefs;
};
