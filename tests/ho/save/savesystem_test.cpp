// The chapter save on a game window over two small fixture rooms and a fresh profile: what a
// first play stores and how saves stack, the bag's pending pick-ups, achievements replayed by
// priority, room locks, states and location, clue cards restored from stored texts, the Lua
// functions, and damaged or hostile stored texts.
#include "save/savesystem.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/telement.h"
#include "base/tlevel.h"
#include "base/wiseguy.h"
#include "clues/card.h"
#include "clues/cardblueelement.h"
#include "clues/carddeck.h"
#include "clues/cardview.h"
#include "clues/cdb_element.h"
#include "clues/cluesystem.h"
#include "commander/supercommander.h"
#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/platform/platform.h"
#include "core/prefs/killpoint.h"
#include "core/prefs/prefs.h"
#include "core/prefs/safesave.h"
#include "core/script/luatext.h"
#include "core/sprite/sprite.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "core/xml/xmlnode.h"
#include "core/xml/zxml.h"
#include "cursor/overlaycursor.h"
#include "frontend/settings.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "ho/support/gamedriver.h"
#include "ho/support/postsink.h"
#include "hud/gui.h"
#include "hud/inventory.h"
#include "hud/roomlist.h"
#include "scene/chapter.h"
#include "scene/clickzone.h"
#include "scene/grayobject.h"
#include "scene/redobject.h"
#include "scene/scene.h"

namespace {

// The start level is the parlour: card "cardA" draws two of the vase, clock and lamp and lists
// the ring; "cardB" lists the book. The cellar's "cardC" lists a barrel and a crate. Each room
// records achievements of its own.
char const kSaveParlour[] = R"(<scene name="parlour">
  <pics>
    <pic name="vase_pic" layer="1" x="10" y="10"/>
    <pic name="clock_pic" layer="1" x="20" y="10"/>
    <pic name="lamp_pic" layer="1" x="30" y="10"/>
    <pic name="book_pic" layer="1" x="40" y="10"/>
    <pic name="ring_pic" layer="1" x="50" y="10"/>
    <pic name="cardA_pic" layer="1" x="60" y="10"/>
    <pic name="cardB_pic" layer="1" x="70" y="10"/>
  </pics>
  <objects>
    <gray_objects>
      <gray_object name="vase" list_name="obj_vase"/>
      <gray_object name="clock" list_name="obj_clock"/>
      <gray_object name="lamp" list_name="obj_lamp"/>
    </gray_objects>
    <red_objects>
      <red_object name="cardA" list_type="0" random_gray_objects="2">
        <green_object name="ring" inv_name="ring" inv_text="obj_ring"/>
      </red_object>
      <red_object name="cardB" list_type="0">
        <gray_object name="book" list_name="obj_book"/>
        <green_object name="coin" inv_name="coin" inv_text="obj_coin"/>
      </red_object>
    </red_objects>
  </objects>
  <clickzones>
    <clickzone obj_name="vase" type="alpha" pic="vase_pic"/>
    <clickzone obj_name="clock" type="alpha" pic="clock_pic"/>
    <clickzone obj_name="lamp" type="alpha" pic="lamp_pic"/>
    <clickzone obj_name="book" type="alpha" pic="book_pic"/>
    <clickzone obj_name="ring" type="alpha" pic="ring_pic"/>
    <clickzone obj_name="cardA" type="alpha" pic="cardA_pic"/>
    <clickzone obj_name="cardB" type="alpha" pic="cardB_pic"/>
  </clickzones>
  <savedinfo>
    <achievement name="lamp_lit" priority="5"><script>Replay('lamp_lit')</script></achievement>
    <achievement name="unrecorded" priority="-9"><script>Replay('unrecorded')</script></achievement>
  </savedinfo>
</scene>)";

char const kSaveCellar[] = R"(<scene name="cellar">
  <objects>
    <red_objects>
      <red_object name="cardC" list_type="0">
        <gray_object name="barrel" list_name="obj_barrel"/>
        <gray_object name="crate" list_name="obj_crate"/>
      </red_object>
    </red_objects>
  </objects>
  <triggers>
    <trigger name="lever_pulled" persistent="0" alter="0" active="1">
      <conditions type="AND"><condition globalstate="lever" value="down"/></conditions>
      <script>Replay('lever')</script>
    </trigger>
  </triggers>
  <savedinfo>
    <achievement name="door_open" priority="-3"><script>Replay('door_open')</script></achievement>
  </savedinfo>
