// The game window's message dispatch on the sample chapter, headless: every request of the
// protocol with what it does and whether it is taken, the hidden-object test with the points
// of its pick-up script, the clue-card pick-up, the miss counting and its penalty, the pause
// block, and messages that are not the game window's or name something gone.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>

#include "base/blocksystem.h"
#include "base/gamewindowmessage.h"
#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "base/supercommanderscript.h"
#include "base/telement.h"
#include "base/tlevel.h"
#include "base/wiseguy.h"
#include "clues/card.h"
#include "clues/carddeck.h"
#include "clues/cluesystem.h"
#include "commander/supercommander.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "frontend/settings.h"
#include "game/gamemanager.h"
#include "gamewindow/gamescreen.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "hud/gui.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/grayobject.h"
#include "scene/greenobject.h"
#include "scene/scene.h"
#include "scene/scriptedobject.h"
#include "scene/scriptedobjectstate.h"
#include "scene/zoom.h"

namespace {

class GameWindowDispatchTest : public ::testing::Test {
protected:
    using TBody = std::function<void(TGameDriver&)>;

    // The sample chapter (hall and study) in a started game window on its own level.
    void Run(TBody const& body) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            OverlayCursor::Create(TPoint(1, 1));
            TSettings::CreateSettings()->CreateNewUser("Ann");
            SuperCommander::GetInstance();
            ResGroup* group = TResourceManager::GetInstance()->GetResGroup("ch1");
            ASSERT_NE(nullptr, group);
            group->mAssets.mAutoLoad = true;
            group->mLoaded = true;
            element.mName = "ch1";
            element.mType = "chapter";
            element.mStartLevel = "hall";
            tLevel hall;
            hall.mName = "hall";
            hall.mFile = "rooms/hall.xml";
            hall.mOpen = true;
            tLevel study;
            study.mName = "study";
            study.mFile = "rooms/study.xml";
            element.mLevels = {hall, study};
            level = new TModalWindow;
            level->SetName(element.mName);
            window = new gamewindow;
            level->AdoptChild(window, false);
            TWindowManager::GetInstance()->PushModal(level);
            window->SendChapterData(&element);
            window->Start();
            cursor = OverlayCursor::GetInstance();
            g.ClearLog();
            body(g);
            PopAll();
            g.Turns(2);
            TWiseGuy::Shutdown();
            TGameManager::Shutdown();
            SuperCommander::Shutdown();
            TSettings::DeleteSettings();
            OverlayCursor::ShutDown();
            TResourceManager::Shutdown();
        });
    }
    static void PopAll() {
        TWindowManager* windows = TWindowManager::GetInstance();
        while (TModalWindow* top = windows->GetTopModalWindow()) {
            if (top == static_cast<TModalWindow*>(windows->GetScreen())) break;
            windows->PopModal(top->GetIdText());
        }
    }
    static str TopName() { return TWindowManager::GetInstance()->GetTopModalWindow()->GetName(); }

    // The game window's answer to one message handed to it directly.
    // Opens the card and makes it the active one at once: a script's flip takes 0.7 s of HUD ticks.
    void OpenCard(str card) {
        TGui* gui = window->GetGui();
        gui->SetActiveClue(card, true);
        for (int i = 0; i < 40; ++i) gui->GetClueSystem()->Update(0.05f);
        ASSERT_TRUE(gui->IsCardOpen(card));
    }

    bool Send(str type, str target, str command, str param1 = str(), str param2 = str(), str param3 = str(),
              str sender = str()) {
        GameWindowMessage message;
        message.type = type;
        message.target = target;
        message.command = command;
        message.param1 = param1;
        message.param2 = param2;
        message.param3 = param3;
        message.sender = sender;
        return window->OnMessage(&message);
    }
    // Whether the log holds the line (the sample command script logs every call it gets).
    bool Logged(std::string const& line) const { return game.Log().find(line) != std::string::npos; }
    chapter& Chapter() const { return *window->GetChapter(); }
    TScene& Hall() const { return *Chapter().GetScene("hall"); }

    // Gives the object a zone of its own: a picture at (x, y) with a blank texture of w x h.
    void PlaceZone(str object, float x, float y, unsigned w, unsigned h, str textureName) {
        boost::shared_ptr<TSprite> sprite = TSprite::Create(1, TTexture::Create(w, h, true));
        sprite->mDrawSpec.mMatrix[2].x = x;
        sprite->mDrawSpec.mMatrix[2].y = y;
        auto* zone = new TClickZone(true, object, "alpha", sprite, TRect(0, 0, 0, 0));
        zone->SetTextureName(textureName);
        Hall().AddClickZone(zone);
        Chapter().GetObjectByName(object)->SetClickZone(zone);
    }

    TGameDriver game;
    tElement element;
    TModalWindow* level = nullptr;
    gamewindow* window = nullptr;
    OverlayCursor* cursor = nullptr;
};

}  // namespace

