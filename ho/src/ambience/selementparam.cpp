/*
 * Keeps the items as text under indices from 1 and turns one into a number only when it is drawn.
 * GetRandomValue picks the index and GetValue resolves it, drawing again inside a range.
 */
#include "ambience/selementparam.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "core/base/random.h"
#include "core/platform/platform.h"

void sElementParam::AddValue(str item) {
    ++mCount;
    mValues[mCount] = item;
}

float sElementParam::GetRandomValue() const {
    // A generator of its own for each draw, seeded from the millisecond timer.
    TRandom random;
    random.Seed(TPlatform::Timer());
    random.RandDouble();
    double const d = random.RandDouble();
    // With 3 items, d = 0.7 gives 2.1, cut to 2, so index 3. An empty list gives index 1, which
    // GetValue answers with 0.
    int const index = static_cast<int>(mCount * d) + 1;
    return GetValue(index);
}

float sElementParam::GetValue(int index) const {
    auto const found = mValues.find(index);
    if (found == mValues.end()) return 0.0f;
    str const& item = found->second;
    unsigned int const slash = item.find('/');
    if (slash == static_cast<unsigned int>(-1)) return item.to_float();
    float lo = item.substr(0, static_cast<int>(slash)).to_float();
    float hi = item.substr(slash + 1).to_float();
    if (lo > hi) std::swap(lo, hi);
    int const steps = static_cast<int>(std::trunc(hi * 10.0f)) - static_cast<int>(std::trunc(lo * 10.0f));
    // Also keeps the modulo below from dividing by zero.
    if (steps == 0) return lo;
    TPlatform* platform = TPlatform::GetInstance();
    uint32_t const r = platform ? platform->Rand() : 0;
    // For "2/5" there are 30 steps; r = 47 leaves 17, so the result is 3.7.
    return lo + static_cast<float>(r % static_cast<unsigned int>(steps)) / 10.0f;
}
