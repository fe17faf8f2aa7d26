// The inventory bag on the headless engine with the sample chapter's pictures: its reported
// state, the strip's layout and unrolling, taking an item with a press or a drag, putting it
// back, using one item on another, scripts' requests against the player's, and records that
// share a name.
#include "hud/inventory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "core/anim/animatedsprite.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "cursor/overlaycursor.h"
#include "ho/support/gamedriver.h"
#include "ho/support/postsink.h"

namespace {

// Pictures of the items sit at (128 + begin + 34 + 68 k, 703) on screen: the strip starts at the
// bag plus (35, -25), with its begin cap, begin pixels wide. Presses are tested 15 pixels to their
// left.
TPoint ItemPress(int k) {
    boost::shared_ptr<TTexture> const begin =
        TResourceManager::GetInstance()->GetTexture("gui_inventory_begin");
    int const beginWidth = begin ? static_cast<int>(begin->GetWidth()) : 0;
    return TPoint(128 + beginWidth + 34 + 68 * k + 15, 703);
}
TPoint const kBag(93, 686);

class InventoryTest : public ::testing::Test {
protected:
    // The engine with the chapter's pictures, the cursor overlay and a sink that hands
    // "PickUpItem" and "ClearHand" to the overlay as the game window does.
    void Run(std::function<void(TInventory&, TPostSink&, OverlayCursor&)> const& body) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            ResGroup* group = TResourceManager::GetInstance()->GetResGroup("ch1");
            ASSERT_NE(nullptr, group);
            for (auto const& [name, file] : group->mResources)
                if (file.find(".png") != str::npos || file.find("anims/inventory/") != str::npos)
                    group->mAssets.AddAsset(file, boost::shared_ptr<TAsset>(), false);
            group->mLoaded = true;
            OverlayCursor* cursor = OverlayCursor::Create(TPoint(1, 1));
            {
                TPostSink sink;
                sink.OnGameMessage([cursor](GameWindowMessage const& m) {
                    if (m.command == "PickUpItem") cursor->PickUpItem(m.param1, m.sprite);
                    if (m.command == "ClearHand") cursor->ClearHand();
                });
                TInventory bag(TVec2(93.0f, 686.0f), nullptr);
                body(bag, sink, *cursor);
            }
            OverlayCursor::ShutDown();
            TResourceManager::Shutdown();
        });
    }

    static void AddPicture(TInventory& bag, char const* name) {
        boost::shared_ptr<TTexture> key = TResourceManager::GetInstance()->GetTexture("key");
        bag.CreateItem(name, str(name) + " text", TSprite::Create(0, key), "key", str(name) + "_obj");
    }
    // Three items in the open, fully unrolled bag.
    static void ThreeItemsOpen(TInventory& bag, TPostSink& sink) {
        for (char const* name : {"key", "lamp", "coin"}) {
            AddPicture(bag, name);
            bag.AddItem(name);
        }
        ASSERT_TRUE(bag.OnMouseDown(kBag));
        bag.Update(0.5f);
        bag.Draw();
        sink.Collect();
    }

    TGameDriver game;
};

TEST_F(InventoryTest, StartsClosedAndReportsIt) {
    Run([](TInventory& bag, TPostSink& sink, OverlayCursor& cursor) {
        EXPECT_FALSE(bag.IsOpen());
        EXPECT_EQ(0.0f, bag.GetOpenFraction());
        EXPECT_EQ(&bag, cursor.mInventory);
        EXPECT_EQ((std::vector<std::string>{"Action/Chapter/SetGlobalState(player.gui_bag_action,close,)"}),
                  sink.Collect());
        // Items made by the chapter wait out of the bag.
        AddPicture(bag, "key");
        EXPECT_FALSE(bag.IsItemInInventory("key"));
        EXPECT_TRUE(bag.GetCells().empty());
    });
}

