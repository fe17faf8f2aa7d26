// The input blocks: counts per name, what a name never raised answers, and releases that stop
// at zero.
#include "base/blocksystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Scripts pass block names as plain text, as the Lua case below does with "kHintButton", so each
// constant must hold exactly its own identifier for both sides to reach the same count.
TEST(BlockSystemTest, NamesHoldThemselves) {
    EXPECT_EQ(str("kSceneChanging"), TBlockSystem::kSceneChanging);
    EXPECT_EQ(str("kHintButton"), TBlockSystem::kHintButton);
    EXPECT_EQ(str("kItemPicking"), TBlockSystem::kItemPicking);
    EXPECT_EQ(str("kInventory"), TBlockSystem::kInventory);
    EXPECT_EQ(str("kPauseMenu"), TBlockSystem::kPauseMenu);
}

TEST(BlockSystemTest, CountsAfterEachSequence) {
    struct Case {
        std::string what;
        std::function<void(TBlockSystem&)> steps;
        char const* name;
        // SearchBlock tells an absent name (-1) from one raised and fully released (0); the count
        // and the blocked flag are 0 and false for both.
        int search;
        unsigned count;
        bool blocked;
    };
    Case const cases[] = {
        {"never raised", [](TBlockSystem&) {}, "x", -1, 0, false},
        {"raised twice, released once: still held",
         [](TBlockSystem& b) {
             b.AddBlock("x", 1);
             b.AddBlock("x", 1);
             b.RemoveBlock("x", 1);
         },
         "x", 1, 1, true},
        {"raised twice, released twice",
         [](TBlockSystem& b) {
             b.AddBlock("x", 1);
             b.AddBlock("x", 1);
             b.RemoveBlock("x", 1);
             b.RemoveBlock("x", 1);
         },
         "x", 0, 0, false},
        {"released without being raised: stays absent", [](TBlockSystem& b) { b.RemoveBlock("y", 1); }, "y",
         -1, 0, false},
        {"released by more than its count: stops at 0",
         [](TBlockSystem& b) {
             b.AddBlock("x", 2);
             // 2 - 5 ends at 0, not at -3, and the name stays known, so the search gives 0 instead
             // of -1.
             b.RemoveBlock("x", 5);
         },
         "x", 0, 0, false},
        {"an extra release leaves no debt",
         [](TBlockSystem& b) {
             b.AddBlock("x", 1);
             b.RemoveBlock("x", 1);
             // The count goes 1, 0, 0, 1. If this release took it to -1, the next raise would only
             // bring it back to 0 and the name would not be blocked.
             b.RemoveBlock("x", 1);
             b.AddBlock("x", 1);
         },
         "x", 1, 1, true},
        {"names are apart", [](TBlockSystem& b) { b.AddBlock(TBlockSystem::kPauseMenu, 1); }, "kHintButton",
         -1, 0, false},
        {"the Lua forms raise and lower by one",
         [](TBlockSystem& b) {
             b.LuaAddBlock("kHintButton");
             b.LuaAddBlock("kHintButton");
             b.LuaAddBlock("kHintButton");
             // The Lua forms take no amount, so three raises and one release leave 2.
             b.LuaRemoveBlock("kHintButton");
         },
         "kHintButton", 2, 2, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own system, so no count carries over and -1 stays a valid expectation
        // for names that other cases raise.
        TBlockSystem blocks;
        c.steps(blocks);
        EXPECT_EQ(c.search, blocks.SearchBlock(c.name));
        EXPECT_EQ(c.count, blocks.GetBlockCount(c.name));
        EXPECT_EQ(c.blocked, blocks.IsBlocked(c.name));
    }
}
