// Scope guard of a 2D block: opens it when made, closes it (once) when done or destroyed.
#pragma once

class TBegin2d {
public:
    TBegin2d();
    ~TBegin2d();
    TBegin2d(TBegin2d const&) = delete;
    TBegin2d& operator=(TBegin2d const&) = delete;

    // Closes the block when this guard opened it; otherwise does nothing.
    void Done();

private:
    bool mOpened;
};