// Every request of the protocol: whether it is taken, and what it did.
TEST_F(GameWindowDispatchTest, EveryRowOfTheProtocolActsAndAnswers) {
    Run([&](TGameDriver& g) {
        // A scripted lamp whose handlers print what reached them.
        auto* lamp = new TScriptedObject("lamp");
        auto* lit = new TScriptedObjectState("lit");
        lit->SetOwner("lamp");
        lit->LoadScript(TScriptedObjectState::kOnMouseOver, "print('lamp over')");
        lit->LoadScript(TScriptedObjectState::kOnMouseClick, "print('lamp click')");
        lit->LoadScript(TScriptedObjectState::kOnUseObject, "print('lamp use')");
        lamp->AddState(lit);
        lamp->SetState("lit", false);
        Hall().AddObject(lamp);
        TGui* gui = window->GetGui();
        TZoom* drawer = Chapter().GetZoomByName("drawer");
        ASSERT_NE(nullptr, drawer);
        boost::shared_ptr<TSprite> keySprite = TSprite::Create(0);

        struct TRow {
            char const* type;
            char const* target;
            char const* command;
            char const* param1;
            char const* param2;
            bool taken;
            std::function<void()> before;  // may be empty
            std::function<void()> check;   // after the posted messages ran; may be empty
        };
        auto logged = [&](char const* line) { return [&, line] { EXPECT_TRUE(Logged(line)) << line; }; };
        TRow const rows[] = {
            {"MouseEvent", "Gui", "Quit", "", "", true, {}, logged("QuitGame()")},
            {"MouseEvent", "Gui", "ClearHand", "", "", true, [&] { cursor->PickUpItem("key", keySprite); },
             [&] { EXPECT_FALSE(cursor->mItemInHand); }},
            {"MouseEvent", "Scene", "MouseMove", "lamp", "", true, {}, logged("lamp over")},
            {"MouseEvent", "Scene", "MouseMove", "nosuch", "", true, {}, {}},
            {"MouseEvent", "Scene", "MouseClick", "lamp", "", true, {}, logged("lamp click")},
            // A zoom window is clicked when no object has the name.
            {"MouseEvent",
             "Scene",
             "MouseClick",
             "drawer",
             "",
             true,
             {},
             [&] { EXPECT_TRUE(drawer->IsOpen() || drawer->IsOpening()); }},
            {"MouseEvent", "Scene", "UseObject", "lamp", "key", true, {}, logged("lamp use")},
            {"MouseEvent", "Scene", "UseObject", "nosuch", "key", true, {}, {}},
            {"MouseEvent", "Scene", "Other", "lamp", "", false, {}, {}},
            {"MouseEvent", "Chapter", "Quit", "", "", false, {}, {}},
            {"Load", "Gui", "CreateInventoryItem", "key", "", true, {}, {}},
            {"Load", "Gui", "Other", "", "", false, {}, {}},
            {"Action", "Cursor", "PickUpItem", "key", "", true, [&] { cursor->ClearHand(); },
             [&] { EXPECT_TRUE(cursor->ThisItemInHand("key")); }},
            {"Action", "Cursor", "ClearHand", "", "", true, {}, [&] { EXPECT_FALSE(cursor->mItemInHand); }},
            {"Action",
             "Cursor",
             "ItemUsedOnItem",
             "used_item.key",
             "door",
             true,
             {},
             [&] { EXPECT_EQ(str("used_on.door"), Chapter().GetGlobalState("used_item.key", "")); }},
            {"Action",
             "Gui",
             "SetRoomButtonsActive",
             "false",
             "",
             true,
             {},
             [&] { EXPECT_FALSE(gui->GetRoomButtonsActive()); }},
            {"Action",
             "Gui",
             "SetRoomButtonsActive",
             "true",
             "",
             true,
             {},
             [&] { EXPECT_TRUE(gui->GetRoomButtonsActive()); }},
            {"Action", "Gui", "AddProgress", "0.5", "", true, {}, {}},
            {"Action",
             "Gui",
             "AddItemToInventory",
             "key",
             "",
             true,
             {},
             [&] { EXPECT_TRUE(gui->IsItemInInventory("key")); }},
            {"Action",
             "Gui",
             "SetActiveClue",
             "card1",
             "dont_open",
             true,
             {},
             [&] {
                 // Chosen but face down: no active clue yet.
                 EXPECT_EQ(str(), gui->GetActiveClue());
                 EXPECT_FALSE(gui->IsCardOpen("card1"));
             }},
            {"Action",
             "Gui",
             "SetActiveClue",
             "card1",
             "",
             true,
             {},
             [&] { EXPECT_TRUE(gui->GetClueSystem()->GetActiveDeck()->GetCards()[0]->IsFlipping()); }},
            {"Action",
             "Gui",
             "SetActiveRoom",
             "study",
             "",
             true,
             {},
             [&] { EXPECT_EQ(str("study"), gui->GetActiveRoom()); }},
            {"Action", "Gui", "Quit", "", "", true, [&] { g.ClearLog(); }, logged("QuitGame()")},
            {"Action", "Gui", "Other", "", "", false, {}, {}},
            {"Action",
             "Chapter",
             "SetGlobalState",
             "door",
             "open",
             true,
             {},
             [&] { EXPECT_EQ(str("open"), Chapter().GetGlobalState("door", "")); }},
            {"Action",
             "Chapter",
             "FlushGlobalState",
             "door",
             "",
             true,
             {},
             [&] { EXPECT_EQ(str("unset"), Chapter().GetGlobalState("door", "unset")); }},
            {"Action", "Chapter", "SetScene", "study", "", true, {}, logged("FadeAndSetScene(\"study\")")},
            // A quote in the name stays in the name.
            {"Action", "Chapter", "SetScene", "it's", "", true, {}, logged("FadeAndSetScene(\"it's\")")},
            {"Action", "GameWindow", "ActivateGameScreen", "", "", true,
             [&] { window->GetGameScreen()->SetActive(false); },
             [&] { EXPECT_TRUE(window->GetGameScreen()->IsActive()); }},
            {"Action", "GameWindow", "Other", "", "", false, {}, {}},
            {"Action", "Nowhere", "Quit", "", "", false, {}, {}},
            {"Notify", "TaskManager", "TaskIsDone", "", "", true, {}, {}},
            {"Notify", "TATaskManager", "TaskIsDone", "", "", false, {}, {}},
            {"Other", "Gui", "Quit", "", "", false, {}, {}},
        };
        for (TRow const& row : rows) {
            SCOPED_TRACE(std::string(row.type) + "/" + row.target + "/" + row.command + "(" + row.param1 +
                         ")");
            if (row.before) row.before();
            EXPECT_EQ(row.taken, Send(row.type, row.target, row.command, row.param1, row.param2));
            TWindowManager::GetInstance()->DispatchMessages();
            if (row.check) row.check();
        }
    });
}

