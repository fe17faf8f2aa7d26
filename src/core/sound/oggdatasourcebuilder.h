// Builds Ogg Vorbis data sources: streamed, decoded from the compressed bytes in memory, or
// decoded whole for short sounds (and for all when "keepogguncompressed" is set).
#pragma once

#include "core/sound/sounddatasourcebuilder.h"

class TOggDataSourceBuilder : public TSoundDataSourceBuilder {
public:
    boost::shared_ptr<TSoundDataSource> Create(str name, bool stream) override;

    static TOggDataSourceBuilder& Instance();
};
