// Told when the sound a stream plays has ended.
#pragma once

class TSoundStream;

class TStreamNotify {
public:
    virtual ~TStreamNotify() = default;
    virtual void StreamFinished(TSoundStream* stream) = 0;
};