</scene>)";

tLevel SaveLevel(char const* name, char const* file, bool open) {
    tLevel level;
    level.mName = name;
    level.mFile = file;
    level.mOpen = open;
    return level;
}

std::vector<std::string> ChildNames(TXmlNode const* node) {
    std::vector<std::string> names;
    for (TXmlNode const* child : node->GetChildNodes()) names.push_back(child->GetName().c_str());
    return names;
}

class SaveSystemTest : public ::testing::Test {
protected:
    using TBody = std::function<void(TGameDriver&)>;

    void Run(TBody const& body) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            TFile::AddMemoryFile("rooms/save_parlour.xml", const_cast<char*>(kSaveParlour),
                                 static_cast<unsigned>(std::strlen(kSaveParlour)));
            TFile::AddMemoryFile("rooms/save_cellar.xml", const_cast<char*>(kSaveCellar),
                                 static_cast<unsigned>(std::strlen(kSaveCellar)));
            OverlayCursor::Create(TPoint(1, 1));
            TSettings::CreateSettings()->CreateNewUser("Ann");
            SuperCommander::GetInstance();
            element.mName = "fx";
            element.mType = "chapter";
            element.mStartLevel = "start";
            element.mLevels = {SaveLevel("start", "rooms/save_parlour.xml", true),
                               SaveLevel("cellar", "rooms/save_cellar.xml", false)};
            body(g);
            Close(g);
            TSafeSave::SetRenameFunc(nullptr);
            TWiseGuy::Shutdown();
            TGameManager::Shutdown();
            SuperCommander::Shutdown();
            TSettings::DeleteSettings();
            OverlayCursor::ShutDown();
        });
    }

    // The chapter as the game flow starts it; the sink then takes what its load posted.
    gamewindow* Open() {
        auto* level = new TModalWindow;
        level->SetName(element.mName);
        window = new gamewindow;
        level->AdoptChild(window, false);
        TWindowManager::GetInstance()->PushModal(level);
        window->CInit();
        window->SendChapterData(&element);
        window->Start();
        sink = std::make_unique<TPostSink>();
        return window;
    }
    // Leaving during play saves, as the game window does.
    void Close(TGameDriver& g) {
        sink.reset();
        TWindowManager* windows = TWindowManager::GetInstance();
        while (TModalWindow* top = windows->GetTopModalWindow()) {
            if (top == static_cast<TModalWindow*>(windows->GetScreen())) break;
            windows->PopModal(top->GetIdText());
        }
        g.Turns(2);
        window = nullptr;
    }

    static TPrefs* Prefs() { return TSettings::GetInstance()->mPrefs.get(); }
    static int User() { return Prefs()->GetInt("curuser", -1, -1); }
    static std::string Stored(char const* key = "fx.save") {
        return Prefs()->GetStr(key, "", User()).c_str();
    }
    static void Store(std::string const& text) { Prefs()->SetStr("fx.save", text.c_str(), User(), true); }
    // The stored text read back as a tree; its "chapter" element.
    TXmlNode* StoredChapter() {
        parsed = std::make_unique<TXmlNode>("save");
        parsed->ParseString(Stored().c_str());
        return parsed->GetChild("chapter");
    }
    chapter* Chapter() const { return window->GetChapter(); }
    TSaveSystem* Save() const { return dynamic_cast<TSaveSystem*>(Chapter()->GetSaver()); }
    TGui* Gui() const { return window->GetGui(); }
    TCardDeck* Deck(char const* room) const {
        for (auto const& deck : Gui()->GetClueSystem()->GetDecks()) {
            if (deck->mName == room) return deck.get();
        }
        return nullptr;
    }
    TCard* Card(char const* room, char const* name) const {
        for (auto const& card : Deck(room)->GetCards()) {
            if (card->GetName() == name) return card.get();
        }
        return nullptr;
    }
    // The objects a text card lists, "name" or "name*" when found, in the card's order.
    std::vector<std::string> Listed(char const* room, char const* name) const {
        std::vector<std::string> listed;
        for (auto const& element : Card(room, name)->GetCardView()->GetElements()) {
            auto* line = dynamic_cast<TCardBlueElement*>(element.get());
            if (!line) continue;
            for (auto const& record : line->GetRecords())
                listed.push_back(std::string(record->mName.c_str()) + (record->mFound ? "*" : ""));
        }
        return listed;
    }
    bool Findable(char const* object) const {
        TObject* found = Chapter()->GetObjectByName(object);
        return found && found->GetClickZone() && found->GetClickZone()->IsActive();
    }
    std::vector<std::string> Scripts() {
        std::vector<std::string> scripts;
        for (std::string const& line : sink->Collect()) {
            if (line.compare(0, 6, "script") == 0) scripts.push_back(line);
        }
        return scripts;
    }

    TGameDriver game;
    tElement element;
    gamewindow* window = nullptr;
    std::unique_ptr<TPostSink> sink;
    std::unique_ptr<TXmlNode> parsed;
};

}  // namespace

