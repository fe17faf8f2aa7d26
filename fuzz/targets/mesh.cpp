// ".mesh" model files loaded from a memory file.
#include <cstddef>
#include <cstdint>

#include "core/mesh/model.h"
#include "support/fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    TFuzzFile file("fuzz.mesh", data, size);
    TModel model;
    model.Init(file.Name());
    return 0;
}
