// The cursor overlay in the running game, on the sample cursors and object pictures: the
// player's events go through the game's own loop (the overlay first, then the windows) to a
// room stand-in whose zones lie over the pictures. Resting on a zone shows its hover text
// beside the pointer once the wait and the fade are over; nine presses on empty room start the
// punishment, whose cursor spins frame by frame, and post the one-time warning.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/supercommanderscript.h"
#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "ho/support/gamedriver.h"
#include "scene/clickzone.h"

namespace {

// A room as far as the cursor sees it: pictures with zones over them; a press no zone takes
// is a miss, as the game screen counts it.
class TCursorRoomWindow : public TModalWindow {
public:
    void Add(char const* picture, int x, int y, char const* hoverText) {
        boost::shared_ptr<TSprite> sprite =
            TSprite::Create(1, TTexture::Get(str("images/objects/") + picture + ".png"));
        sprite->mDrawSpec.mMatrix[2].x = static_cast<float>(x);
        sprite->mDrawSpec.mMatrix[2].y = static_cast<float>(y);
        sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;  // placed by the top-left corner
        auto zone = std::make_unique<TClickZone>(true, picture, "alpha", sprite, TRect());
        zone->SetCursorChanger(true);
        zone->SetCursorName("cur_magnify");
        zone->SetCursorText(hoverText);
        sprites.push_back(sprite);
        zones.push_back(std::move(zone));
    }
    void Draw() override {
        TBegin2d block;
        for (auto const& sprite : sprites) sprite->Draw(TDrawSpec(), -1);
    }
    bool OnMouseMove(TPoint const& point) override {
        for (auto const& zone : zones)
            if (zone->OnMouseMove(point, false)) return true;
        return false;
    }
    bool OnMouseDown(TPoint const& point) override {
        for (auto const& zone : zones)
            if (zone->OnMouseDown(point, false)) return true;
        OverlayCursor::GetInstance()->CountMiss();
        return true;
    }
    bool OnMessage(TMessage* message) override {
        if (auto* script = message->GetCast<SuperCommanderScript>()) {
            scripts.push_back(script->script.c_str());
            return true;
        }
        return TModalWindow::OnMessage(message);
    }

    std::vector<boost::shared_ptr<TSprite>> sprites;
    std::vector<std::unique_ptr<TClickZone>> zones;
    std::vector<std::string> scripts;
};

// White pixels of the hover text's line below right of the pointer.
int WhiteBesidePointer(TGameDriver& g, TPoint const& pointer) {
    int count = 0;
    for (int y = pointer.y + 42; y < pointer.y + 72; y += 2)
        for (int x = pointer.x + 40; x < pointer.x + 110; x += 2)
            if ((g.Pixel(x, y) & 0xF0F0F0) == 0xF0F0F0) ++count;
    return count;
}

// The pixels of a square around the pointer, where the cursor is drawn.
std::vector<uint32_t> AroundPointer(TGameDriver& g, TPoint const& pointer) {
    std::vector<uint32_t> pixels;
    for (int y = pointer.y - 30; y < pointer.y + 30; y += 2)
        for (int x = pointer.x - 30; x < pointer.x + 30; x += 2) pixels.push_back(g.Pixel(x, y));
    return pixels;
}

}  // namespace

TEST(OverlayCursorGame, HoverTextOverAZoneAndThePunishmentOfRandomClicks) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        g.RunLua("CreateNewUser('Ann')");  // a new player: neither punished nor finished
        g.Turns(5);
        auto* room = new TCursorRoomWindow;
        room->SetName("Cursor Room");
        room->SetWindowPos(0, 0);
        room->SetWindowSize(1024, 768);
        room->Add("candle", 500, 250, "Candle");
        room->Add("box", 600, 450, "Music box");
        TWindowManager::GetInstance()->PushModal(room);
        OverlayCursor* cursor = OverlayCursor::overlayCursor;
        ASSERT_NE(nullptr, cursor);
        EXPECT_FALSE(cursor->mSystemMode);

        // The pointer comes to rest on the candle: the magnifier at once, the text after the
        // half-second wait and the quarter-second fade.
        TPoint const candle(520, 305);
        g.MoveMouse(candle.x - 200, candle.y);
        g.Turns(2);
        g.MoveMouse(candle.x - 1, candle.y);
        g.MoveMouse(candle.x, candle.y);
        g.Turns(2);
        // The room's zones are click zones.
        auto const* zone = static_cast<TClickZone const*>(cursor->GetHoveringZone());
        EXPECT_EQ(str("candle"), zone ? zone->GetName() : str());
        EXPECT_EQ(OverlayCursor::kCursorMagnify, cursor->GetCursorType());
        g.Turns(40);  // 0.4 s
        g.DrawWithoutTurn();
        EXPECT_EQ(0, WhiteBesidePointer(g, candle));
        g.Turns(36);  // 0.76 s
        EXPECT_FLOAT_EQ(1.0f, cursor->GetTextAlpha());
        g.DrawWithoutTurn();
        EXPECT_GT(WhiteBesidePointer(g, candle), 8);

        // Nine presses on empty room: the ninth starts the punishment and posts the warning.
        TPoint const empty(300, 150);
        g.MoveMouse(empty.x, empty.y);
        g.MoveMouse(empty.x + 1, empty.y);
        g.Turns(40);
        EXPECT_EQ(nullptr, cursor->GetHoveringZone());
        g.DrawWithoutTurn();
        std::vector<uint32_t> const still = AroundPointer(g, cursor->mPos);
        g.DrawWithoutTurn();
        EXPECT_EQ(still, AroundPointer(g, cursor->mPos));  // at rest, frame after frame alike
        for (int i = 0; i < 9; ++i) {
            TEvent press;
            press.type = TEvent::kMouseDown;
            press.x = cursor->mPos.x;
            press.y = cursor->mPos.y;
            g.Post(press);
            press.type = TEvent::kMouseUp;
            g.Post(press);
            g.Turns(3);
        }
        EXPECT_TRUE(cursor->mInverted);
        EXPECT_EQ(std::vector<std::string>{OverlayCursor::kPunishmentWarning}, room->scripts);
        g.DrawWithoutTurn();
        std::vector<uint32_t> const first = AroundPointer(g, cursor->mPos);
        g.DrawWithoutTurn();
        EXPECT_NE(first, AroundPointer(g, cursor->mPos));  // it spins

        // Over after four seconds of moves; a second punishment warns no more.
        TGameDriver::Advance(4100);
        g.MoveMouse(301, 150);
        g.MoveMouse(300, 150);
        g.Turns(3);
        EXPECT_FALSE(cursor->mInverted);
        for (int i = 0; i < 9; ++i) g.Click(cursor->mPos.x, cursor->mPos.y);
        g.Turns(30);
        EXPECT_TRUE(cursor->mInverted);
        EXPECT_EQ(1u, room->scripts.size());

        TWindowManager::GetInstance()->PopModal(room->GetIdText());
        g.Turns(2);
    });
}