TEST_F(SaveSystemTest, FirstPlayRestoresNothingAndSavesStackInOrder) {
    Run([&](TGameDriver& g) {
        Open();
        EXPECT_TRUE(Scripts().empty());
        EXPECT_EQ(Chapter()->GetScene("parlour"), Chapter()->GetCurrentScene());
        EXPECT_EQ("", Stored());

        Save()->SaveAll();
        TXmlNode* first = StoredChapter();
        ASSERT_NE(nullptr, first);
        EXPECT_STREQ("fx", first->GetAttribute("name").c_str());
        EXPECT_STREQ("parlour", first->GetAttribute("location").c_str());
        // No bag yet: no "inventory"; every room button stored.
        EXPECT_EQ(nullptr, first->GetChild("inventory"));
        TXmlNode* rooms = first->GetChild("roomlist");
        ASSERT_NE(nullptr, rooms);
        EXPECT_EQ((std::vector<std::string>{"room", "room"}), ChildNames(rooms));
        EXPECT_STREQ("cellar", rooms->GetChildNodes().front()->GetAttribute("name").c_str());
        EXPECT_STREQ("false", rooms->GetChildNodes().front()->GetAttribute("open").c_str());
        EXPECT_STREQ("true", rooms->GetChildNodes().back()->GetAttribute("open").c_str());

        Gui()->GetInventory()->AddItem("ring");
        Chapter()->SetGlobalStateSilent("b.state", "2");
        Chapter()->SetGlobalStateSilent("a.state", "1");
        Save()->SaveAll();
        Save()->SaveAll();
        TXmlNode* twice = StoredChapter();
        ASSERT_NE(nullptr, twice);
        std::vector<std::string> names = ChildNames(twice);
        ASSERT_GE(names.size(), 3u);
        EXPECT_EQ(1, std::count(names.begin(), names.end(), "globalstates"));
        EXPECT_EQ(1, std::count(names.begin(), names.end(), "roomlist"));
        EXPECT_EQ(1, std::count(names.begin(), names.end(), "inventory"));
        EXPECT_EQ("globalstates", names[names.size() - 2]);
        EXPECT_EQ("roomlist", names.back());
        // States in name order; the ring in the bag without a pending mark.
        TXmlNode* states = twice->GetChild("globalstates");
        EXPECT_STREQ("a.state", states->GetChildNodes().front()->GetAttribute("name").c_str());
        TXmlNode* ring = twice->GetChild("inventory")->GetChild("item");
        EXPECT_STREQ("ring", ring->GetAttribute("obj_name").c_str());
        EXPECT_STREQ("", ring->GetAttribute("going_to_be_picked").c_str());

        // An item whose pick-up has begun is stored as pending.
        Gui()->GetInventory()->GoingToTakeItem("coin");
        Save()->SaveAll();
        TXmlNode* pending = StoredChapter()->GetChild("inventory");
        ASSERT_EQ(2u, pending->GetChildNodes().size());
        EXPECT_STREQ("true", pending->GetChildNodes().back()->GetAttribute("going_to_be_picked").c_str());
        (void)g;
    });
}

