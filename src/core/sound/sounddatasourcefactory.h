// Picks the data source builder for a sound file by its extension.
#pragma once

#include <boost/shared_ptr.hpp>
#include <map>

#include "core/base/str.h"

class TSoundDataSource;
class TSoundDataSourceBuilder;

class TSoundDataSourceFactory {
public:
    // Stores the builder (not owned) under the extension (no dot), replacing an earlier one.
    static void Register(str extension, TSoundDataSourceBuilder* builder);
    // The builder of the name's extension; for a name without a registered extension, the first
    // extension (in byte order) under which name + "." + extension exists. Empty when none fits.
    static boost::shared_ptr<TSoundDataSource> Create(str name, bool stream);
    // Empties the map (tests; the program fills it once at start-up).
    static void Clear();

private:
    static std::map<str, TSoundDataSourceBuilder*>& BuilderMap();
};
