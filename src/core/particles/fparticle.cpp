/*
 * Runs the script functions that touch the particle directly: its floats, its elapsed time and its
 * alive flag. Each Process first checks the operand count or fetches its operands from the
 * machine's stack, and gives up with false when they do not fit. Member bases arrive as floats and
 * are truncated; a negative one stands for a data source, which FIndex can read but FAssign and
 * FNewIndex refuse to write. Writes outside the particle end in ExceedBound, while a bad read in
 * FIndex only returns false.
 */
#include "core/particles/fparticle.h"

#include "core/particles/failure.h"
#include "core/particles/functionsupport.h"
#include "core/particles/particlemachinestate.h"
#include "core/particles/particleprogram.h"
#include "core/particles/particlestate.h"

PARTICLE_FUNCTION_DEFINE(FAssign)
PARTICLE_FUNCTION_DEFINE(FTimeScale)
PARTICLE_FUNCTION_DEFINE(FExpire)
PARTICLE_FUNCTION_DEFINE(FAge)
PARTICLE_FUNCTION_DEFINE(FIndex)
PARTICLE_FUNCTION_DEFINE(FNewIndex)
PARTICLE_FUNCTION_DEFINE(FDebug)

unsigned char FAssign::GetReturnSize(int, unsigned char const*) const {
    // Agrees with Process, which stores its value in the particle and makes no Push.
    return 0;
}

bool FAssign::Process(TParticleState& particle, TParticleMachineState& machine) {
    if (machine.count != 3) return false;
    unsigned char s = machine.OperandSize(0);
    float* value = machine.Operand(0, s);
    float* baseOperand = machine.Operand(1, 1);
    if (!value || !baseOperand) return false;
    // A huge operand is clamped to INT_MAX; as unsigned, that plus a size of at most 255 cannot
    // wrap, so the bound check below still catches it.
    int base = ParticleTrunc(*baseOperand);
    if (base < 0) return false;
    // A value longer than the member runs on into the members after it, but never past the particle.
    if (unsigned(base) + s > particle.floatCount) {
        // Three floats at base 6 of an 8-float particle end at 9 and land here. No float has been
        // copied yet, so the particle keeps its old values.
        PARTICLE_FAILURE("Assignment of %u floats at [%d] passes the end of the particle (%u floats)",
                         unsigned(s), base, unsigned(particle.floatCount));
        return machine.ExceedBound();
    }
    float* target = particle.Floats() + base;  // the particle's row never overlaps the stack
    for (unsigned i = 0; i < s; ++i) target[i] = value[i];
    return true;
}

unsigned char FTimeScale::GetReturnSize(int count, unsigned char const* sizes) const {
    return OperandSizeAt(count, sizes, 0);
}

bool FTimeScale::Process(TParticleState& particle, TParticleMachineState& machine) {
    if (machine.count != 1) return false;
    unsigned char s = machine.OperandSize(0);
    float* v = machine.Operand(0, s);
    if (!v) return false;
    float elapsed = static_cast<float>(particle.elapsed);
    // Scales the operand in place on the stack: 2 per second over an update of 50 ms becomes 2 *
    // 50 / 1000 = 0.1.
    for (unsigned i = 0; i < s; ++i) v[i] = v[i] * elapsed / 1000.0f;
    return machine.Push(v, s);
}

unsigned char FExpire::GetReturnSize(int, unsigned char const*) const {
    return 1;
}

bool FExpire::Process(TParticleState& particle, TParticleMachineState& machine) {
    if (machine.count != 1 || machine.OperandSize(0) != 1) return false;
    float* condition = machine.Operand(0, 1);
    if (!condition) return false;
    float result = 0.0f;
    // NaN compares unequal to zero, so it ends the particle too. The flag is only ever cleared
    // here: a later call with 0 does not bring the particle back.
    if (*condition != 0.0f) {
        particle.alive = false;
        result = 1.0f;
    }
    return machine.Push(&result, 1);
}

unsigned char FAge::GetReturnSize(int, unsigned char const*) const {
    return 1;
}

bool FAge::Process(TParticleState& particle, TParticleMachineState& machine) {
    if (machine.count != 0) return false;
    // The same elapsed value that FTimeScale multiplies by, so it is the length of one update and
    // not the time since birth.
    float result = static_cast<float>(particle.elapsed);
    return machine.Push(&result, 1);
}

unsigned char FIndex::GetReturnSize(int, unsigned char const*) const {
    return 1;
}

