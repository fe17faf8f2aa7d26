// The process-wide configuration store: a sorted map from key to value, both text.
#pragma once

#include <map>

#include "core/base/str.h"

class TConfig {
public:
    static std::map<str, str>& Map();
    static void Clear();
    // The developer code that belongs to a machine id under the game's key.
    static str DeveloperCode(str const& computerId, str const& key);
};
