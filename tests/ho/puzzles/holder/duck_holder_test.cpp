// The sprite holder in a window tree on the headless engine: its sprites are drawn relative to
// its corner and clipped to its rectangle; presses, releases and moves over it reach the
// window it lies on; hanging a sprite that already hangs there changes nothing.
#include "puzzles/holder/duck_holder.h"

#include <gtest/gtest.h>

#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "ho/support/gamedriver.h"

namespace {

// The window the holder lies on, as a puzzle: it counts what reaches it.
class OwnerWindow : public TWindow {
public:
    bool OnMouseDown(TPoint const& p) override {
        ++presses;
        last = p;
        return true;
    }
    bool OnMouseUp(TPoint const&) override {
        ++releases;
        return true;
    }
    bool OnMouseMove(TPoint const&) override {
        ++moves;
        return true;
    }
    int presses = 0;
    int releases = 0;
    int moves = 0;
    TPoint last;
};

boost::shared_ptr<TTexture> SolidHolderTexture(unsigned w, unsigned h, uint32_t colour) {
    boost::shared_ptr<TTexture> t = TTexture::Create(w, h, true);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    if (t && t->Lock(&pixels, &pitch)) {
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x) pixels[y * pitch + x] = TColor32(colour);
        t->Unlock();
    }
    return t;
}

// The owner at (100, 100), 300 x 200; the holder at (34, 29) inside it, 100 x 80: the
// holder's corner is screen point (134, 129).
class DuckHolderTest : public ::testing::Test {
protected:
    void Run(std::function<void(TGameDriver&)> const& body) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            level = new TModalWindow;
            level->SetName("Holder Modal");
            level->SetWindowSize(1024, 768);
            owner = new OwnerWindow;
            owner->SetWindowPos(100, 100);
            owner->SetWindowSize(300, 200);
            level->AdoptChild(owner, false);
            holder = new TDuck_Holder;
            holder->SetWindowSize(100, 80);
            holder->SetWindowPos(34, 29);
            owner->AdoptChild(holder, true);
            TWindowManager::GetInstance()->PushModal(level);
            body(g);
            TWindowManager::GetInstance()->PopModal(level->GetIdText());
            g.Turns(2);
        });
    }
    TGameDriver game;
    TModalWindow* level = nullptr;
    OwnerWindow* owner = nullptr;
    TDuck_Holder* holder = nullptr;
};

}  // namespace

TEST_F(DuckHolderTest, SpritesAreDrawnFromItsCornerAndClippedToIt) {
    Run([this](TGameDriver& g) {
        // A red square 60 x 60 at (70, 50) of the holder: its right 30 and bottom 30 pixels lie
        // outside the holder.
        boost::shared_ptr<TSprite> square = TSprite::Create(0, SolidHolderTexture(60, 60, 0xFFFF0000u));
        square->mDrawSpec = TDrawSpec(TVec2(70.0f, 50.0f), 1.0f, 1.0f, TDrawSpec::kUseCenter);
        holder->AddChild(square);
        g.DrawFrame();
        EXPECT_EQ(0xFF0000u, g.Pixel(134 + 75, 129 + 55));
        EXPECT_EQ(0xFF0000u, g.Pixel(134 + 99, 129 + 79));  // the holder's last pixel
        EXPECT_NE(0xFF0000u, g.Pixel(134 + 100, 129 + 55));
        EXPECT_NE(0xFF0000u, g.Pixel(134 + 75, 129 + 80));
        EXPECT_NE(0xFF0000u, g.Pixel(134 + 110, 129 + 90));
        EXPECT_NE(0xFF0000u, g.Pixel(134 + 69, 129 + 55));
    });
}

TEST_F(DuckHolderTest, InputOverItReachesTheOwner) {
    Run([this](TGameDriver& g) {
        EXPECT_FALSE(holder->OnMouseHover(TPoint(10, 10)));
        g.Click(134 + 50, 129 + 40);
        g.MoveMouse(134 + 60, 129 + 40);
        g.Turns(4);
        EXPECT_EQ(1, owner->presses);
        EXPECT_EQ(1, owner->releases);
        EXPECT_GE(owner->moves, 1);
        // In the owner's own coordinates.
        EXPECT_EQ(34 + 50, owner->last.x);
        EXPECT_EQ(29 + 40, owner->last.y);
    });
}

TEST(DuckHolder, AddingASpriteThatHangsThereChangesNothing) {
    TDuck_Holder holder;
    boost::shared_ptr<TSprite> first = TSprite::Create(0);
    boost::shared_ptr<TSprite> second = TSprite::Create(0);
    holder.AddChild(first);
    holder.AddChild(second);
    holder.AddChild(first);
    TSprite::TChildList const& children = holder.GetRootSprite()->mChildren;
    ASSERT_EQ(2u, children.size());
    EXPECT_EQ(first, children[0]);
    EXPECT_EQ(second, children[1]);

    // One that hangs elsewhere moves here.
    boost::shared_ptr<TSprite> elsewhere = TSprite::Create(0);
    boost::shared_ptr<TSprite> moved = TSprite::Create(-1);
    elsewhere->AddChild(moved);
    holder.AddChild(moved);
    EXPECT_TRUE(elsewhere->mChildren.empty());
    ASSERT_EQ(3u, children.size());
    EXPECT_EQ(moved, children[0]);  // layer -1 before the others
    EXPECT_EQ(holder.GetRootSprite().get(), moved->mParent);
}
