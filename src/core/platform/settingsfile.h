// Applies a settings file: every child element of a top-level "settings" element sets the
// configuration key of its name to its text.
#pragma once

#include "core/base/str.h"

class TXmlNode;

class TSettingsFile {
public:
    // Reads a logical file ("::assets/settings.xml" at start-up). Returns false (and changes
    // nothing) when the file is missing, not read whole (cut or refused) or holds no "settings"
    // element.
    static bool Apply(str const& name);
    static bool ApplyText(char const* text, unsigned long length);

private:
    static bool ApplyTree(TXmlNode& document);
};
