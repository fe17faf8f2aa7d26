// The game's two message classes: what Send and SendFrom put in them, their class identity,
// and their way through the window manager's queue (in posting order, freed after delivery).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/gamewindowmessage.h"
#include "base/supercommanderscript.h"
#include "core/base/debug.h"
#include "core/sprite/sprite.h"
#include "core/window/window.h"
#include "core/window/windowmanager.h"

namespace {

// A focus window that takes every message and writes down what it saw.
class TGameMessageSink : public TWindow {
public:
    // GetCast yields null for a message of another class, so the two branches sort the messages by
    // class and one of neither kind leaves no entry. An entry holds only type, target, command and
    // first parameter, so sender, param2 and param3 have to be checked on the queued message
    // itself. Returning true marks the message as taken.
    bool OnMessage(TMessage* message) override {
        if (auto* game = message->GetCast<GameWindowMessage>()) {
            seen.push_back(std::string(game->type.c_str()) + "/" + game->target.c_str() + "/" +
                           game->command.c_str() + "/" + game->param1.c_str());
        } else if (auto* script = message->GetCast<SuperCommanderScript>()) {
            // An empty owner leaves nothing between the space and the colon, giving "script :
            // QuitGame();".
            seen.push_back(std::string("script ") + script->owner.c_str() + ": " + script->script.c_str());
        }
        return true;
    }
    std::vector<std::string> seen;
};

class GameMessagesTest : public ::testing::Test {
protected:
    // The manager has to exist before a test posts anything: Send and SendFrom are not handed one
    // and find it through the global instance.
    void SetUp() override {
        mWindows = std::make_unique<TWindowManager>();
        mSink = new TGameMessageSink();
        mWindows->SetFocusWindow(mSink);
    }
    // The order matters: the manager lets go of the focus window before the sink is deleted, so it
    // is never left with a dangling pointer, and the manager itself goes last.
    void TearDown() override {
        mWindows->SetFocusWindow(nullptr);
        delete mSink;
        mWindows.reset();
    }

    // The message at the front of the queue (still owned by the queue).
    TMessage* Queued(size_t index) const {
        auto const& queue = mWindows->GetQueuedMessages();
        // An index past the end gives null, which the static GetCast passes through, so a missing
        // message fails the test's ASSERT_NE instead of crashing it.
        if (index >= queue.size()) return nullptr;
        auto it = queue.begin();
        std::advance(it, static_cast<long>(index));
        return *it;
    }

    std::unique_ptr<TWindowManager> mWindows;
    // A plain pointer, created in SetUp and deleted by hand in TearDown.
    TGameMessageSink* mSink = nullptr;
};

}  // namespace

// Nothing is dispatched here, so the four messages stay in the queue and are examined in place,
// with the index following the order of posting.
TEST_F(GameMessagesTest, SendAndSendFromFillEveryField) {
    int marker = 0;
    GameWindowMessage::Send("Action", "Chapter", "SetGlobalState", "player.location", "hall");
    // SendFrom takes the sender first, then type, target and command, up to three parameters and a
    // data pointer, which is stored as given.
    GameWindowMessage::SendFrom("candle", "Action", "GameWindow", "GreenObjectTest", "card1", "candle",
                                "candle_item", &marker);
    boost::shared_ptr<TSprite> item = TSprite::Create(0);
    GameWindowMessage::Send("Action", "Cursor", "PickUpItem", "key", "", "", item);
    SuperCommanderScript::Send("SetGlobalState('a','b');", "lamp");
    ASSERT_EQ(4u, mWindows->GetQueuedMessageCount());

    auto* sent = TMessage::GetCast<GameWindowMessage>(Queued(0));
    ASSERT_NE(nullptr, sent);
    EXPECT_EQ(str("Action"), sent->type);
    EXPECT_EQ(str("Chapter"), sent->target);
    EXPECT_EQ(str("SetGlobalState"), sent->command);
    EXPECT_EQ(str(""), sent->sender);
    EXPECT_EQ(str("player.location"), sent->param1);
    EXPECT_EQ(str("hall"), sent->param2);
    EXPECT_EQ(str(""), sent->param3);
    EXPECT_EQ(nullptr, sent->data);
    EXPECT_FALSE(sent->sprite);
    // A generic, untargeted window message.
    EXPECT_EQ(TMessage::kGeneric, sent->GetType());
    EXPECT_EQ(str(""), sent->GetName());
    EXPECT_EQ(nullptr, sent->GetTarget());

    auto* from = TMessage::GetCast<GameWindowMessage>(Queued(1));
    ASSERT_NE(nullptr, from);
    EXPECT_EQ(str("candle"), from->sender);
    EXPECT_EQ(str("GreenObjectTest"), from->command);
    EXPECT_EQ(str("card1"), from->param1);
    EXPECT_EQ(str("candle"), from->param2);
    EXPECT_EQ(str("candle_item"), from->param3);
    EXPECT_EQ(&marker, from->data);

    // The pick-up carries its own reference to the item's sprite; data points at it.
    auto* pickUp = TMessage::GetCast<GameWindowMessage>(Queued(2));
    ASSERT_NE(nullptr, pickUp);
    EXPECT_EQ(item, pickUp->sprite);
    // The pointer leads into the message itself, so it is good only as long as the message lives.
    EXPECT_EQ(&pickUp->sprite, pickUp->data);
    // The raw pointer is kept for the comparison below, since the local reference is about to be
    // dropped.
    TSprite* const itemSprite = item.get();
    item.reset();  // the item goes before the queue is dispatched
    EXPECT_EQ(itemSprite, static_cast<boost::shared_ptr<TSprite>*>(pickUp->data)->get());

    auto* script = TMessage::GetCast<SuperCommanderScript>(Queued(3));
    ASSERT_NE(nullptr, script);
    EXPECT_EQ(str("lamp"), script->owner);
    EXPECT_EQ(str("SetGlobalState('a','b');"), script->script);
}