TEST_F(GameWindowDispatchTest, PickUpScriptsCarryTheObjectAndCardPoints) {
    Run([&](TGameDriver&) {
        OpenCard("card1");
        // A 40x20 picture at (100, 200): the object flies from its middle to the card's place.
        PlaceZone("candle", 100.0f, 200.0f, 40, 20, "candle");
        EXPECT_TRUE(Send("Action", "GameWindow", "GrObjectTest", "card1", "candle", "", "candle"));
        EXPECT_TRUE(Logged("GrObjectPickUp(\"card1\",\"candle\",\"candle\",120,210,19,27.5)")) << game.Log();

        // In a zoom window its offset is added; the numbers are rounded to two decimals.
        auto* key = dynamic_cast<TGreenObject*>(Chapter().GetObjectByName("key"));
        ASSERT_NE(nullptr, key);
        PlaceZone("key", 10.0f, 20.0f, 41, 21, "key_tex");
        key->SetZoomOffset("drawer", TVec2(0.004f, 0.006f));
        EXPECT_TRUE(Send("Action", "GameWindow", "GreenObjectTest", "card1", "key", "key_item", "key"));
        EXPECT_TRUE(
            Logged("GreenObjectPickUp(\"card1\",\"key\",\"key_tex\",\"key_item\",30.5,30.51,19,27.5)"))
            << game.Log();

        // The card itself: no active-card test, always picked up with the inactive button.
        cursor->mMissCount = 3;
        window->GetGui()->SetActiveClue("", false);
        PlaceZone("card1", 60.0f, 600.0f, 10, 10, "clue_card");
        EXPECT_TRUE(Send("Action", "GameWindow", "RedObjectTest", "card1", "", "", "card1"));
        EXPECT_TRUE(
            Logged("RedObjectPickUp(\"card1\",\"clue_card\",\"Clue_Button_Inactive\",65,605,19,27.5)"))
            << game.Log();
        EXPECT_EQ(0, cursor->mMissCount);

        // A locale that writes decimals with a comma changes nothing in the composed text.
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
            game.ClearLog();
            EXPECT_TRUE(Send("Action", "GameWindow", "GreenObjectTest", "card1", "key", "key_item", "key"));
            std::setlocale(LC_NUMERIC, "C");
            EXPECT_TRUE(
                Logged("GreenObjectPickUp(\"card1\",\"key\",\"key_tex\",\"key_item\",30.5,30.51,19,27.5)"))
                << game.Log();
        }
    });
}