TEST_F(SaveSystemTest, PendingPickUpsComeBackAsOneScriptWithQuotedNames) {
    Run([&](TGameDriver& g) {
        // The second name is crafted to end the string and run code.
        std::string const crafted = "\"); os.exit() --";
        Store(
            "<chapter name=\"fx\"><inventory>"
            "<item name=\"ring\" obj_name=\"ring\"/>"
            "<item name=\"key\" obj_name=\"key_obj\" going_to_be_picked=\"true\"/>"
            "<item name=\"bad\" obj_name=\"&quot;); os.exit() --\" going_to_be_picked=\"yes\"/>"
            "</inventory></chapter>");
        Open();
        EXPECT_TRUE(Gui()->GetInventory()->IsItemInInventory("ring"));
        EXPECT_FALSE(Gui()->GetInventory()->IsItemInInventory("key"));
        std::vector<std::string> scripts = Scripts();
        ASSERT_EQ(1u, scripts.size());
        std::string const expected = std::string("script[] local grtable={\"key_obj\",") +
                                     LuaQuoted(str(crafted.c_str()), '"').c_str() +
                                     ",\"\"}; PickUpWindowScript(2,grtable);";
        EXPECT_EQ(expected, scripts[0]);

        // Run as Lua, the table holds the names as they were stored.
        g.RunCommander("function PickUpWindowScript(n, t) got_n = n; got = t; end");
        g.RunCommander(scripts[0].substr(std::strlen("script[] ")));
        EXPECT_EQ("2", g.EvalCommander("got_n"));
        EXPECT_EQ("key_obj", g.EvalCommander("got[1]"));
        EXPECT_EQ(crafted, g.EvalCommander("got[2]"));
        EXPECT_EQ("", g.EvalCommander("got[3]"));
    });
}

TEST_F(SaveSystemTest, AchievementsReplayByPriorityOnlyWhenRecordedAndOnce) {
    Run([&](TGameDriver& g) {
        Open();
        // Recorded from scripts: a repeat adds nothing; a name without a record is kept.
        g.RunCommander(
            "SetAchievement('parlour', 'lamp_lit'); SetAchievement('parlour', 'lamp_lit');"
            "SetAchievement('cellar', 'door_open'); SetAchievement('cellar', 'ghost'); SaveAll()");
        TXmlNode* stored = StoredChapter();
        ASSERT_NE(nullptr, stored);
        int lampLit = 0;
        for (TXmlNode* scene : stored->GetChildNodes()) {
            if (scene->GetName() != "scene") continue;
            if (TXmlNode* achievements = scene->GetChild("achievements")) {
                for (TXmlNode* one : achievements->GetChildNodes())
                    lampLit += one->GetAttribute("name") == "lamp_lit" ? 1 : 0;
            }
        }
        EXPECT_EQ(1, lampLit);
        Close(g);

        Open();
        // The cellar's -3 before the parlour's 5; "unrecorded" (-9) and "ghost" never.
        EXPECT_EQ((std::vector<std::string>{"script[door_open] Replay('door_open')",
                                            "script[lamp_lit] Replay('lamp_lit')"}),
                  Scripts());
    });
}

TEST_F(SaveSystemTest, RoomLocksStatesAndLocationComeBackSilently) {
    Run([&](TGameDriver& g) {
        Store(
            "<chapter name=\"fx\" location=\"cellar\">"
            "<globalstates><state name=\"lever\" value=\"down\"/></globalstates>"
            "<roomlist><room name=\"cellar\" open=\"true\"/><room name=\"parlour\" "
            "open=\"False\"/></roomlist>"
            "</chapter>");
        Open();
        EXPECT_EQ(Chapter()->GetScene("cellar"), Chapter()->GetCurrentScene());
        std::map<str, bool> rooms = Gui()->GetRoomList()->GetRoomList();
        EXPECT_FALSE(rooms["cellar"]);
        EXPECT_TRUE(rooms["parlour"]);  // anything but "true" locks
        EXPECT_STREQ("down", Chapter()->GetGlobalState("lever", "").c_str());
        // Set silently: the trigger watching it does not fire.
        Chapter()->Update(0.0f);
        Chapter()->Update(0.01f);
        for (std::string const& script : Scripts()) EXPECT_EQ(std::string::npos, script.find("lever"));
        Close(g);

        // A location naming no room is logged and the start room shown.
        Store("<chapter name=\"fx\" location=\"attic\"/>");
        g.ClearLog();
        Open();
        EXPECT_EQ(Chapter()->GetScene("parlour"), Chapter()->GetCurrentScene());
        EXPECT_NE(std::string::npos, g.Log().find("\"attic\" is no room of the chapter"));
    });
}

