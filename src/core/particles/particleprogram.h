// What a particle system keeps for compiling and running its programs: the function table, the
// particle layout (member sizes), the data sources, the operand-size pool, the compile buffer and the
// init and anim streams.
#pragma once

#include <boost/shared_ptr.hpp>
#include <map>
#include <vector>

#include "core/base/str.h"
#include "core/particles/instruction.h"
#include "core/particles/particlemember.h"

class TParticleFunction;

class TParticleProgram {
public:
    static constexpr unsigned kOperandPoolSize = 1024;

    TParticleProgram() = default;
    TParticleProgram(TParticleProgram const&) = delete;
    TParticleProgram& operator=(TParticleProgram const&) = delete;

    // Back to an empty program: no instructions, members or data sources, an empty operand-size pool.
    // The function table is kept.
    void Reset();

    // Function table: the name of each compilable operation to the class id of its particle function.
    void EnterFunction(str const& name, int classId);
    // Enters the operators and the builder functions (see builtinfunctions.h).
    void EnterBuiltInFunctions();
    bool HasFunction(str const& name) const;
    // A new function for a compilable name; empty when the table does not know the name.
    boost::shared_ptr<TParticleFunction> GetParticleFunction(str const& name) const;

    // Reserves size floats at the end of every particle.
    ParticleMember Allocate(unsigned char size);
    unsigned char GetParticleSize() const { return mParticleSize; }
    std::vector<unsigned char> const& GetMemberSizes() const { return mMemberSizes; }

    // Appends a data source (kept by the caller), names it, and returns its base: -(number of sources).
    int RegisterDataSource(str const& name, TParticleFunction* source);
    // The member value under which scripts reach the data source with this base.
    ParticleMember GetDataSourceMember(int base) const;
    // Data source k (1 = the first), null when there is none.
    TParticleFunction* GetDataSource(int k) const;
    size_t GetDataSourceCount() const { return mDataSources.size(); }

    // n bytes of the operand-size pool at its fill index, which moves on by n (it counts in 8 bits: the
    // sizes are only read while their instruction is compiled).
    unsigned char* TakeOperandSizes(unsigned char n);
    unsigned char GetOperandPoolFill() const { return mOperandPoolFill; }

    TInstructionList& GetCompileBuffer() { return mCompileBuffer; }
    TInstructionList const& GetCompileBuffer() const { return mCompileBuffer; }
    TInstructionList const& GetInitStream() const { return mInitStream; }
    TInstructionList const& GetAnimStream() const { return mAnimStream; }
    // Append the compile buffer to the init or the anim stream and empty it.
    void AccumulateInitStream();
    void AccumulateAnimStream();

private:
    std::map<str, int> mFunctionTable;
    std::vector<unsigned char> mMemberSizes;
    unsigned char mParticleSize = 0;
    std::vector<TParticleFunction*> mDataSources;
    unsigned char mOperandPool[kOperandPoolSize] = {};
    unsigned char mOperandPoolFill = 0;
    TInstructionList mCompileBuffer;
    TInstructionList mInitStream;
    TInstructionList mAnimStream;
};
