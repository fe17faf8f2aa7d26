/*
 * Hands out class ids, starting at 1, from one atomic counter.
 */
#include "core/asset/classid.h"

#include <atomic>

int NewClassId() {
    static std::atomic<int> next{1};
    return next.fetch_add(1);
}