TEST_F(SaveSystemTest, SavedCardsReplaceTheRoomsListsAndComeBackOpenWithFoundObjects) {
    Run([&](TGameDriver&) {
        // cardA drawn at random, saved with lamp and vase (in that order) and the ring, open, the
        // lamp found after its strike ended, the vase not found; cardB has no saved card.
        Store(
            "<chapter name=\"fx\"><scene name=\"parlour\" activecard=\"cardA\">"
            "<card name=\"cardA\" done=\"false\" open=\"true\">"
            "<item name=\"ring\" picked=\"false\" type=\"green\" being_picked=\"false\"/>"
            "<item name=\"lamp\" picked=\"true\" type=\"gray\" being_picked=\"false\"/>"
            "<item name=\"vase\" picked=\"false\" type=\"gray\" being_picked=\"false\"/>"
            "</card></scene></chapter>");
        Open();
        auto* red = dynamic_cast<TRedObject*>(Chapter()->GetScene("parlour")->GetObjectByName("cardA"));
        ASSERT_NE(nullptr, red);
        EXPECT_EQ((std::list<str>{"lamp", "vase"}), red->mGrayNames);
        EXPECT_EQ((std::list<str>{"ring"}), red->mGreenNames);
        // Gray names before green ones on the card; the lamp struck off and hidden.
        EXPECT_EQ((std::vector<std::string>{"lamp*", "vase", "ring"}), Listed("parlour", "cardA"));
        EXPECT_FALSE(Findable("lamp"));
        EXPECT_TRUE(Findable("vase"));
        // The card is open and its red object gone from the room.
        EXPECT_TRUE(Card("parlour", "cardA")->IsOpen());
        EXPECT_FALSE(Card("parlour", "cardA")->IsDone());
        EXPECT_FALSE(Findable("cardA"));
        EXPECT_STREQ("cardA", Deck("parlour")->GetActiveCardName().c_str());
        // cardB has no saved card: it lists nothing; the clock, in no saved card, has no master.
        EXPECT_TRUE(Listed("parlour", "cardB").empty());
        auto* clock = dynamic_cast<TGrayObject*>(Chapter()->GetScene("parlour")->GetObjectByName("clock"));
        ASSERT_NE(nullptr, clock);
        EXPECT_STREQ("", clock->mCardOwner.c_str());
        auto* vase = dynamic_cast<TGrayObject*>(Chapter()->GetScene("parlour")->GetObjectByName("vase"));
        EXPECT_STREQ("cardA", vase->mCardOwner.c_str());
        // The cellar has no saved scene: its card keeps what its file lists.
        EXPECT_EQ((std::vector<std::string>{"barrel", "crate"}), Listed("cellar", "cardC"));
    });
}

TEST_F(SaveSystemTest, DoneCardsRestoreEveryObjectAndAnEmptyActiveCardPicksAFreeOne) {
    Run([&](TGameDriver& g) {
        // cardB done though its book says not picked; cardA open with an empty "activecard".
        Store(
            "<chapter name=\"fx\"><scene name=\"parlour\" activecard=\"\">"
            "<card name=\"cardA\" done=\"false\" open=\"true\">"
            "<item name=\"vase\" picked=\"true\" type=\"gray\"/>"
            "<item name=\"clock\" picked=\"true\" type=\"gray\" being_picked=\"false\"/>"
            "</card>"
            "<card name=\"cardB\" done=\"true\" open=\"false\">"
            "<item name=\"book\" picked=\"false\" type=\"gray\" being_picked=\"false\"/>"
            "<item name=\"coin\" picked=\"false\" type=\"green\" being_picked=\"false\"/>"
            "</card></scene></chapter>");
        Open();
        TCard* done = Card("parlour", "cardB");
        EXPECT_TRUE(done->IsDone());
        EXPECT_FALSE(done->IsOpen());
        // Gone from the fan at once.
        EXPECT_EQ(0.0f, done->GetRoot()->mDrawSpec.mAlpha);
        EXPECT_EQ((std::vector<std::string>{"book*", "coin*"}), Listed("parlour", "cardB"));
        EXPECT_FALSE(Findable("book"));
        // The first open card that is not done is active.
        EXPECT_STREQ("cardA", Deck("parlour")->GetActiveCardName().c_str());
        // Both of cardA's objects found: without "being_picked" silently, with "false" animated.
        EXPECT_EQ((std::vector<std::string>{"vase*", "clock*"}), Listed("parlour", "cardA"));
        auto* line = dynamic_cast<TCardBlueElement*>(
            Card("parlour", "cardA")->GetCardView()->GetElements().back().get());
        ASSERT_NE(nullptr, line);
        EXPECT_TRUE(line->IsFoundAnimating());
        (void)g;
    });
}

