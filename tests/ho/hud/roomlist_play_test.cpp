// The room list in the sample chapter, played headless: each room shows its own photo, the
// study is locked (hovering it says "Locked", a press goes nowhere) until a script unlocks it,
// and a press on its photo then takes the player there: the location label shows the room's
// name in new pixels.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/wiseguy.h"
#include "core/math/color32.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "hud/gui.h"
#include "hud/guilocation.h"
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

bool RoomListTurnUntil(TGameDriver& g, std::function<bool()> const& done,
                       int turns = TGameDriver::kLoadTurns) {
    for (int i = 0; i < turns; ++i) {
        if (done()) return true;
        if (!g.Turn()) return false;
    }
    return done();
}

// The label's text picture, read back.
std::vector<uint32_t> RoomListLabelPixels(TGuiLocation const& label) {
    std::vector<uint32_t> pixels;
    auto sprite = label.GetTextSprite();
    if (!sprite || !sprite->mTexture) return pixels;
    TColor32* texels = nullptr;
    unsigned int pitch = 0;
    if (!sprite->mTexture->Lock(&texels, &pitch)) return pixels;
    for (unsigned y = 0; y < sprite->mTexture->GetHeight(); ++y)
        for (unsigned x = 0; x < sprite->mTexture->GetWidth(); ++x)
            pixels.push_back(texels[y * pitch + x].argb);
    sprite->mTexture->Unlock();
    return pixels;
}

}  // namespace

TEST(RoomListPlayTest, TheLockedStudyOpensForAScriptAndAPressTakesThePlayerThere) {
    TGameDriver game;
    game.RunGame([](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(RoomListTurnUntil(g, [] { return RoomListTopName() == "ch1"; }));
        auto* window = dynamic_cast<gamewindow*>(TGameManager::GetInstance()->mCurrentElementWindow);
        ASSERT_NE(nullptr, window);
        ASSERT_NE(nullptr, window->GetChapter());
        TGui* gui = TWiseGuy::GetInstance()->mGui;
        ASSERT_NE(nullptr, gui);
        TRoomList* list = gui->GetRoomList();
        auto* label = dynamic_cast<TGuiLocation*>(gui->GetPart(TGui::kLocationPart));
        ASSERT_NE(nullptr, label);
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
        ASSERT_TRUE(RoomListTurnUntil(
            g, [&] { return label->GetText() == str("Hall"); }, 50));
        std::vector<uint32_t> const hallLabel = RoomListLabelPixels(*label);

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
        ASSERT_TRUE(RoomListTurnUntil(
            g, [&] { return window->GetChapter()->GetCurrentScene()->GetName() == str("study"); }, 300));
        ASSERT_TRUE(RoomListTurnUntil(
            g, [&] { return label->GetText() == str("Study"); }, 100));
        EXPECT_EQ(str("study"), list->GetAlbum()->GetSelected());
        std::vector<uint32_t> const studyLabel = RoomListLabelPixels(*label);
        EXPECT_FALSE(studyLabel.empty());
        EXPECT_NE(hallLabel, studyLabel);
    });
}
