/*
 * Two constant tables that pair script names with the classes of the built-in particle functions.
 * Each row holds the address of a ClassId function, not its result, so no id is asked for until a
 * user of the table calls it.
 */
#include "core/particles/builtinfunctions.h"

#include "core/particles/farithmetic.h"
#include "core/particles/fcycle.h"
#include "core/particles/fparticle.h"
#include "core/particles/frandom.h"
#include "core/particles/fvector.h"

TParticleFunctionName const kParticleOperators[11] = {
    {"assign", &FAssign::ClassId},
    {"lt", &FLt::ClassId},
    {"le", &FLe::ClassId},
    {"add", &FAdd::ClassId},
    {"unm", &FUnm::ClassId},
    {"mul", &FMul::ClassId},
    {"div", &FDiv::ClassId},
    {"sub", &FSub::ClassId},
    {"index", &FIndex::ClassId},
    {"vindex", &FVIndex::ClassId},
    {"newindex", &FNewIndex::ClassId},
};

// "fLess" and "fLessEqual" name the same classes as the operators "lt" and "le", so a change to
// FLt or FLe affects both spellings.
TParticleFunctionName const kParticleBuilders[16] = {
    {"fTimeScale", &FTimeScale::ClassId},
    {"fAge", &FAge::ClassId},
    {"fPick", &FPick::ClassId},
    {"fFade", &FFade::ClassId},
    {"fOpenCycle", &FOpenCycle::ClassId},
    {"fClosedCycle", &FClosedCycle::ClassId},
    {"fAlpha", &FAlpha::ClassId},
    {"fDebug", &FDebug::ClassId},
    {"fDistance", &FDistance::ClassId},
    {"f2dRadius", &F2dRadius::ClassId},
    {"f2dRotation", &F2dRotation::ClassId},
    {"fVec", &FVec::ClassId},
    {"fRange", &FRange::ClassId},
    {"fExpire", &FExpire::ClassId},
    {"fLess", &FLt::ClassId},
    {"fLessEqual", &FLe::ClassId},
};