TEST_F(GameMessagesTest, ClassIdentity) {
    GameWindowMessage game;
    SuperCommanderScript script;
    TMessage plain(TMessage::kGeneric, "plain", nullptr);
    EXPECT_STREQ("GameWindowMessage", game.GetTypeName());
    EXPECT_STREQ("SuperCommanderScript", script.GetTypeName());
    EXPECT_NE(GameWindowMessage::ClassId(), SuperCommanderScript::ClassId());
    EXPECT_NE(TMessage::ClassId(), GameWindowMessage::ClassId());
    EXPECT_TRUE(game.IsKindOf(TMessage::ClassId()));
    EXPECT_TRUE(script.IsKindOf(TMessage::ClassId()));
    EXPECT_EQ(&game, game.GetCast<GameWindowMessage>());
    // The two classes are siblings under TMessage, so a cast from one to the other gives null
    // although both are kinds of TMessage.
    EXPECT_EQ(nullptr, game.GetCast<SuperCommanderScript>());
    EXPECT_EQ(&script, script.GetCast<SuperCommanderScript>());
    EXPECT_EQ(nullptr, plain.GetCast<GameWindowMessage>());
    EXPECT_EQ(nullptr, plain.GetCast<SuperCommanderScript>());
    EXPECT_EQ(nullptr, TMessage::GetCast<GameWindowMessage>(nullptr));
    // Empty fields from the default constructors.
    EXPECT_TRUE(game.type.empty() && game.sender.empty() && game.param3.empty());
    EXPECT_TRUE(script.owner.empty() && script.script.empty());
}

TEST_F(GameMessagesTest, PostedMessagesArriveInOrderAndAreFreed) {
    boost::shared_ptr<TSprite> item = TSprite::Create(0);
    GameWindowMessage::Send("MouseEvent", "Scene", "MouseClick", "drawer");
    SuperCommanderScript::Send("QuitGame();", "");
    GameWindowMessage::Send("Action", "Cursor", "PickUpItem", "key", "", "", item);
    GameWindowMessage::SendFrom("candle", "Action", "GameWindow", "GrObjectTest", "card1", "candle");
    // One reference is the local one, the other belongs to the queued pick-up.
    EXPECT_EQ(2, item.use_count());
    // The messages name no target window, so the sink receives them as the focus window.
    mWindows->DispatchMessages();
    std::vector<std::string> const expected = {
        "MouseEvent/Scene/MouseClick/drawer",
        "script : QuitGame();",
        "Action/Cursor/PickUpItem/key",
        "Action/GameWindow/GrObjectTest/card1",
    };
    EXPECT_EQ(expected, mSink->seen);
    EXPECT_EQ(0u, mWindows->GetQueuedMessageCount());
    // The delivered pick-up was deleted with its reference to the sprite.
    EXPECT_EQ(1, item.use_count());
}

// A plain TEST without the fixture, so that no window manager is created.
TEST(GameMessagesWithoutWindowsTest, PostingWithoutAWindowManagerDropsTheMessage) {
    ASSERT_EQ(nullptr, TWindowManager::GetInstance());
    std::vector<std::string> log;
    // The sink captures the local log by reference, so it must be removed before the log goes out
    // of scope.
    SetDbgSink([&log](char const* line) { log.push_back(line); });
    boost::shared_ptr<TSprite> item = TSprite::Create(0);
    GameWindowMessage::Send("Action", "Cursor", "PickUpItem", "key", "", "", item);
    SuperCommanderScript::Send("QuitGame();", "");
    SetDbgSink(nullptr);
    // Back to the local reference alone: the dropped message did not keep its share of the sprite.
    EXPECT_EQ(1, item.use_count());
    // One debug line for each of the two dropped messages.
    EXPECT_EQ(2u, log.size());
}
