// Collects what game code posts: a window that the window manager delivers every untargeted
// message to (as its focus window) writes each game message and commander script down as one
// line, in delivery order:
//
//   "Action/GameWindow/GrObjectTest(card1,candle,) from candle"   a game message
//   "script[lamp] SetGlobalState('a','b');"                          a commander script
//
// With no window manager running it makes one of its own for its lifetime.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/gamewindowmessage.h"
#include "base/supercommanderscript.h"
#include "core/window/window.h"
#include "core/window/windowmanager.h"

class TPostSink : public TWindow {
public:
    TPostSink() {
        if (!TWindowManager::GetInstance()) mOwnWindows = std::make_unique<TWindowManager>();
        mWindows = TWindowManager::GetInstance();
        mWindows->SetFocusWindow(this);
    }
    ~TPostSink() override {
        if (mWindows->GetFocusWindow() == this) mWindows->SetFocusWindow(nullptr);
        mOwnWindows.reset();
    }

    static std::string Line(GameWindowMessage const& m) {
        std::string line = std::string(m.type.c_str()) + "/" + m.target.c_str() + "/" + m.command.c_str() +
                           "(" + m.param1.c_str() + "," + m.param2.c_str() + "," + m.param3.c_str() + ")";
        if (!m.sender.empty()) line += std::string(" from ") + m.sender.c_str();
        return line;
    }

    bool OnMessage(TMessage* message) override {
        if (auto* game = message->GetCast<GameWindowMessage>()) {
            mSeen.push_back(Line(*game));
            if (mOnGameMessage) mOnGameMessage(*game);
        } else if (auto* script = message->GetCast<SuperCommanderScript>()) {
            mSeen.push_back(std::string("script[") + script->owner.c_str() + "] " + script->script.c_str());
        }
        return true;
    }

    // Delivers what is queued and hands over the lines seen since the last call.
    std::vector<std::string> Collect() {
        mWindows->DispatchMessages();
        return std::exchange(mSeen, {});
    }
    // Runs for every game message delivered, after it was written down (it may post more).
    void OnGameMessage(std::function<void(GameWindowMessage const&)> handler) {
        mOnGameMessage = std::move(handler);
    }

private:
    std::unique_ptr<TWindowManager> mOwnWindows;
    TWindowManager* mWindows = nullptr;
    std::vector<std::string> mSeen;
    std::function<void(GameWindowMessage const&)> mOnGameMessage;
};