TEST_F(InventoryTest, StripLayoutAndUnrolling) {
    Run([](TInventory& bag, TPostSink& sink, OverlayCursor&) {
        for (char const* name : {"key", "lamp", "coin"}) {
            AddPicture(bag, name);
            bag.AddItem(name);
        }
        EXPECT_FALSE(bag.IsOpen()) << "adding does not open the bag";
        ASSERT_EQ(3u, bag.GetCells().size());
        float const w = static_cast<float>(bag.GetCells().front()->mTexture->GetWidth());
        std::vector<float> cells, pictures;
        for (auto const& cell : bag.GetCells()) cells.push_back(cell->mDrawSpec.mMatrix[2].x);
        for (auto const& picture : bag.GetShownItems()) pictures.push_back(picture->mDrawSpec.mMatrix[2].x);
        EXPECT_EQ((std::vector<float>{0.0f, w, 2 * w}), cells);
        EXPECT_EQ((std::vector<float>{34.0f, 102.0f, 170.0f}), pictures);
        EXPECT_FLOAT_EQ(3 * w, bag.GetStripWidth());

        // The player's click opens the bag; the strip unrolls over 0.4 s, the pictures one by one.
        ASSERT_TRUE(bag.OnMouseDown(kBag));
        EXPECT_TRUE(bag.IsOpen());
        EXPECT_TRUE(bag.IsPlayerOpened());
        EXPECT_EQ((std::vector<std::string>{"Action/Chapter/SetGlobalState(player.gui_bag_action,close,)",
                                            "Action/Chapter/SetGlobalState(player.gui_bag_action,open,)"}),
                  sink.Collect());
        std::vector<int> shownByTick;
        for (int tick = 0; tick < 6; ++tick) {
            bag.Draw();
            int shown = 0;
            for (auto const& picture : bag.GetShownItems()) shown += picture->mDrawSpec.mAlpha == 1.0f;
            shownByTick.push_back(shown);
            bag.Update(0.08f);
        }
        // Visible widths 0, 40.8, 81.6, 122.4, 163.2 and 204 against the pictures' 34, 102 and 170.
        EXPECT_EQ((std::vector<int>{0, 1, 1, 2, 2, 3}), shownByTick);
        EXPECT_FLOAT_EQ(1.0f, bag.GetOpenFraction());
        // Half-way, the second cell is clipped to what is visible and the third hidden.
        bag.OnMouseDown(kBag);
        bag.Update(0.2f);
        bag.Draw();
        auto cell = bag.GetCells().begin();
        EXPECT_TRUE((*cell)->mVisible);
        ++cell;
        EXPECT_TRUE((*cell)->mVisible);
        EXPECT_TRUE((*cell)->mDrawSpec.mFlags & TDrawSpec::kUseSourceRect);
        EXPECT_EQ(static_cast<uint32_t>(1.5f * w - w), (*cell)->mDrawSpec.mSourceRect.Width());
        ++cell;
        EXPECT_FALSE((*cell)->mVisible);
    });
}

TEST_F(InventoryTest, PressTakesAnItemAndDragThresholdMakesADrop) {
    struct Case {
        char const* what;
        int moveBy;   // pointer moves right before the release, from the item's press point
        bool simple;  // the release keeps the item in hand as a plain pick-up
    };
    for (Case const c : {Case{"still", 0, true}, Case{"20 px", 20, true}, Case{"21 px", 21, false}}) {
        SCOPED_TRACE(c.what);
        Run([&](TInventory& bag, TPostSink& sink, OverlayCursor& cursor) {
            ThreeItemsOpen(bag, sink);
            TPoint const press = ItemPress(0);
            ASSERT_TRUE(bag.OnMouseDown(press));
            std::vector<std::string> const taken = sink.Collect();
            EXPECT_EQ((std::vector<std::string>{"Action/Cursor/PickUpItem(key,,)"}), taken);
            EXPECT_TRUE(cursor.GetDragMode());
            EXPECT_TRUE(bag.GetRecords().front()->inHand);
            EXPECT_FALSE(bag.GetRecords().front()->sprite->mVisible);

            TPoint const release(press.x + c.moveBy, press.y - 100);  // off the strip, into the room
            bag.OnMouseMove(TPoint(press.x + c.moveBy, press.y));
            bool const took = bag.OnMouseUp(release);
            std::vector<std::string> const after = sink.Collect();
            if (c.simple) {
                EXPECT_TRUE(took);
                EXPECT_FALSE(cursor.GetDragMode()) << "the hand keeps the item";
                EXPECT_EQ((std::vector<std::string>{
                              "Action/Chapter/SetGlobalState(player.tutorial_picked_up_item,simple,)"}),
                          after);
            } else {
                // A drop in the room: the bag leaves it to the room and the overlay's rule.
                EXPECT_FALSE(took);
                EXPECT_TRUE(cursor.GetDragMode());
                EXPECT_TRUE(after.empty());
            }
            EXPECT_EQ(str("key"), cursor.GetItemInHand());
        });
    }
}