bool FIndex::Process(TParticleState& particle, TParticleMachineState& machine) {
    if (machine.count != 2 || machine.OperandSize(0) != 1 || machine.OperandSize(1) != 1) return false;
    float* baseOperand = machine.Operand(0, 1);
    float* indexOperand = machine.Operand(1, 1);
    if (!baseOperand || !indexOperand) return false;
    int base = ParticleTrunc(*baseOperand);
    int i = ParticleTrunc(*indexOperand);
    // Negative indices become 0, which both paths below reject; the reports then show [0].
    if (i < 0) i = 0;

    if (base < 0) {
        // Sources number at most 0x7FFF: a lower base (a huge operand) names none, and is not negated.
        int k = base >= -0x7FFF ? -base : 0;
        TParticleFunction* source = machine.system && k ? machine.system->GetDataSource(k) : nullptr;
        if (!source) {
            if (FirstReport()) PARTICLE_FAILURE("No particle data source for base %d", base);
            return false;
        }
        // The size is asked for without operands. A source that takes its size from an operand
        // through OperandSizeAt would answer 0, and every index into it would be refused.
        int size = source->GetReturnSize(0, nullptr);
        // Index 0 would read the float before the source's value: it is out of range like one past it.
        if (i < 1 || i - 1 >= size) {
            if (FirstReport()) {
                PARTICLE_FAILURE("Out of range parameter index [%d] when indexing %s", i,
                                 source->GetName().c_str());
            }
            return false;
        }
        // The source pushes its value where the result goes; the chosen float then replaces it.
        machine.top = machine.base;
        float result = 0.0f;
        // A source that fails leaves result at 0, and that 0 is still pushed as the value. The
        // test on top keeps top - 1 below from wrapping round to 255.
        if (source->Process(particle, machine) && machine.top != 0) {
            // Makes the entry the source just pushed operand 0 of a one-operand call, so that
            // Operand can find its floats; only the first i of them are asked for.
            machine.base = static_cast<unsigned char>(machine.top - 1);
            machine.count = 1;
            float* value = machine.Operand(0, unsigned(i));
            if (!value) return false;
            // Copied to a local because the float lies on the stack that the Push below writes to.
            result = value[i - 1];
        }
        return machine.Push(&result, 1);
    }

    // Base 4 with index 2 gives float 4 + 2 - 1 = 5. Even an index of INT_MAX stays within
    // unsigned range, so it cannot wrap back into the particle.
    unsigned index = (unsigned(base) & 0xFF) + unsigned(i) - 1;
    // The test on i is needed by itself: base 4 with index 0 would give 3, a valid float that
    // belongs before the member.
    if (i < 1 || index >= particle.floatCount) {
        if (FirstReport()) PARTICLE_FAILURE("Out of range parameter index [%d]", i);
        return false;
    }
    float result = particle.Floats()[index];
    return machine.Push(&result, 1);
}

unsigned char FNewIndex::GetReturnSize(int, unsigned char const*) const {
    return 1;
}

bool FNewIndex::Process(TParticleState& particle, TParticleMachineState& machine) {
    if (machine.count != 3) return false;
    for (unsigned j = 0; j < 3; ++j) {
        if (machine.OperandSize(j) != 1) return false;
    }
    // The loop has shown three scalars, so one fetch of three floats covers base, index and value.
    float* operands = machine.Operand(0, 3);
    // Written as a negated >= so that a NaN base is refused as well; ParticleTrunc would turn it
    // into 0, a real member.
    if (!operands || !(operands[0] >= 0.0f)) return false;
    int i = ParticleTrunc(operands[1]);
    if (i < 0) i = 0;
    long index = long(ParticleTrunc(operands[0]) & 0xFF) + i - 1;
    if (index < 0 || index >= long(particle.floatCount)) {
        // A write outside the particle: a bound of the machine.
        PARTICLE_FAILURE("Out of range parameter index [%d]", i);
        return machine.ExceedBound();
    }
    float value = operands[2];
    particle.Floats()[index] = value;
    return machine.Push(&value, 1);
}

unsigned char FDebug::GetReturnSize(int, unsigned char const*) const {
    return 0;
}

bool FDebug::Process(TParticleState&, TParticleMachineState& machine) {
    str text;
    for (unsigned j = 0; j < machine.count; ++j) {
        unsigned char s = machine.OperandSize(j);
        float* value = machine.Operand(j, s);
        // A failed fetch leaves before the Status call, so no partial line is written.
        if (!value) return false;
        text += '(';
        // Operands (1, 0.5) and 3 come out as "(1.000000,0.500000) (3.000000) ".
        for (unsigned i = 0; i < s; ++i) {
            if (i > 0) text += ',';
            text += str::getFormatted("%f", double(value[i]));
        }
        text += str(") ");
    }
    str message = str::getFormatted("Particle Values: %s", text.c_str());
    // Without an installed handler the text goes to the default one.
    TFailure* handler = gParticleFailureHandler ? gParticleFailureHandler : &DefaultParticleFailureHandler();
    handler->Status(message.c_str());
    return true;
}
