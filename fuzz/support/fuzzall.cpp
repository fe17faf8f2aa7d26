// The program of every fuzz target: started as fuzz-<name> (a link to it), it runs that target.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzztargets.h"

namespace {
// Selects one target from a table by the name the program was started under, then hands it every
// input. libFuzzer runs the initializer once before the first input, so this pointer is set by the
// time inputs arrive.
TFuzzTarget const* gTarget = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    char const* program = (*argv)[0];
    char const* base = std::strrchr(program, '/');
    base = base ? base + 1 : program;
    // "/bin/fuzz-abc" is cut to "fuzz-abc", and "abc" is looked up.
    if (std::strncmp(base, "fuzz-", 5) == 0) {
        for (TFuzzTarget const& target : kFuzzTargets) {
            if (std::strcmp(base + 5, target.name) == 0) gTarget = &target;
        }
    }
    if (!gTarget) {
        std::fprintf(stderr, "%s: start this program as fuzz-<target> (a link to it); the targets:\n",
                     program);
        for (TFuzzTarget const& target : kFuzzTargets) std::fprintf(stderr, "  fuzz-%s\n", target.name);
        std::exit(2);
    }
    // A target may leave its init null.
    return gTarget->init ? gTarget->init(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    return gTarget->run(data, size);
}
