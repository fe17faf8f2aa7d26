/*
 * Hands out class ids from one counter and maps factory ids to functions; the function-local map
 * exists before its first use, even during static initialization.
 */
#include "core/window/windowclass.h"

#include <map>

namespace {
std::map<int, TWindowFactory>& Factories() {
    static std::map<int, TWindowFactory> factories;
    return factories;
}
}  // namespace

int TWindowClassRegistry::NewClassId() {
    static int next = 1;
    return next++;
}

int TWindowClassRegistry::RegisterFactory(TWindowFactory factory) {
    int id = NewClassId();
    Factories()[id] = factory;
    return id;
}

TWindowFactory TWindowClassRegistry::FindFactory(int id) {
    auto it = Factories().find(id);
    return it == Factories().end() ? nullptr : it->second;
}