TEST_F(InventoryTest, ItemInHandGoesBackOrIsUsedOnAnother) {
    Run([](TInventory& bag, TPostSink& sink, OverlayCursor& cursor) {
        ThreeItemsOpen(bag, sink);
        bag.OnMouseDown(ItemPress(0));
        bag.OnMouseUp(ItemPress(0));
        sink.Collect();
        ASSERT_EQ(str("key"), cursor.GetItemInHand());

        // Another item: used on it once (the click's release is no drop), the hand keeps the key.
        EXPECT_TRUE(bag.OnMouseDown(ItemPress(2)));
        EXPECT_FALSE(bag.OnMouseUp(ItemPress(2)));
        EXPECT_EQ((std::vector<std::string>{"Action/Cursor/ItemUsedOnItem(used_item.coin,key,)"}),
                  sink.Collect());
        EXPECT_EQ(str("key"), cursor.GetItemInHand());

        // Its own (empty-looking) cell: back into the strip.
        EXPECT_TRUE(bag.OnMouseDown(ItemPress(0)));
        EXPECT_EQ(str(), cursor.GetItemInHand());
        EXPECT_FALSE(bag.GetRecords().front()->inHand);
        EXPECT_TRUE(bag.GetRecords().front()->sprite->mVisible);

        // A drag of the lamp released on the key uses it there.
        bag.OnMouseDown(ItemPress(1));
        bag.OnMouseMove(ItemPress(0));
        sink.Collect();
        EXPECT_TRUE(bag.OnMouseUp(ItemPress(0)));
        EXPECT_EQ((std::vector<std::string>{"Action/Cursor/ItemUsedOnItem(used_item.key,lamp,)"}),
                  sink.Collect());
    });
}

TEST_F(InventoryTest, ScriptsAndPlayerOpening) {
    Run([](TInventory& bag, TPostSink& sink, OverlayCursor&) {
        AddPicture(bag, "key");
        bag.AddItem("key");
        sink.Collect();
        // A script opens and closes a bag the player has not touched, reporting nothing.
        bag.OrderOpenBag(true);
        EXPECT_TRUE(bag.IsOpen());
        bag.OrderOpenBag(false);
        EXPECT_FALSE(bag.IsOpen());
        EXPECT_TRUE(sink.Collect().empty());

        // The player's open wins over scripts until ForceCloseBag.
        bag.OnMouseDown(kBag);
        bag.OrderOpenBag(false);
        EXPECT_TRUE(bag.IsOpen());
        sink.Collect();
        bag.ForceCloseBag();
        EXPECT_FALSE(bag.IsOpen());
        EXPECT_FALSE(bag.IsPlayerOpened());
        EXPECT_EQ((std::vector<std::string>{"Action/Chapter/SetGlobalState(player.gui_bag_action,close,)"}),
                  sink.Collect());
        bag.OrderOpenBag(true);
        EXPECT_TRUE(bag.IsOpen());

        // The last item leaving an open bag closes it as the player would.
        bag.RemoveItem("key");
        EXPECT_FALSE(bag.IsOpen());
        EXPECT_TRUE(bag.GetCells().empty());
        EXPECT_EQ((std::vector<std::string>{"Action/Chapter/SetGlobalState(player.gui_bag_action,close,)"}),
                  sink.Collect());
    });
}

TEST_F(InventoryTest, RecordsSharingANameAndUnknownNames) {
    Run([](TInventory& bag, TPostSink&, OverlayCursor&) {
        AddPicture(bag, "coin");
        AddPicture(bag, "key");
        AddPicture(bag, "coin");
        bag.GoingToTakeItem("coin");
        EXPECT_EQ(2u, bag.GetActiveItemList().size());
        bag.AddItem("coin");
        EXPECT_EQ(2u, bag.GetCells().size());
        EXPECT_EQ(2u, bag.GetActiveItemList().size());
        for (auto const* record : bag.GetActiveItemList()) EXPECT_FALSE(record->beingPicked);
        bag.RemoveItem("coin");
        EXPECT_FALSE(bag.GetRecords().front()->inBag);
        EXPECT_TRUE(bag.GetRecords().back()->inBag);
        EXPECT_TRUE(bag.IsItemInInventory("coin"));
        EXPECT_EQ(1u, bag.GetCells().size());
        // The remaining coin moves to the first place.
        EXPECT_EQ(34.0f, bag.GetRecords().back()->sprite->mDrawSpec.mMatrix[2].x);

        for (auto const& change : std::vector<std::function<void()>>{
                 [&] { bag.AddItem("ghost"); }, [&] { bag.RemoveItem("ghost"); },
                 [&] { bag.GoingToTakeItem("ghost"); }, [&] { bag.SetItemInHand("ghost", true); },
                 [&] { bag.ActivateItem("ghost", true); }, [&] { bag.ShowItem("ghost", false); }}) {
            change();
            EXPECT_EQ(1u, bag.GetActiveItemList().size());
            EXPECT_EQ(1u, bag.GetCells().size());
        }
    });
}

}  // namespace
