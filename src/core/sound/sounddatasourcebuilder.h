// Makes the data source of one kind of sound file (chosen by extension by the factory).
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

class TSoundDataSource;

class TSoundDataSourceBuilder {
public:
    virtual ~TSoundDataSourceBuilder() = default;
    // stream: decode from the open file while the sound plays.
    virtual boost::shared_ptr<TSoundDataSource> Create(str name, bool stream) = 0;
};
