/*
 * Chooses the builder that makes the decoder of a sound file, from a map that Register fills.
 */
#include "core/sound/sounddatasourcefactory.h"

#include "core/io/file.h"
#include "core/sound/sounddatasource.h"
#include "core/sound/sounddatasourcebuilder.h"

std::map<str, TSoundDataSourceBuilder*>& TSoundDataSourceFactory::BuilderMap() {
    // Built on the first call, so registering during static initialisation already finds a ready
    // map.
    static std::map<str, TSoundDataSourceBuilder*> map;
    return map;
}

void TSoundDataSourceFactory::Register(str extension, TSoundDataSourceBuilder* builder) {
    BuilderMap()[extension] = builder;
}

void TSoundDataSourceFactory::Clear() {
    BuilderMap().clear();
}

boost::shared_ptr<TSoundDataSource> TSoundDataSourceFactory::Create(str name, bool stream) {
    auto& builders = BuilderMap();
    unsigned int dot = name.find('.', str::kReverse);
    if (dot != str::npos) {
        // For "step.ogg" this looks up "ogg"; whether the file exists is not checked here.
        auto found = builders.find(name.substr(dot + 1));
        if (found != builders.end() && found->second) return found->second->Create(name, stream);
    }
    // No extension (or one nobody builds): try the known ones on the whole name.
    for (auto const& entry : builders) {
        // With "ogg" registered but not "v2", "hit.v2" is probed as "hit.v2.ogg". The builder
        // still gets the name without the added extension.
        if (entry.second && TFile::Exists(name + "." + entry.first))
            return entry.second->Create(name, stream);
    }
    return boost::shared_ptr<TSoundDataSource>();
}
