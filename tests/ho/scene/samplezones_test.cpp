// Click zones over the sample chapter's object pictures on the headless engine: clicks given
// as player events reach a room stand-in window, whose zones answer as the pictures' opaque
// pixels say, and what the zones post comes back to that window through the window manager's
// queue, in click order.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "ho/support/gamedriver.h"
#include "ho/support/postsink.h"
#include "scene/clickzone.h"

namespace {

// What a room does with a press: its zones in their sorted order, the first hit takes it. It
// writes down the game messages that come back to it.
class TZoneRoomWindow : public TModalWindow {
public:
    bool OnMouseDown(TPoint const& point) override {
        for (TClickZone* zone : zones)
            if (zone->IsActive() && zone->OnMouseDown(point, false)) return true;
        return false;
    }
    bool OnMessage(TMessage* message) override {
        if (auto* game = message->GetCast<GameWindowMessage>()) {
            seen.push_back(TPostSink::Line(*game));
            return true;
        }
        return TModalWindow::OnMessage(message);
    }

    std::list<TClickZone*> zones;
    std::vector<std::string> seen;
};

struct TPlacedPicture {
    char const* name;
    int x, y;
    int layer;
    bool active;
};

}  // namespace

TEST(SampleZonesTest, ZonesOverTheObjectPicturesAnswerAsTheirPixelsSay) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        OverlayCursor* cursor = OverlayCursor::Create(TPoint(1, 1));
        auto* room = new TZoneRoomWindow;
        room->SetName("Zone Room");
        room->SetWindowPos(0, 0);
        room->SetWindowSize(1024, 768);
        TWindowManager::GetInstance()->PushModal(room);

        // The open door lies over the closed one on a higher layer, but is not active yet.
        TPlacedPicture const placed[] = {
            {"door_closed", 760, 150, 1, true}, {"door_open", 760, 150, 2, false},
            {"candle", 500, 250, 1, true},      {"coin", 400, 650, 1, true},
            {"clue_card", 300, 400, 1, true},   {"key", 100, 600, 1, true},
            {"box", 600, 450, 1, true},         {"arrow_left", 20, 680, 3, true},
            {"arrow_right", 900, 680, 3, true},
        };
        std::vector<std::unique_ptr<TClickZone>> owned;
        for (auto const& p : placed) {
            boost::shared_ptr<TTexture> texture = TTexture::Get(str("images/objects/") + p.name + ".png");
            ASSERT_TRUE(texture) << p.name;
            ASSERT_TRUE(texture->HasAlpha()) << p.name;
            boost::shared_ptr<TSprite> sprite = TSprite::Create(p.layer, texture);
            sprite->mDrawSpec.mMatrix[2].x = static_cast<float>(p.x);
            sprite->mDrawSpec.mMatrix[2].y = static_cast<float>(p.y);
            sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;  // placed by the top-left corner
            owned.push_back(std::make_unique<TClickZone>(p.active, p.name, "alpha", sprite, TRect()));
            room->zones.push_back(owned.back().get());
        }
        room->zones.sort(compare_clickzoneptr);
        EXPECT_EQ(str("arrow_left"), room->zones.front()->GetName());
        EXPECT_EQ(str("door_open"), room->zones.back()->GetName());

        struct {
            int x, y;
        } const clicks[] = {
            {845, 335},  // the closed door's middle (the open one is switched off)
            {761, 151},  // above the door's arch: transparent
            {520, 305},  // the candle
            {501, 251},  // beside the flame: transparent
            {116, 618},  // the key's hole: transparent
            {160, 618},  // the key's shaft
            {422, 672},  // the coin
            {342, 454},  // the clue card
            {940, 710},  // the arrow on to the study
            {21, 681},   // the left arrow's corner: transparent
            {60, 710},   // the arrow back to the hall
        };
        for (auto const& click : clicks) g.Click(click.x, click.y);
        g.Turns(40);
        std::vector<std::string> const expected{
            "MouseEvent/Scene/MouseClick(door_closed,,)", "MouseEvent/Scene/MouseClick(candle,,)",
            "MouseEvent/Scene/MouseClick(key,,)",         "MouseEvent/Scene/MouseClick(coin,,)",
            "MouseEvent/Scene/MouseClick(clue_card,,)",   "MouseEvent/Scene/MouseClick(arrow_right,,)",
            "MouseEvent/Scene/MouseClick(arrow_left,,)",
        };
        EXPECT_EQ(expected, room->seen);

        // With the key in hand the box is used, and the door, open now, takes the press.
        room->seen.clear();
        cursor->PickUpItem("key", boost::shared_ptr<TSprite>());
        for (TClickZone* zone : room->zones) zone->SetActive(zone->GetName() != str("door_closed"));
        g.Click(660, 495);
        g.Click(900, 400);
        g.Turns(10);
        EXPECT_EQ((std::vector<std::string>{"MouseEvent/Scene/UseObject(box,key,)",
                                            "MouseEvent/Scene/UseObject(door_open,key,)"}),
                  room->seen);

        TWindowManager::GetInstance()->PopModal(room->GetIdText());
        g.Turns(2);
        OverlayCursor::ShutDown();
    });
}
