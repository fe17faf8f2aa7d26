// The task through which the platform's texture-refresh list reaches one listener. Its owner
// makes it on itself when it is built, hands it to TPlatform::AdoptTextureRefreshListener,
// and in its destructor takes it back with TPlatform::OrphanTextureRefreshListener and
// deletes it:
//
//   mRefreshTask = new TTextureRefreshTask(this);
//   TPlatform::GetInstance()->AdoptTextureRefreshListener(mRefreshTask);
//   ...
//   TPlatform::GetInstance()->OrphanTextureRefreshListener(mRefreshTask);
//   delete mRefreshTask;
#pragma once

#include "core/task/task.h"

class TTextureRefreshListenerInterface;

class TTextureRefreshTask : public TTask {
public:
    explicit TTextureRefreshTask(TTextureRefreshListenerInterface* listener);

    // Asks the listener to rebuild its textures; the task stays in its list.
    bool DoTask() override;
    // The list runs only when the platform asks for a refresh, never on its own time.
    unsigned int TimeUntilDue() const override { return kNotDue; }

    TTextureRefreshListenerInterface* mListener;  // not owned
};
