// Pack archives: the index of a "QZPK" archive held in memory, then every stored file it
// names opened, read whole (binary and text mode), and read again after seeks.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "core/io/flatfile.h"
#include "support/fuzzfile.h"

namespace {

void ReadEntry(str const& value, eFileMode mode) {
    TFlatFile entry;
    if (!entry.Open(value, mode)) return;
    std::vector<unsigned char> buffer(entry.Size() < 65536 ? entry.Size() + 1 : 65536);
    while (entry.Read(buffer.data(), buffer.size()) > 0) {
    }
    entry.Seek(-3, kSeekFromEnd);
    entry.Read(buffer.data(), 1);
    entry.Unget();
    entry.Seek(7, kSeekFromCurrent);
    entry.Read(buffer.data(), buffer.size());
    entry.Tell();
    entry.AtEOF();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    TFuzzFile file("fuzz.qzp", data, size);
    std::map<str, str> map;
    TFlatFile::ReadFlatFile(map, file.Name());
    for (auto const& entry : map) {
        ReadEntry(entry.second, kFileRead);
        ReadEntry(entry.second, kFileReadText);
    }
    TFlatFile::mFlatFiles.clear();
    return 0;
}
