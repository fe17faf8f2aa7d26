// The HUD's room list: the row's layout for one to five rooms, the photos' animation, the
// highlight and hover texts under the pointer, presses on locked, current and other photos,
// the location label's text and the list the save keeps.
#include "hud/roomlist.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/gamewindowmessage.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "ho/support/gamedriver.h"
#include "hud/gui.h"
#include "hud/guilocation.h"
#include "hud/guimainmenubutton.h"
#include "hud/photoalbum.h"
#include "hud/progressbar.h"

namespace {

// Gathers, in queue order, the rooms that queued chapter messages ask to change to. It reads the
// queue without emptying it, so two calls in a row give the same answer and requests from earlier
// presses stay in the count. Messages of another class fail the cast and are skipped.
std::vector<str> QueuedSceneChanges() {
    std::vector<str> rooms;
    for (TMessage* message : TWindowManager::GetInstance()->GetQueuedMessages()) {
        auto* posted = message->GetCast<GameWindowMessage>();
        if (posted && posted->type == "Action" && posted->target == "Chapter" &&
            posted->command == "SetScene")
            rooms.push_back(posted->param1);
    }
    return rooms;
}

// True if the text is either on the cursor now or the next one due, so a test need not wait for
// the change to finish. Without a cursor overlay it is false, so a test that uses it must create
// one first.
bool CursorTextIs(str const& text) {
    OverlayCursor* cursor = OverlayCursor::overlayCursor;
    return cursor && (cursor->GetText() == text || cursor->GetNextText() == text);
}

// Four rooms at (2, 477): hall (current), study, cellar (locked), attic.
std::unique_ptr<TRoomList> FourRooms() {
    auto list = std::make_unique<TRoomList>(TVec2(2.0f, 477.0f));
    list->AddButton("hall", "The hall", "hall_icon", false);
    list->AddButton("study", "The study", "study_icon", false);
    list->AddButton("cellar", "The cellar", "cellar_icon", true);
    list->AddButton("attic", "The attic", "attic_icon", false);
    // Comes after the buttons because a name without a photo leaves the selection as it was. No
    // label is attached yet, so this call sets no label text.
    list->SetRoom("hall");
    return list;
}

}  // namespace

// The photos share the span from x = 32 to x = 155, which is 123 wide. The spacing is 123 / (rooms
// - 1), for example 123 / 3 = 41 for four rooms, and a single room sits in the middle at 93.5.
TEST(RoomListTest, RowLayoutByRoomCount) {
    struct Case {
        int rooms;
        std::vector<float> xs;
        float spacing;
        // In these cases it is 0 up to two rooms, a quarter of the spacing for four (41 / 4 =
        // 10.25) and half of it for five (30.75 / 2 = 15.375).
        float hoverOffset;
    };
    std::vector<Case> const cases = {
        {1, {93.5f}, 0.0f, 0.0f},
        {2, {32.0f, 155.0f}, 123.0f, 0.0f},
        {4, {32.0f, 73.0f, 114.0f, 155.0f}, 41.0f, 10.25f},
        {5, {32.0f, 62.75f, 93.5f, 124.25f, 155.0f}, 30.75f, 15.375f},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.rooms);
        TRoomList list(TVec2(2.0f, 477.0f));
        for (int i = 0; i < c.rooms; ++i)
            list.AddButton(str(("room" + std::to_string(i)).c_str()), "Room", "", false);
        TPhotoAlbum* album = list.GetAlbum();
        EXPECT_FLOAT_EQ(c.spacing, album->GetSpacing());
        EXPECT_FLOAT_EQ(c.hoverOffset, album->GetHoverOffset());
        ASSERT_EQ(c.xs.size(), album->GetPhotos().size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_FLOAT_EQ(c.xs[i], album->GetPhotos()[i]->mPosition.x);
            EXPECT_FLOAT_EQ(33.0f, album->GetPhotos()[i]->mPosition.y);
        }
        // Low layers count up along the row from 0 and the first photo's high layer equals the
        // room count. With four rooms the last photo rests on layer 3 and a raised first photo
        // goes to 4, above it.
        if (c.rooms >= 2) {
            EXPECT_EQ(static_cast<int>(c.xs.size()) - 1, album->GetPhotos().back()->mLowLayer);
            EXPECT_EQ(c.rooms, album->GetPhotos().front()->mHighLayer);
        }
    }
}

