// The room list in the sample chapter, played headless: each room shows its own photo, the
// study is locked (hovering it says "Locked", a press goes nowhere) until a script unlocks it,
// and a press on its photo then chooses it (the list asks the chapter for the room).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "game/gamemanager.h"
#include "game/wiseguy.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "hud/gui.h"
#include "hud/overlaycursor.h"
#include "hud/photo.h"
#include "hud/photoalbum.h"
#include "hud/roomlist.h"
#include "scene/chapter.h"
#include "scene/scene.h"

namespace {

std::string RoomListTopName() {
    TModalWindow* top = TWindowManager::GetInstance()->GetTopModalWindow();
    return top ? top->GetName().c_str() : "";
}

bool RoomListTurnUntil(TGameDriver& g, std::function<bool()> const& done, int turns = 300) {
    for (int i = 0; i < turns; ++i) {
        if (done()) return true;
        if (!g.Turn()) return false;
    }
    return done();
}

}  // namespace

TEST(RoomListPlayTest, TheLockedStudyOpensForAScriptAndAPressTakesThePlayerThere) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(RoomListTurnUntil(g, [] { return RoomListTopName() == "scripts/welcome.lua"; }));
        g.RunLua("NewGame()");
        ASSERT_TRUE(RoomListTurnUntil(g, [] { return RoomListTopName() == "ch1"; }));
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        ASSERT_NE(nullptr, window->GetChapter());
        TGui* gui = TWiseGuy::GetInstance()->mGui;
        ASSERT_NE(nullptr, gui);
        TRoomList* list = gui->GetRoomList();
        ASSERT_NE(nullptr, list);

        // One photo per room, each its own picture; the study starts locked.
        TPhoto* study = nullptr;
        for (auto const& photo : list->GetAlbum()->GetPhotos()) {
            EXPECT_TRUE(photo->mPicture) << photo->mName.c_str();
            if (photo->mName == "hall") {
                EXPECT_EQ(str("Room_Button_Hall"), photo->mTextureName);
            }
            if (photo->mName == "study") study = photo.get();
        }
        ASSERT_NE(nullptr, study);
        EXPECT_EQ(str("Room_Button_Study"), study->mTextureName);
        EXPECT_TRUE(study->mLocked);
        EXPECT_EQ(str("hall"), window->GetChapter()->GetCurrentScene()->GetName());

        // Hovering the locked photo says so; a press on it goes nowhere.
        TVec3 const origin = list->GetAlbum()->GetRoot()->mDrawSpec.mMatrix[2];
        int const x = static_cast<int>(origin.x + study->mPosition.x);
        int const y = static_cast<int>(origin.y + study->mPosition.y);
        g.MoveMouse(x, y);
        ASSERT_TRUE(RoomListTurnUntil(
            g, [] { return OverlayCursor::overlayCursor->GetText() == "Locked"; }, 50));
        g.Click(x, y);
        g.Turns(30);
        EXPECT_EQ(str("hall"), window->GetChapter()->GetCurrentScene()->GetName());
        EXPECT_NE(str("study"), list->GetAlbum()->GetSelected());

        // A script unlocks it; a press then changes the room and the label.
        g.RunCommander("SetRoomButtonActive('study', true)");
        EXPECT_FALSE(study->mLocked);
        // The hover text follows the photo the pointer comes to.
        g.MoveMouse(x, y - 200);
        g.Turns(5);
        g.MoveMouse(x, y);
        ASSERT_TRUE(RoomListTurnUntil(
            g, [] { return OverlayCursor::overlayCursor->GetText() == "Study"; }, 50));
        g.Click(x, y);
        g.Turns(2);
        EXPECT_EQ(str("study"), list->GetAlbum()->GetSelected());
    });
}
