// What one sound asset shares with the streams that play it: the decoder, the file name, the
// sound group and the instances now playing. It is the notifier of those streams: told when a
// sound ends, it runs the instance's completion callback and lets the instance go.
#pragma once

#include <boost/shared_ptr.hpp>
#include <set>

#include "core/base/str.h"
#include "core/sound/streamnotify.h"

class TSound;
class TSoundDataSource;
class TSoundInstance;

class TSoundData : public TStreamNotify {
public:
    TSoundData();
    ~TSoundData() override;
    TSoundData(TSoundData const&) = delete;
    TSoundData& operator=(TSoundData const&) = delete;

    // The sound the stream played has ended (played out, killed, or followed by a chained sound).
    void StreamFinished(TSoundStream* stream) override;

    // The playing instances; read and changed under the sound lock only.
    std::set<boost::shared_ptr<TSoundInstance>> mInstances;
    int mGroup = -1;
    boost::shared_ptr<TSoundDataSource> mSource;
    str mFileName;
    TSound* mOwner = nullptr;
};
