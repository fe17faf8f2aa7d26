// The game's completion callback for playing sounds. An object watches the instances it was
// given to (weakly); destroying it detaches it from every one of them, so a sound never calls a
// callback that is gone.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/smart_ptr/owner_less.hpp>
#include <boost/weak_ptr.hpp>
#include <set>

class TSound;
class TSoundInstance;

class TSoundCallBack {
public:
    TSoundCallBack();
    virtual ~TSoundCallBack();
    TSoundCallBack(TSoundCallBack const&) = delete;
    TSoundCallBack& operator=(TSoundCallBack const&) = delete;

    // Runs on the main thread when the sound an instance plays has ended (played out, killed):
    // the instance, and the sound chained after it (empty when none).
    virtual void OnComplete(boost::shared_ptr<TSoundInstance> instance, boost::shared_ptr<TSound> next) = 0;

    // Attaches this callback to the instance (and the instance to it); sounds call these.
    void Watch(boost::shared_ptr<TSoundInstance> const& instance);
    void Unwatch(boost::shared_ptr<TSoundInstance> const& instance);
    bool IsWatching(boost::shared_ptr<TSoundInstance> const& instance) const;

private:
    std::set<boost::weak_ptr<TSoundInstance>, boost::owner_less<boost::weak_ptr<TSoundInstance>>> mInstances;
};
