// The chute: a prize that falls through it past the prize sensor wins only when it is the
// watched one (the panda), and only once: the card's Lua text, "karta2" = "yes" and the
// owner's closing, each once.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/gamewindowmessage.h"
#include "base/supercommanderscript.h"
#include "core/window/window.h"
#include "core/window/windowmanager.h"
#include "ho/puzzles/clawmachine/clawfield.h"
#include "physics/physparts.h"

namespace {

std::vector<std::string> QueuedMessages(TWindowManager const& windows) {
    std::vector<std::string> seen;
    for (TMessage* message : windows.GetQueuedMessages()) {
        if (auto* game = TMessage::GetCast<GameWindowMessage>(message)) {
            seen.push_back(std::string(game->type.c_str()) + "/" + game->target.c_str() + "/" +
                           game->command.c_str() + "/" + game->param1.c_str() + "=" + game->param2.c_str());
        } else if (auto* script = TMessage::GetCast<SuperCommanderScript>(message)) {
            seen.push_back(std::string("script[") + script->owner.c_str() + "] " + script->script.c_str());
        }
    }
    return seen;
}

}  // namespace

TEST(DoorSensor, OnlyThePandaOnThePrizeSensorWinsAndOnlyOnce) {
    struct Case {
        char const* prize;
        bool wins;
    } const cases[] = {{"monkey", false}, {"rabbit", false}, {"panda", true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.prize);
        TWindowManager windows;
        TClawField field;
        std::unique_ptr<TClawPrize> dropped;
        if (std::string(c.prize) == "monkey") dropped = std::make_unique<TMonkey>();
        if (std::string(c.prize) == "rabbit") dropped = std::make_unique<TKroleg>();
        if (std::string(c.prize) == "panda") dropped = std::make_unique<TPanda>();
        // Dropped into the chute, awake; for the panda case this one is the watched prize.
        TClawPrize* prize = field.AddPrize(std::move(dropped), TVec2(15.0f, -25.0f), 0.3f);
        TPhysParts::WakeUp(prize->GetBody());
        if (c.wins) {
            field.door->Init(TVec2(0, 0), TVec2(96, 371), nullptr, field.world.get(), prize->GetBody());
        }
        field.Run(4.0f);
        EXPECT_LT(TPhysParts::GetPosition(prize->GetBody()).y, -55.0f);  // it fell through

        std::vector<std::string> const seen = QueuedMessages(windows);
        if (c.wins) {
            EXPECT_EQ((std::vector<std::string>{
                          "script[] SetClickZone('mishki_zoom_object',false); "
                          "RedObjectPickUp('karta2','bg2.card_3.png','Clue_Button0_Off',434,542,120,587); ",
                          "Action/Chapter/SetGlobalState/karta2=yes"}),
                      seen);
            EXPECT_EQ(1, field.owner.closings);
            EXPECT_TRUE(field.door->IsDelivered());
        } else {
            EXPECT_TRUE(seen.empty());
            EXPECT_EQ(0, field.owner.closings);
            EXPECT_FALSE(field.door->IsDelivered());
        }
    }
}
