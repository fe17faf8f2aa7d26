// The instruction set of particle programs: each compiled instruction owns one function object that
// takes its operands from the value stack and leaves its result there. The game derives its data
// sources (emitter position and direction) from this class as well.
#pragma once

#include "core/base/str.h"

class TParticleFunction;
struct TParticleState;
struct TParticleMachineState;

using TParticleFunctionFactory = TParticleFunction* (*)();

// Makes nothing: its address stands for the abstract base when classes are told apart.
TParticleFunction* TParticleFunctionDynamicCreate();

class TParticleFunction {
public:
    // Class identity: every function class has an id unique in the process, handed out when the class
    // first asks for one, and a factory ("...DynamicCreate") that the compiler calls through the id.
    static int ClassId();
    static int RegisterClass(TParticleFunctionFactory factory);
    // A new instance of the class with this id; null for an unknown id or the abstract base.
    static TParticleFunction* Create(int classId);

    virtual str GetTypeName() const;
    virtual bool IsKindOf(int classId) const;
    virtual ~TParticleFunction();

    // A hook per frame; the particle system does not call it.
    virtual void InitFrame() {}
    // Size in floats of the result, given the operand count and sizes (data sources: 0 and null).
    virtual unsigned char GetReturnSize(int count, unsigned char const* sizes) const = 0;
    // Runs the function on the particle and the stack. False when its operands do not fit; it has
    // then pushed nothing.
    virtual bool Process(TParticleState& particle, TParticleMachineState& machine) = 0;

    str const& GetName() const { return mName; }
    void SetName(str const& name) { mName = name; }

protected:
    // True only the first time it is asked: an instruction runs on every particle at every update,
    // so it reports a fault of its operands once, not once per particle.
    bool FirstReport() {
        bool const first = !mReported;
        mReported = true;
        return first;
    }

private:
    str mName;
    bool mReported = false;
};

// Declares the class identity of a named function class (inside the class body) and its factory.
#define PARTICLE_FUNCTION_CLASS(Class)         \
public:                                        \
    static int ClassId();                      \
    str GetTypeName() const override;          \
    bool IsKindOf(int classId) const override; \
                                               \
private:

#define PARTICLE_FUNCTION_FACTORY(Class) TParticleFunction* Class##DynamicCreate();

// Defines what PARTICLE_FUNCTION_CLASS declares (in the class's source file).
#define PARTICLE_FUNCTION_DEFINE(Class)                                                \
    TParticleFunction* Class##DynamicCreate() {                                        \
        return new Class;                                                              \
    }                                                                                  \
    int Class::ClassId() {                                                             \
        static int const id = TParticleFunction::RegisterClass(&Class##DynamicCreate); \
        return id;                                                                     \
    }                                                                                  \
    str Class::GetTypeName() const {                                                   \
        return #Class;                                                                 \
    }                                                                                  \
    bool Class::IsKindOf(int classId) const {                                          \
        return classId == Class::ClassId() || TParticleFunction::IsKindOf(classId);    \
    }
