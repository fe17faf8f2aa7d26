// The settings file: every child of "settings" sets a configuration key; read from text and
// as a file.
#include <cstddef>
#include <cstdint>

#include "core/platform/config.h"
#include "core/platform/settingsfile.h"
#include "support/fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    TSettingsFile::ApplyText(reinterpret_cast<char const*>(data), static_cast<unsigned long>(size));
    TConfig::Clear();
    TFuzzFile file("fuzz-settings.xml", data, size);
    TSettingsFile::Apply(file.Name());
    TConfig::Clear();
    return 0;
}