TEST_F(GameWindowDispatchTest, ObjectWithoutZoneFliesFromTheCornerAndAGoneObjectIsNoMiss) {
    Run([&](TGameDriver&) {
        OpenCard("card1");
        Chapter().GetObjectByName("candle")->SetClickZone(nullptr);
        EXPECT_TRUE(Send("Action", "GameWindow", "GrObjectTest", "card1", "candle", "", "candle"));
        EXPECT_TRUE(Logged("GrObjectPickUp(\"card1\",\"candle\",\"\",0,0,19,27.5)")) << game.Log();

        // Picked up and gone before its message came: handled, nothing runs, no miss counted.
        game.ClearLog();
        cursor->mMissCount = 5;
        EXPECT_TRUE(Send("Action", "GameWindow", "GrObjectTest", "card1", "gone", "", "gone"));
        EXPECT_TRUE(Send("Action", "GameWindow", "GreenObjectTest", "card2", "gone", "", "gone"));
        EXPECT_TRUE(Send("Action", "GameWindow", "RedObjectTest", "gone", "", "", "gone"));
        EXPECT_EQ(5, cursor->mMissCount);
        EXPECT_FALSE(Logged("PickUp("));
    });
}

TEST_F(GameWindowDispatchTest, MissesInARowStartThePenaltyOnTheNinth) {
    Run([&](TGameDriver&) {
        OpenCard("card1");
        auto miss = [&] {
            return Send("Action", "GameWindow", "GrObjectTest", "card9", "candle", "", "candle");
        };

        // On a card that is not the active one the object is a miss.
        for (int i = 1; i <= 8; ++i) EXPECT_TRUE(miss());
        EXPECT_EQ(8, cursor->mMissCount);
        EXPECT_FALSE(cursor->mInverted);
        EXPECT_FALSE(Logged("GrObjectPickUp"));

        // A find in between starts the count again.
        EXPECT_TRUE(Send("Action", "GameWindow", "GrObjectTest", "card1", "candle", "", "candle"));
        EXPECT_EQ(0, cursor->mMissCount);
        for (int i = 1; i <= 8; ++i) miss();
        EXPECT_FALSE(cursor->mInverted);
        miss();
        EXPECT_TRUE(cursor->mInverted);
        EXPECT_FLOAT_EQ(4.0f, cursor->GetPunishTime());
        EXPECT_EQ(0, cursor->mMissCount);

        // Misses during the penalty are not counted.
        for (int i = 0; i < 3; ++i) miss();
        EXPECT_EQ(0, cursor->mMissCount);

        // With no active card (no deck shown) every object click is a miss.
        cursor->SetInvertMode(false);
        window->GetGui()->GetClueSystem()->SetActiveRoom("nowhere");
        EXPECT_TRUE(Send("Action", "GameWindow", "GreenObjectTest", "card1", "key", "key", "key"));
        EXPECT_EQ(1, cursor->mMissCount);
    });
}

TEST_F(GameWindowDispatchTest, PauseIsConsumedAndShownUnlessTheBlockIsHeld) {
    Run([&](TGameDriver&) {
        str const gameLevel = TopName();
        window->GetBlockSystem()->AddBlock(TBlockSystem::kPauseMenu, 1);
        EXPECT_TRUE(Send("Action", "Gui", "Pause"));
        EXPECT_EQ(gameLevel, TopName());
        window->GetBlockSystem()->RemoveBlock(TBlockSystem::kPauseMenu, 1);
        EXPECT_TRUE(Send("Action", "Gui", "Pause"));
        EXPECT_EQ(str("scripts/pause.lua"), TopName());
    });
}

TEST_F(GameWindowDispatchTest, OnlyGameMessagesMeantForTheWindowAreCarriedOut) {
    Run([&](TGameDriver&) {
        // A script for the commander runs there.
        SuperCommanderScript script;
        script.owner = "lamp";
        script.script = "print('from the queue')";
        EXPECT_TRUE(window->OnMessage(&script));
        EXPECT_TRUE(Logged("from the queue"));

        // A game message aimed at a window outside the game window is not carried out.
        TWindow elsewhere;
        GameWindowMessage stray;
        stray.type = "Action";
        stray.target = "Chapter";
        stray.command = "SetGlobalState";
        stray.param1 = "door";
        stray.param2 = "open";
        stray.SetTarget(&elsewhere);
        EXPECT_FALSE(window->OnMessage(&stray));
        EXPECT_EQ(str(""), Chapter().GetGlobalState("door", ""));
        // Aimed at a window inside it, it is.
        stray.SetTarget(window->GetGui());
        EXPECT_TRUE(window->OnMessage(&stray));
        EXPECT_EQ(str("open"), Chapter().GetGlobalState("door", ""));

        // Any other message is not the dispatch's.
        TMessage plain(TMessage::kGeneric, "x", nullptr);
        EXPECT_FALSE(window->OnMessage(&plain));
        EXPECT_FALSE(window->OnMessage(nullptr));
    });
}
