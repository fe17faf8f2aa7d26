// Ogg Vorbis data sources: the sound streamed from its file, decoded from its bytes in
// memory, and decoded whole (short sounds); each then read through, and read after a seek.
#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/sound/oggdatasourcebuilder.h"
#include "core/sound/sounddatasource.h"
#include "support/fuzzfile.h"

namespace {

// Stops a forged length from keeping one input busy for long.
unsigned int const kMaxBytesRead = 1u << 20;

void ReadThrough(TSoundDataSource& source) {
    std::vector<char> buffer(16384);
    unsigned int position = 0;
    while (position < kMaxBytesRead) {
        unsigned int got = source.Read(buffer.data(), position, static_cast<unsigned int>(buffer.size()));
        if (got == 0) break;
        position += got;
    }
    source.Read(buffer.data(), position / 3 & ~3u, 4096);
    source.Read(buffer.data(), 0, 0);
    source.GetRawLength();
    source.GetSeconds();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    TFuzzFile file("fuzz.ogg", data, size);
    for (bool stream : {true, false}) {
        boost::shared_ptr<TSoundDataSource> source =
            TOggDataSourceBuilder::Instance().Create(file.Name(), stream);
        if (source) ReadThrough(*source);
    }
    return 0;
}
