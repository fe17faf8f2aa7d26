// The default failure handler writes to the debug log.
#include "core/particles/failure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/debug.h"

namespace {

TEST(ParticleFailure, DefaultHandlerWritesFileLineAndMessage) {
    std::vector<std::string> lines;
    // The sink refers to the local lines, so it is removed before the test ends.
    SetDbgSink([&](char const* line) { lines.push_back(line); });
    // The handler is a global, so the one found here is put back after use.
    TFailure* saved = gParticleFailureHandler;
    gParticleFailureHandler = &DefaultParticleFailureHandler();
    ParticleFailure(42, "/somewhere/src/fparticle.cpp", "Out of range parameter index [%d]", 3);
    gParticleFailureHandler->Status("Particle Values: (1.000000) ");
    gParticleFailureHandler = saved;
    SetDbgSink(nullptr);
    // The path is cut to its file name; Status text gets no prefix.
    EXPECT_EQ((std::vector<std::string>{"fparticle.cpp(42): Out of range parameter index [3]",
                                        "Particle Values: (1.000000) "}),
              lines);
}

}  // namespace
