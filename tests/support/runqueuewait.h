// How long a thread has waited for a core, as the kernel's scheduler counts it
// (/proc/thread-self/schedstat): the time it could have run while other threads had its cores, or
// while the core it was queued on stood still. The figures are those of the thread that makes the
// object; any thread may read them.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

class TRunQueueWait {
public:
    TRunQueueWait() : mFile(open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}
    ~TRunQueueWait() {
        if (mFile >= 0) close(mFile);
    }
    TRunQueueWait(TRunQueueWait const&) = delete;
    TRunQueueWait& operator=(TRunQueueWait const&) = delete;

    // Whether the figures can be read (a kernel built without them has no such file).
    bool IsReadable() const {
        std::chrono::nanoseconds ignored{0};
        return Read(&ignored);
    }
    // The thread's wait for a core so far; zero where the figures cannot be read.
    std::chrono::nanoseconds SoFar() const {
        std::chrono::nanoseconds waited{0};
        Read(&waited);
        return waited;
    }

private:
    // The file holds the time run, the time waited (both in ns) and the number of turns.
    bool Read(std::chrono::nanoseconds* waited) const {
        char text[96];
        ssize_t const length = mFile >= 0 ? pread(mFile, text, sizeof text - 1, 0) : -1;
        if (length <= 0) return false;
        text[length] = '\0';
        unsigned long long ran = 0, queued = 0;
        if (std::sscanf(text, "%llu %llu", &ran, &queued) != 2) return false;
        *waited = std::chrono::nanoseconds(queued);
        return true;
    }

    int const mFile;
};
