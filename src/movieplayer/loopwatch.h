// Watches the program's own main loop: a loop that has not run for more than a second (a call
// that blocked it, or a machine that gave it no time) is told, with how long it stood still, so
// that the page's record says when the program itself was not there to answer.
#pragma once

#include <glib.h>

#include <functional>

class TLoopWatch {
public:
    // How long the loop may stand still before it is told.
    static constexpr gint64 kStillMs = 1000;

    // stood(ms) is called on the loop once it runs again.
    explicit TLoopWatch(std::function<void(gint64 ms)> stood);
    ~TLoopWatch();
    TLoopWatch(TLoopWatch const&) = delete;
    TLoopWatch& operator=(TLoopWatch const&) = delete;

private:
    static constexpr guint kTickMs = 200;
    static gboolean OnTick(gpointer self);

    std::function<void(gint64)> mStood;
    gint64 mLastTick;
    guint mTimer = 0;
};
