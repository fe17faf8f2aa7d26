// A game host that writes down what elements tell it, the current host while it lives (the one
// before it is current again once it goes).
#pragma once

#include <string>
#include <vector>

#include "base/gamehostinterface.h"

class TRecordingGameHost : public TGameHostInterface {
public:
    TRecordingGameHost() : mPrevious(Find()) { SetCurrent(this); }
    ~TRecordingGameHost() override { SetCurrent(mPrevious); }
    TRecordingGameHost(TRecordingGameHost const&) = delete;
    TRecordingGameHost& operator=(TRecordingGameHost const&) = delete;

    bool IsQuitting() const override { return quitting; }
    void NotifyElementFinished(bool flushScripts) override {
        notices.push_back(flushScripts ? "finished, scripts flushed" : "finished");
    }
    void NotifyElementQuit(TGameElementInterface*) override { notices.push_back("quit"); }
    void NotifyInGameComicsFinish(str name) override {
        notices.push_back(std::string("cut-scene finished: ") + name.c_str());
    }
    void NotifyLoadFinished() override { notices.push_back("loaded"); }

    bool quitting = false;
    std::vector<std::string> notices;

private:
    TGameHostInterface* mPrevious;
};
