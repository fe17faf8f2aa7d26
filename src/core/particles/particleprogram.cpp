/*
 * Collects what compiling a particle script produces: the member layout, the data sources, and
 * instructions that gather in one compile buffer before they are appended to the init or anim
 * stream. Names resolve to class ids through the function table, from which new function objects
 * are created.
 */
#include "core/particles/particleprogram.h"

#include "core/base/debug.h"
#include "core/particles/builtinfunctions.h"
#include "core/particles/particlefunction.h"

void TParticleProgram::Reset() {
    mOperandPoolFill = 0;
    mCompileBuffer.clear();
    mAnimStream.clear();
    mInitStream.clear();
    mDataSources.clear();
    mMemberSizes.clear();
    mParticleSize = 0;
}

void TParticleProgram::EnterFunction(str const& name, int classId) {
    mFunctionTable[name] = classId;
}

void TParticleProgram::EnterBuiltInFunctions() {
    for (auto const& entry : kParticleOperators) EnterFunction(entry.name, entry.classId());
    for (auto const& entry : kParticleBuilders) EnterFunction(entry.name, entry.classId());
}

bool TParticleProgram::HasFunction(str const& name) const {
    return mFunctionTable.count(name) != 0;
}

boost::shared_ptr<TParticleFunction> TParticleProgram::GetParticleFunction(str const& name) const {
    auto found = mFunctionTable.find(name);
    if (found == mFunctionTable.end()) return boost::shared_ptr<TParticleFunction>();
    return boost::shared_ptr<TParticleFunction>(TParticleFunction::Create(found->second));
}

// Members are packed in call order: sizes 2, 2 and 1 get bases 0, 2 and 4.
ParticleMember TParticleProgram::Allocate(unsigned char size) {
    int base = mParticleSize;
    mParticleSize = static_cast<unsigned char>(mParticleSize + size);
    mMemberSizes.push_back(size);
    return MakeParticleMember(base, size);
}

// Source bases start at -1, so 0 can report a refusal. A null source is still stored and uses up a
// number.
int TParticleProgram::RegisterDataSource(str const& name, TParticleFunction* source) {
    if (mDataSources.size() >= 0x7FFF) {  // a base must fit a member's signed 16 bits
        WriteDbg("Too many particle data sources: %s is not registered", name.c_str());
        return 0;
    }
    mDataSources.push_back(source);
    if (source) source->SetName(name);
    return -static_cast<int>(mDataSources.size());
}

// Base -1 with a return size of 3 packs to 0x0003FFFF. An unknown base gives size 0.
ParticleMember TParticleProgram::GetDataSourceMember(int base) const {
    TParticleFunction* source = GetDataSource(-base);
    unsigned size = source ? source->GetReturnSize(0, nullptr) & 0xFF : 0;
    return MakeParticleMember(base, size);
}

TParticleFunction* TParticleProgram::GetDataSource(int k) const {
    if (k < 1 || static_cast<size_t>(k) > mDataSources.size()) return nullptr;
    return mDataSources[k - 1];
}

unsigned char* TParticleProgram::TakeOperandSizes(unsigned char n) {
    unsigned char* sizes = mOperandPool + mOperandPoolFill;  // fill + n stays below 511 of the 1024 bytes
    // The fill wraps at 256: at 250, taking 10 hands out bytes 250 to 259 and leaves the fill at
    // 4, so later calls reuse early bytes.
    mOperandPoolFill = static_cast<unsigned char>(mOperandPoolFill + n);
    return sizes;
}

// Appends, so pieces compiled one after another run in that order; clearing the buffer keeps them
// from being added twice.
void TParticleProgram::AccumulateInitStream() {
    mInitStream.insert(mInitStream.end(), mCompileBuffer.begin(), mCompileBuffer.end());
    mCompileBuffer.clear();
}

void TParticleProgram::AccumulateAnimStream() {
    mAnimStream.insert(mAnimStream.end(), mCompileBuffer.begin(), mCompileBuffer.end());
    mCompileBuffer.clear();
}