TEST_F(SaveSystemTest, CardProgressSavedAndReadBackAcrossARestart) {
    Run([&](TGameDriver& g) {
        Open();
        std::vector<std::string> drawn = Listed("parlour", "cardA");
        ASSERT_EQ(3u, drawn.size());
        Deck("parlour")->SetActiveCard("cardA", false);
        Card("parlour", "cardA")->FlipNow();
        Card("parlour", "cardA")->GetCardView()->FoundClue(drawn[1].c_str(), true);
        Save()->SaveAll();
        Close(g);

        Open();
        drawn[1] += "*";
        EXPECT_EQ(drawn, Listed("parlour", "cardA"));
        EXPECT_TRUE(Card("parlour", "cardA")->IsOpen());
        EXPECT_FALSE(Findable(drawn[1].substr(0, drawn[1].size() - 1).c_str()));
        // Closed cards are saved with their objects, none found.
        Save()->SaveAll();
        TXmlNode* stored = StoredChapter();
        ASSERT_NE(nullptr, stored);
        TXmlNode* cellar = nullptr;
        for (TXmlNode* scene : stored->GetChildNodes()) {
            if (scene->GetName() == "scene" && scene->GetAttribute("name") == "cellar") cellar = scene;
        }
        ASSERT_NE(nullptr, cellar);
        TXmlNode* cardC = cellar->GetChild("card");
        ASSERT_NE(nullptr, cardC);
        EXPECT_STREQ("false", cardC->GetAttribute("open").c_str());
        EXPECT_EQ((std::vector<std::string>{"item", "item"}), ChildNames(cardC));
        EXPECT_STREQ("false", cardC->GetChildNodes().front()->GetAttribute("picked").c_str());
    });
}

TEST_F(SaveSystemTest, FlushSaveStoresTheEmptyTextAndTheNextStartIsFresh) {
    Run([&](TGameDriver& g) {
        Open();
        Save()->SaveAll();
        ASSERT_NE("", Stored());
        g.RunCommander("FlushSave()");
        EXPECT_EQ("", Stored());
        EXPECT_FALSE(Save()->GetTree()->HasChildren());
        // The Lua functions go with their save system.
        Close(g);
        EXPECT_EQ("nil", g.EvalCommander("SaveAll"));
    });
}

namespace {

struct TDamageCase {
    char const* name;
    std::function<std::string(std::string const&)> damage;  // from the real save
    int elements;                                           // of "chapter" restored
    bool location;                                          // its attributes restored
};

}  // namespace

