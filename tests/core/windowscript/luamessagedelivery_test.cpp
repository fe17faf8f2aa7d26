// A message posted from Lua travels in a carrier; windows are offered the message the
// carrier's Lua object holds, the window script the carrier itself.
#include <lua.hpp>

#include "core/script/luamessage.h"
#include "core/window/windowscriptmessage.h"
#include "windowscripttest.h"

namespace {

class TScoreMessage : public TMessage {
    VELMORA_IDENTITY(TScoreMessage, TMessage)

public:
    TScoreMessage(int score, TWindow* target)
        : TMessage(kUserMessageBase + 7, "score", target), mScore(score) {}
    int mScore;
};

// Records the score of every score message it is offered; answers as the test asks.
class TScoreWindow : public TWindow {
public:
    bool OnMessage(TMessage* message) override {
        ++offered;
        if (TScoreMessage* score = TMessage::GetCast<TScoreMessage>(message)) seen.push_back(score->mScore);
        if (TMessage::GetCast<TLuaMessageWrapper>(message)) ++carriers;
        return handles;
    }
    int offered = 0;
    int carriers = 0;
    std::vector<int> seen;
    bool handles = false;
};

}  // namespace

TEST_F(WindowScriptTest, WindowsAreOfferedTheMessageALuaCarrierHolds) {
    wintest::TestModal* dialog = Push("dialog", TRect(0, 0, 200, 200));
    auto* target = new TScoreWindow();
    auto* focus = new TScoreWindow();
    dialog->AdoptChild(target, false);
    dialog->AdoptChild(focus, false);
    dialog->SetDefaultFocus(focus);
    lua_State* L = script->GetState();

    // No window takes it: the target and then the modal's default focus window both see the
    // real message class, and the script receives the very object posted.
    LuaPushMessage(L, new TScoreMessage(42, target));
    lua_pushvalue(L, -1);
    lua_setglobal(L, "posted");
    target->SendWindowMessage(new TLuaMessageWrapper(L, TMessage::kUserMessageBase + 7, "score", target));
    EXPECT_EQ(std::vector<int>{42}, target->seen);
    EXPECT_EQ(std::vector<int>{42}, focus->seen);
    EXPECT_EQ(0, target->carriers + focus->carriers);
    Run("same = tostring(gMessageQueue ~= nil and gMessageQueue[1] == posted)");
    EXPECT_EQ("true", Global("same"));

    // The default focus window takes the next one: the script is not reached.
    focus->handles = true;
    LuaPushMessage(L, new TScoreMessage(7, target));
    target->SendWindowMessage(new TLuaMessageWrapper(L, TMessage::kUserMessageBase + 7, "score", target));
    EXPECT_EQ((std::vector<int>{42, 7}), target->seen);
    EXPECT_EQ((std::vector<int>{42, 7}), focus->seen);
    EXPECT_EQ(0, target->carriers + focus->carriers);
    Run("count = #gMessageQueue");
    EXPECT_EQ("1", Global("count"));

    // A carrier whose Lua object holds no message is offered as itself.
    lua_pushnil(L);
    target->SendWindowMessage(new TLuaMessageWrapper(L, TMessage::kUserMessageBase + 7, "score", target));
    EXPECT_EQ(1, target->carriers);
    lua_gc(L, LUA_GCCOLLECT, 0);
}
