// Applies a settings file: every child element of a top-level "settings" element sets the
// configuration key of its name to its text.
#pragma once

#include "core/base/str.h"

class TSettingsFile {
public:
    // Returns false (and changes nothing) when the file is missing or not readable XML.
    static bool Apply(str const& path);
    static bool ApplyText(char const* text, unsigned long length);
};
