// A window manager under test (injected clock, recording renderer, screen root) with the
// real window script attached, the dialog files of tests/data/dialogs as its assets, and a
// "Panel" window type whose windows log what the script asks of them.
#pragma once

#include <unistd.h>

#include <string>
#include <vector>

#include "../window/windowtestsupport.h"
#include "core/base/debug.h"
#include "core/window/windowscript.h"
#include "core/window/windowstyle.h"

TWindow* TPanelDynamicCreate();

// A window made from a "Panel" description.
class TPanel : public TWindow {
    VELMORA_IDENTITY_WITH_FACTORY(TPanel, TWindow)

public:
    ~TPanel() override;
    void Init(TWindowStyle& style) override;
    void PostChildrenInit(TWindowStyle& style) override;
    bool OnNewParent() override {
        if (refuseNext <= 0) return true;
        --refuseNext;
        return false;
    }

    int beginGroup = -1;
    static int refuseNext;
};

class WindowScriptTest : public wintest::WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One turn of the program: the platform task list, then an idle event.
    void Turn(uint32_t ms = 20);
    // Turns until the condition holds, at most `limit` of them; false when it never did.
    template <class F>
    bool TurnUntil(F condition, int limit = 20) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            Turn();
        }
        return condition();
    }
    void Run(char const* text) { script->DoLuaString(text); }
    std::string Global(char const* name);
    double Number(char const* name);
    bool IsNil(char const* name);
    TModalWindow* Top() { return manager->GetTopModalWindow(); }
    bool LogHas(std::string const& part) const;

    TWindowScript* script = nullptr;
    std::vector<std::string> dbg;

private:
    std::string mOldDir;
};