// All three values cover their whole range in 0.3 s: brightness 0.35 to 1.0, scale 0.7 to 1.0 and
// angle 0.19625 to 0. A step of 0.1 s is therefore a third of each, such as 0.65 / 3 = 0.21667 for
// brightness.
TEST(RoomListTest, PhotoAnimationRunsAtItsRatesToItsLimits) {
    TRoomList list(TVec2(2.0f, 477.0f));
    list.AddButton("hall", "The hall", "", false);
    list.AddButton("study", "The study", "", false);
    TPhoto const& hall = *list.GetAlbum()->GetPhotos()[0];
    TPhoto const& study = *list.GetAlbum()->GetPhotos()[1];
    EXPECT_FLOAT_EQ(0.35f, hall.mBrightness);
    EXPECT_FLOAT_EQ(0.7f, hall.mScale);
    EXPECT_FLOAT_EQ(0.19625f, hall.mAngle);

    list.SetRoom("hall");
    list.Update(0.1f);
    EXPECT_NEAR(0.35f + 0.21666665f, hall.mBrightness, 1e-5);
    EXPECT_NEAR(0.8f, hall.mScale, 1e-5);
    EXPECT_NEAR(0.19625f - 0.06541666f, hall.mAngle, 1e-5);
    EXPECT_EQ(0, hall.mLayer);  // still below halfway
    // The scale is now about 0.9. The layer switches at 0.85, the middle between 0.7 and 1.0.
    list.Update(0.1f);
    EXPECT_EQ(2, hall.mLayer);  // past 0.85: the high layer
    // Far more time than the 0.3 s needed, so these steps show that the values stop at their
    // limits and do not overshoot.
    for (int i = 0; i < 10; ++i) list.Update(0.1f);
    EXPECT_FLOAT_EQ(1.0f, hall.mBrightness);
    EXPECT_FLOAT_EQ(1.0f, hall.mScale);
    EXPECT_FLOAT_EQ(0.0f, hall.mAngle);
    EXPECT_FLOAT_EQ(1.0f, hall.mColour.r);
    // The others stay at rest.
    EXPECT_FLOAT_EQ(0.35f, study.mBrightness);
    EXPECT_FLOAT_EQ(0.7f, study.mScale);

    // Another room becomes current: the hall goes back down to its low layer.
    list.SetRoom("study");
    // Going down uses the same rate: 0.2 s takes the scale from 1.0 to 0.8, which is under 0.85
    // again, so the layer drops back.
    list.Update(0.2f);
    EXPECT_NEAR(0.8f, hall.mScale, 1e-5);
    EXPECT_EQ(0, hall.mLayer);
    for (int i = 0; i < 10; ++i) list.Update(0.1f);
    EXPECT_FLOAT_EQ(0.35f, hall.mBrightness);
    EXPECT_FLOAT_EQ(0.7f, hall.mScale);
    EXPECT_FLOAT_EQ(0.19625f, hall.mAngle);
}

TEST(RoomListTest, PressesHoverTextsAndTheLabel) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        OverlayCursor::Create(TPoint(1, 1));
        TGuiLocation label(TVec2(58.0f, 483.0f));
        auto list = FourRooms();
        list->mLocation = &label;
        // Repeats the choice made in FourRooms, now that the label is attached, so that the label
        // receives the room's text.
        list->SetRoom("hall");
        EXPECT_EQ(str("The hall"), label.GetText());
        TPhotoAlbum* album = list->GetAlbum();

        // Row x along the album: point x - 2 - 10.25; photo index = that / 41.
        int const y = 477 + 33;
        // The 20 lands near the middle of a photo's 41 wide slot. For index 2 the x is 114, and
        // (114 - 12.25) / 41 = 2.48, which gives photo 2.
        auto pointAt = [&](int index) { return TPoint(2 + 10 + 41 * index + 20, y); };

        // The cellar is locked: hovering shows "Locked", a press is taken and posts nothing.
        EXPECT_FALSE(list->OnMouseMove(pointAt(2)));
        list->Update(0.013f);
        EXPECT_EQ(2, album->GetHoveredIndex());
        EXPECT_TRUE(CursorTextIs("Locked"));
        EXPECT_TRUE(list->OnMouseDown(pointAt(2)));
        EXPECT_EQ(str("hall"), album->GetSelected());

        // The current room: taken, nothing posted.
        list->OnMouseMove(pointAt(0));
        list->Update(0.013f);
        EXPECT_TRUE(CursorTextIs("The hall"));
        EXPECT_TRUE(list->OnMouseDown(pointAt(0)));
        // The queue still holds whatever the press on the cellar posted, so this one check covers
        // both the locked and the current room.
        EXPECT_TRUE(QueuedSceneChanges().empty());

        // Another unlocked room: chosen at once and asked for.
        list->OnMouseMove(pointAt(3));
        list->Update(0.013f);
        EXPECT_TRUE(CursorTextIs("The attic"));
        EXPECT_TRUE(list->OnMouseDown(pointAt(3)));
        // The selection moves with the press itself, before the queued request for the scene has
        // been handled.
        EXPECT_EQ(str("attic"), album->GetSelected());
        ASSERT_EQ(1u, QueuedSceneChanges().size());
        EXPECT_EQ(str("attic"), QueuedSceneChanges()[0]);

        // Outside the row: nothing taken, the hover text goes, the current room stays lit.
        EXPECT_FALSE(list->OnMouseDown(TPoint(500, 300)));
        list->OnMouseMove(TPoint(500, 300));
        list->Update(0.013f);
        EXPECT_EQ(-1, album->GetHoveredIndex());
        // The attic is lit because it is now the selected room, not because of the pointer.
        EXPECT_TRUE(album->GetPhotos()[3]->mLit);
        EXPECT_FALSE(album->GetPhotos()[0]->mLit);

        // Buttons off: the list takes nothing.
        list->ShowAllRooms(false);
        EXPECT_FALSE(list->OnMouseDown(pointAt(1)));
        EXPECT_FALSE(album->GetPhotos()[1]->mSprite->mVisible);
        list->ShowAllRooms(true);

        // A name without photo: the selection stays and the label says "Unknown".
        list->SetRoom("garden");
        EXPECT_EQ(str("attic"), album->GetSelected());
        EXPECT_EQ(str("Unknown"), label.GetText());

        // Locks and what the save keeps; becoming current unlocks.
        list->SetRoomButtonActive("study", false);
        list->SetRoomButtonActive("nowhere", false);
        std::map<str, bool> const locks = {
            {"attic", false}, {"cellar", true}, {"hall", false}, {"study", true}};
        EXPECT_TRUE(locks == list->GetRoomList());
        list->SetRoom("cellar");
        EXPECT_FALSE(list->GetRoomList().at("cellar"));
        // Locks the cellar too, although it is the current room: being current unlocks a room only
        // at the moment it is chosen.
        list->AllRooms(false);
        for (auto const& [name, locked] : list->GetRoomList()) EXPECT_TRUE(locked) << name.c_str();
        list->AllRooms(true);
        for (auto const& [name, locked] : list->GetRoomList()) EXPECT_FALSE(locked) << name.c_str();
        // The list goes first, while the cursor overlay that shows its hover texts and the label
        // it points to still exist.
        list.reset();
        OverlayCursor::ShutDown();
    });
}

