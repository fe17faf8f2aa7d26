// The process-wide configuration store: a sorted map from key to value, both text.
#pragma once

#include <map>

#include "core/base/str.h"

class TConfig {
public:
    // Read-only for everyone else: writes go through TPlatform::SetConfig or Clear, which
    // keep the generation below.
    static std::map<str, str>& Map();
    static void Clear();

    // Everything the store holds, including the once-set line-wrap request, to be put back as it
    // was (tests keep each other's settings apart this way).
    struct TSnapshot {
        std::map<str, str> values;
        bool legacyLineWrap = false;
    };
    static TSnapshot Save();
    static void Restore(TSnapshot const& snapshot);
    // Changes whenever the store is written, so that code on hot paths can keep a value it
    // read and look it up again only after a change. Never 0, so 0 can mean "not read yet".
    static unsigned int Generation() { return sGeneration; }
    // The developer code that belongs to a machine id under the game's key.
    static str DeveloperCode(str const& computerId, str const& key);

private:
    friend class TPlatform;
    static void Changed() {
        if (++sGeneration == 0) ++sGeneration;
    }
    static unsigned int sGeneration;
};