TEST_F(SaveSystemTest, DamagedTextsRestoreWhatWasReadWholeAndAreKeptOnce) {
    Run([&](TGameDriver& g) {
        // A real save: the bag, two scenes (cardA open), states and the room list.
        Open();
        Card("parlour", "cardA")->FlipNow();
        Gui()->GetInventory()->AddItem("ring");
        Chapter()->SetGlobalStateSilent("lever", "down");
        Save()->SaveAll();
        std::string const real = Stored();
        Close(g);
        // The load's look-ups of a first play made the bag's element first.
        ASSERT_EQ((std::vector<std::string>{"inventory", "scene", "scene", "globalstates", "roomlist"}),
                  ChildNames(StoredChapter()));
        size_t const afterInventory = real.find("</inventory>") + std::strlen("</inventory>");
        size_t const insideStates = real.find("<state") + 3;

        std::string zxml;
        TZxml::Wrap(real.data(), real.size(), &zxml);
        TDamageCase const cases[] = {
            {"cut inside the first tag", [](std::string const& s) { return s.substr(0, 5); }, 0, false},
            {"cut after the bag", [&](std::string const& s) { return s.substr(0, afterInventory); }, 1, true},
            {"cut inside a state", [&](std::string const& s) { return s.substr(0, insideStates); }, 3, true},
            {"cut before the end tag",
             [](std::string const& s) { return s.substr(0, s.rfind("</chapter>")); }, 5, true},
            {"garbage after the bag",
             [&](std::string const& s) { return s.substr(0, afterInventory) + "\x01\xfe<<\x7f<ab"; }, 1,
             true},
            {"bad compressed header",
             [](std::string const&) { return std::string("ZXML\x7f\x7f\x7f\x7fzz"); }, 0, false},
            {"no chapter at all", [](std::string const&) { return std::string("<notes>x</notes>"); }, 0,
             false},
        };
        for (TDamageCase const& c : cases) {
            SCOPED_TRACE(c.name);
            std::string const damaged = c.damage(real);
            Store(damaged);
            Prefs()->SetStr("fx.save.bak", "", User(), true);
            g.ClearLog();
            Open();
            std::string const& log = g.Log();
            size_t first = log.find("Chapter save \"fx.save\" is damaged");
            EXPECT_NE(std::string::npos, first);
            EXPECT_EQ(std::string::npos, log.find("Chapter save \"fx.save\" is damaged", first + 1));
            // What the stored text gave, before the load's look-ups added empty elements.
            TSaveSystem probe(Chapter());
            TXmlNode* kept = probe.GetTree()->GetChild("chapter");
            EXPECT_EQ(c.elements, kept ? static_cast<int>(kept->GetChildNodes().size()) : 0) << real;
            EXPECT_EQ(c.location, kept && kept->GetAttribute("location") == "parlour");
            if (c.elements >= 3) {
                EXPECT_TRUE(Card("parlour", "cardA")->IsOpen());
            }
            if (c.elements >= 1) {
                EXPECT_TRUE(Gui()->GetInventory()->IsItemInInventory("ring"));
            }
            // Nothing stored is touched before a save; the first save keeps the damaged text.
            EXPECT_EQ(damaged.c_str(), std::string(Prefs()->GetStr("fx.save", "", User()).c_str()));
            Save()->SaveAll();
            EXPECT_EQ(std::string(str(damaged.c_str()).c_str()), Stored("fx.save.bak"));
            EXPECT_NE(nullptr, StoredChapter());
            Prefs()->SetStr("fx.save.bak", "other", User(), false);
            Save()->SaveAll();
            EXPECT_EQ("other", Stored("fx.save.bak"));
            Close(g);
        }
    });
}

// A new game erases the stored save; one that does not read whole is kept aside first, since no
// chapter has restored it and kept it.
TEST_F(SaveSystemTest, ANewGameKeepsADamagedSaveAsideAndErasesAWholeOne) {
    Run([&](TGameDriver& g) {
        Open();
        Save()->SaveAll();
        std::string const whole = Stored();
        Close(g);
        std::string const damaged = whole.substr(0, whole.size() / 2);

        Store(damaged);
        Prefs()->SetStr("fx.save.bak", "older", User(), true);
        g.ClearLog();
        TSaveSystem::EraseStored("fx");
        EXPECT_EQ("", Stored());
        EXPECT_EQ(damaged, Stored("fx.save.bak"));
        EXPECT_NE(std::string::npos, g.Log().find("Chapter save \"fx.save\" is damaged")) << g.Log();

        Store(whole);
        TSaveSystem::EraseStored("fx");
        EXPECT_EQ("", Stored());
        EXPECT_EQ(damaged, Stored("fx.save.bak"));
        // What was erased is on the disk, not only in memory.
        TPrefs reread(false);
        EXPECT_EQ("", std::string(reread.GetStr("fx.save", "", User()).c_str()));
        EXPECT_EQ(damaged, std::string(reread.GetStr("fx.save.bak", "", User()).c_str()));
    });
}

