/*
 * Opens an Ogg file and then decides, from its length and the configuration, whether to hand out
 * that decoder or a TMemDataSource filled from it. Streamed sounds skip the decision, and a file
 * that cannot be opened gives an empty pointer.
 */
#include "core/sound/oggdatasourcebuilder.h"

#include "core/platform/platform.h"
#include "core/sound/memdatasource.h"
#include "core/sound/oggdatasource.h"

namespace {
// Sounds shorter than this are decoded once when they are loaded into memory.
double const kDecodeWholeBelowSeconds = 2.0;
}  // namespace

TOggDataSourceBuilder& TOggDataSourceBuilder::Instance() {
    static TOggDataSourceBuilder builder;
    return builder;
}

boost::shared_ptr<TSoundDataSource> TOggDataSourceBuilder::Create(str name, bool stream) {
    boost::shared_ptr<TOggDataSource> ogg(new TOggDataSource);
    if (!ogg->InitFromFile(name, stream)) return boost::shared_ptr<TSoundDataSource>();
    if (stream) return ogg;
    bool keepUncompressed = TPlatform::GetConfig(TPlatform::kKeepOGGUncompressed, str()).to_int() != 0;
    if (ogg->GetSeconds() < kDecodeWholeBelowSeconds || keepUncompressed) {
        // Decoding is finished when the constructor returns, so the Ogg source is freed as ogg
        // goes out of scope.
        return boost::shared_ptr<TSoundDataSource>(new TMemDataSource(ogg));
    }
    return ogg;
}
