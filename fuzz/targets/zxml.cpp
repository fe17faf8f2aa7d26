// The "ZXML" container: inflating a container held in memory, and the same bytes read as a file.
#include "core/xml/zxml.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/xml/xmlnode.h"
#include "support/fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    std::string text;
    TZxml::Inflate(data, static_cast<unsigned long>(size), &text, "fuzz");
    TXmlNode fromMemory;
    fromMemory.DecompressAndParse(reinterpret_cast<char const*>(data), static_cast<unsigned long>(size));
    TFuzzFile file("fuzz.zxml", data, size);
    TXmlNode fromFile;
    fromFile.ParseFile(file.Name());
    return 0;
}