// The chapter's own save killed while it runs: a child process saves the open chapter over and
// over, a counter state one higher each time, until SIGKILL lands at a step of the saves that a
// seeded generator picks (any block of the preferences or of their checksum record, half
// written, or a rename, before or after it happens). What it leaves reads whole, with the last
// save that finished or the one the kill cut short; the checksum record accepts it (the next
// start raises no "changed outside the game"), and a new start of the settings reads it as the
// chapter's save without damage. A real change of the file from outside still fails the record.
TEST_F(SaveSystemTest, AKillDuringChapterSavesLosesNothingAndRaisesNoFalseNotice) {
    int constexpr kPadding = 3000;
    int constexpr kKills = 30;
    Run([&](TGameDriver& g) {
        Open();
        // A few hundred kilobytes: many blocks to be killed in.
        for (int i = 0; i < kPadding; ++i)
            Chapter()->SetGlobalStateSilent(("pad" + std::to_string(i)).c_str(), "a longer value to write");
        Chapter()->SetGlobalStateSilent("n", "0");
        Save()->SaveAll();
        TKillPoint::Count();
        Save()->SaveAll();
        int const steps = TKillPoint::Steps();
        TKillPoint::Disarm();
        ASSERT_GT(steps, 6);  // the record before, the preferences' blocks, the record after

        std::mt19937 random(20261215);
        int finished = 0;
        int lost = 0;
        int garbled = 0;
        int falseNotices = 0;
        for (int round = 0; round < kKills; ++round) {
            SCOPED_TRACE(round);
            int const at = std::uniform_int_distribution<int>(1, 2 * steps)(random);
            bool const renameFirst = random() % 2 == 0;
            pid_t const child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The saving process: only the save's own work, nothing that draws or plays.
                TKillPoint::Arm(at, renameFirst);
                for (int n = finished + 1; n <= finished + 4; ++n) {
                    Chapter()->SetGlobalStateSilent("n", std::to_string(n).c_str());
                    Save()->SaveAll();
                }
                _exit(2);
            }
            int status = 0;
            ASSERT_EQ(child, waitpid(child, &status, 0));
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill point " << at;

            TPrefs reread(false);
            std::string const text = reread.GetStr("fx.save", "", User()).c_str();
            TXmlNode tree("save");
            TXmlNode* saved =
                tree.ParseString(text.c_str(), text.size()) ? tree.GetChild("chapter") : nullptr;
            TXmlNode* states = saved ? saved->GetChild("globalstates") : nullptr;
            if (!states || static_cast<int>(states->GetChildNodes().size()) != kPadding + 1) {
                ++garbled;
                ADD_FAILURE() << "kill point " << at << ": " << text.size() << " bytes";
                continue;
            }
            int n = -1;
            for (TXmlNode* state : states->GetChildNodes())
                if (state->GetAttribute("name") == "n") n = state->GetAttribute("value").to_int();
            if (n < finished) ++lost;
            EXPECT_GE(n, finished) << "kill point " << at;
            if (!TSettings::CheckPrefsDatCrc()) ++falseNotices;

            // The game started again on what the kill left reads the same save, undamaged.
            TSettings::CreateSettings();
            EXPECT_FALSE(__bPrefsDatCorrupted) << "kill point " << at;
            g.ClearLog();
            TSaveSystem probe(Chapter());
            TXmlNode* read = probe.GetTree()->GetChild("chapter");
            ASSERT_NE(nullptr, read);
            EXPECT_EQ(saved->AsString(), read->AsString());
            EXPECT_EQ(std::string::npos, g.Log().find("damaged")) << g.Log();
            finished = n;
            Chapter()->SetGlobalStateSilent("n", std::to_string(n).c_str());
        }
        std::printf(
            "Chapter saves killed %d times at steps of %d-step saves: %d lost, %d garbled, %d false notices; "
            "the counter reached %d\n",
            kKills, steps, lost, garbled, falseNotices, finished);
        EXPECT_EQ(0, lost);
        EXPECT_EQ(0, garbled);
        EXPECT_EQ(0, falseNotices);

        // One byte changed outside the game: the record no longer accepts the file.
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(TFile::ReadBytes("user:prefs.dat", &bytes, 1u << 24));
        bytes[bytes.size() / 2] ^= 0x20;
        std::ofstream(g.UserPath("prefs.dat"), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        EXPECT_FALSE(TSettings::CheckPrefsDatCrc());
    });
}

TEST_F(SaveSystemTest, AFailingWriteIsLoggedAndLeavesTheFileWhole) {
    Run([&](TGameDriver& g) {
        Open();
        Save()->SaveAll();
        std::vector<unsigned char> before;
        ASSERT_TRUE(TFile::ReadBytes("user:prefs.dat", &before, 1u << 24));
        TSafeSave::SetRenameFunc([](char const*, char const*) { return -1; });
        g.ClearLog();
        Chapter()->SetGlobalStateSilent("after", "1");
        Save()->SaveAll();
        EXPECT_FALSE(Save()->SaveToPrefs());
        EXPECT_NE(std::string::npos,
                  g.Log().find("Chapter save \"fx.save\": the preferences could not be written"));
        std::vector<unsigned char> after;
        ASSERT_TRUE(TFile::ReadBytes("user:prefs.dat", &after, 1u << 24));
        EXPECT_EQ(before, after);
        TSafeSave::SetRenameFunc(nullptr);
        EXPECT_TRUE(Save()->SaveToPrefs());
    });
}
