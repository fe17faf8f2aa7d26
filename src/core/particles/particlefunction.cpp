/*
 * Gives function classes ids and creates instances from them. A class registers its factory when
 * its ClassId is first called and keeps the id in a static, so ids follow the order of first use
 * and should not be stored between runs.
 */
#include "core/particles/particlefunction.h"

#include <mutex>
#include <vector>

namespace {

struct TClassRegistry {
    std::mutex mutex;
    std::vector<TParticleFunctionFactory> factories;  // class id i has factory i - 1
};

TClassRegistry& Registry() {
    // Built on first use, so classes can register even during static initialization.
    static TClassRegistry registry;
    return registry;
}

}  // namespace

TParticleFunction* TParticleFunctionDynamicCreate() {
    return nullptr;
}

int TParticleFunction::RegisterClass(TParticleFunctionFactory factory) {
    TClassRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.factories.push_back(factory);
    // The size after the push is the id, so ids start at 1.
    return static_cast<int>(registry.factories.size());
}

int TParticleFunction::ClassId() {
    static int const id = RegisterClass(&TParticleFunctionDynamicCreate);
    return id;
}

TParticleFunction* TParticleFunction::Create(int classId) {
    TParticleFunctionFactory factory = nullptr;
    {
        TClassRegistry& registry = Registry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        if (classId >= 1 && static_cast<size_t>(classId) <= registry.factories.size()) {
            factory = registry.factories[classId - 1];
        }
    }
    // Called after the lock is released, so a constructor may itself register a class without
    // deadlocking.
    return factory ? factory() : nullptr;
}

str TParticleFunction::GetTypeName() const {
    return "TParticleFunction";
}

bool TParticleFunction::IsKindOf(int classId) const {
    return classId == ClassId();
}

TParticleFunction::~TParticleFunction() = default;
