// SCRATCH (not committed): frames of the intro comic.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/gamemanager.h"
#include "game/telement.h"
#include "ho/support/gamedriver.h"

// Starts a game from the main menu, clicks until the flash element gives way to the next one, then
// writes numbered PNG frames while clicking three more times; only the start is asserted.
TEST(ZzScratch, IntroComicFrames) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.StartFromMainMenu());
        // the movie skipped
        for (int i = 0; i < 3000; ++i) {
            TGameManager* m = TGameManager::PeekInstance();
            if (m && m->mCurrentElement && m->mCurrentElement->mType == str("flash")) {
                g.Click(512, 384);
            }
            // Being current is not enough: the element's name must also be on top. If that never
            // happens, capture begins anyway after 3000 passes.
            if (m && m->mCurrentElement && m->mCurrentElement->mType != str("flash") &&
                g.TopName() == m->mCurrentElement->mName.c_str())
                break;
            g.WaitTurn();
        }
        for (int i = 0; i < 200; ++i) {
            g.Turns(5);
            char name[64];
            std::snprintf(name, sizeof name, "/tmp/p01a/comic/f%03d.png", i);
            // Odd steps write nothing, so files run f000, f002 to f198, ten turns apart.
            if (i % 2 == 0) g.WriteFramePng(name);
            // The click follows the write: f080 precedes it, f082 is the first frame after.
            if (i == 80 || i == 120 || i == 160) g.Click(512, 300);
        }
    });
}
