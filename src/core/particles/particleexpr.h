// An expression tree as particle scripts build it, for compiling from C++: numbers, members, and
// tables that are either lists of numbers (constants) or operation nodes with a name and operands.
#pragma once

#include <vector>

#include "core/base/str.h"
#include "core/particles/particlemember.h"

struct TParticleExpr {
    enum EKind { kOther, kNumber, kMember, kTable };

    EKind kind = kOther;
    float number = 0.0f;
    ParticleMember member = 0;
    // A table: its own entries 1..n, and the cmd and params fields when it has a cmd.
    std::vector<TParticleExpr> entries;
    bool hasCmd = false;
    str cmd;
    std::vector<TParticleExpr> params;

    static TParticleExpr Number(float value);
    static TParticleExpr Member(ParticleMember member);
    // A plain list (Value, Vec2, Vec3, Color or a list literal).
    static TParticleExpr List(std::vector<TParticleExpr> entries);
    static TParticleExpr List(std::vector<float> const& numbers);
    // An operation node {cmd = name, params = operands}.
    static TParticleExpr Node(str const& name, std::vector<TParticleExpr> operands);
    // Anything else a script can pass (a string, a boolean, nil).
    static TParticleExpr Other() { return TParticleExpr(); }

    // True when every entry is a number (so a list of no entries is all-numeric).
    bool IsAllNumeric() const;
};
