// Faults the particle fuzz target found (its inputs are in tests/data/fuzz-regressions/particles/).
#include "particletestsupport.h"

namespace {

class ParticleFuzzRegressions : public ParticleProgramTest {};

TEST_F(ParticleFuzzRegressions, IndexingWithAHugeNegativeBaseFails) {
    // "index-base-int-min": a base operand of -1e30 truncates to INT_MIN, which was negated to
    // look up a data source. Every such base names no source: the stream stops with a failure.
    for (float base : {-1e30f, -2147483648.0f, -32768.0f, -1.0f}) {
        mFailures.failures.clear();
        TRunResult result = Evaluate(Op("index", {Num(base), Num(1)}));
        EXPECT_FALSE(result.completed) << base;
        ASSERT_EQ(1u, mFailures.failures.size()) << base;
        EXPECT_NE(std::string::npos, mFailures.failures[0].find("No particle data source")) << base;
    }
}

}  // namespace
