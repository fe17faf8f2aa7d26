/*
 * Builds expression trees through factories that set the kind and the fields it uses. List fills
 * entries while Node fills params, so a node's entries stay empty and IsAllNumeric is true for it;
 * a caller must look at hasCmd as well.
 */
#include "core/particles/particleexpr.h"

#include <utility>

TParticleExpr TParticleExpr::Number(float value) {
    TParticleExpr e;
    e.kind = kNumber;
    e.number = value;
    return e;
}

TParticleExpr TParticleExpr::Member(ParticleMember member) {
    TParticleExpr e;
    e.kind = kMember;
    e.member = member;
    return e;
}

TParticleExpr TParticleExpr::List(std::vector<TParticleExpr> entries) {
    TParticleExpr e;
    e.kind = kTable;
    e.entries = std::move(entries);
    return e;
}

TParticleExpr TParticleExpr::List(std::vector<float> const& numbers) {
    std::vector<TParticleExpr> entries;
    for (float n : numbers) entries.push_back(Number(n));
    return List(std::move(entries));
}

TParticleExpr TParticleExpr::Node(str const& name, std::vector<TParticleExpr> operands) {
    TParticleExpr e;
    e.kind = kTable;
    e.hasCmd = true;
    e.cmd = name;
    e.params = std::move(operands);
    return e;
}

// Looks one level deep: {1, {2}} gives false at the second entry, because a nested list is a
// table.
bool TParticleExpr::IsAllNumeric() const {
    for (auto const& entry : entries) {
        if (entry.kind != kNumber) return false;
    }
    return true;
}