TEST(RoomListTest, ASingleRoomDoesNotChangeItsHighlightUnderThePointer) {
    TRoomList list(TVec2(2.0f, 477.0f));
    list.AddButton("hall", "The hall", "", false);
    EXPECT_FLOAT_EQ(93.5f, list.GetAlbum()->GetPhotos()[0]->mPosition.x);
    // This point is on the photo, whose centre is at (2 + 93.5, 477 + 33) = (95.5, 510), yet a
    // lone room gets no hovered index.
    list.OnMouseMove(TPoint(100, 510));
    list.Update(0.013f);
    EXPECT_EQ(-1, list.GetAlbum()->GetHoveredIndex());
    EXPECT_FALSE(list.GetAlbum()->GetPhotos()[0]->mLit);
}

// The second rise would give 112.3 and is cut to 100. Each rise queues its own message carrying
// the new total, not the amount added, as text with one decimal.
TEST(RoomListTest, AProgressCounterCapsAtAHundredAndReportsEachRise) {
    TGameDriver game;
    game.RunEngine([](TGameDriver&) {
        TProgressBar progress;
        progress.AddProgress(42.3f);
        progress.AddProgress(70.0f);
        EXPECT_FLOAT_EQ(100.0f, progress.GetValue());
        std::vector<str> reported;
        for (TMessage* message : TWindowManager::GetInstance()->GetQueuedMessages()) {
            auto* posted = message->GetCast<GameWindowMessage>();
            if (posted && posted->command == "SetGlobalState" && posted->param1 == "ProgressBar")
                reported.push_back(posted->param2);
        }
        ASSERT_EQ(2u, reported.size());
        EXPECT_EQ(str("42.3"), reported[0]);
        EXPECT_EQ(str("100.0"), reported[1]);
    });
}

// Rooms and the active room given before CInit must be kept by the HUD and passed on once its list
// and label exist, so the calls before CInit have to stay ahead of it here.
TEST(RoomListTest, TheHudTakesTheRoomsListedBeforeItsSetUpAndForwardsTheRoomChanges) {
    TGameDriver game;
    game.RunEngine([](TGameDriver& g) {
        ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
        auto* gui = new TGui;
        gui->AddRoomButton("hall", "The hall", "", false);
        gui->AddRoomButton("study", "The study", "", true);
        gui->SetActiveRoom("hall");
        gui->CInit();
        TRoomList* list = gui->GetRoomList();
        ASSERT_NE(nullptr, list);
        EXPECT_NE(nullptr, dynamic_cast<TGuiMainMenuButton*>(gui->GetPart(TGui::kMenuButtonPart)));
        auto* label = dynamic_cast<TGuiLocation*>(gui->GetPart(TGui::kLocationPart));
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(str("hall"), list->GetAlbum()->GetSelected());
        EXPECT_EQ(str("The hall"), label->GetText());
        EXPECT_TRUE(list->GetRoomList().at("study"));

        // Making the locked study active also unlocks it, as SetRoom does on the list itself.
        gui->SetActiveRoom("study");
        EXPECT_EQ(str("The study"), label->GetText());
        EXPECT_FALSE(list->GetRoomList().at("study"));
        gui->SetRoomButtonActive("hall", false);
        EXPECT_TRUE(list->GetRoomList().at("hall"));
        // Switches the row as a whole through one flag, apart from the lock each room has.
        gui->SetRoomButtonsActive(false);
        EXPECT_FALSE(list->mButtonsActive);
        // The list and label pointers belong to the HUD's parts and must not be used after this.
        delete gui;
    });
}
