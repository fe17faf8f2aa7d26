// The chapter save of a generated chapter: three rooms of three clue cards of twelve objects each,
// ten inventory items in the bag, 200 global states. Scripts save after every find, so the full
// save must stay small next to a frame: the budget of SaveAll is 10 ms without the write of the
// preferences file (its temporary file, sync and rename are reported apart, in wall time), and of
// Load 20 ms (reading the stored text, parsing it and restoring every room); both in thread cpu
// time.
//
//     bench_chapter_save [runs]      (default 50; the medians are printed)
//
// The preferences go to a private folder made for the run.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/telement.h"
#include "base/tlevel.h"
#include "base/wiseguy.h"
#include "clues/card.h"
#include "clues/carddeck.h"
#include "clues/cardview.h"
#include "clues/cluesystem.h"
#include "commander/supercommander.h"
#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/platform/event.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "frontend/settings.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "hud/gui.h"
#include "hud/inventory.h"
#include "save/savesystem.h"
#include "scene/chapter.h"
#include "support/benchplatform.h"
#include "support/benchtiming.h"

namespace {

double const kSaveBudgetMs = 10.0;
double const kLoadBudgetMs = 20.0;

std::string RoomXml(int room) {
    std::string const r = std::to_string(room);
    std::string xml = "<scene name=\"room" + r + "\"><objects><red_objects>";
    for (int c = 0; c < 3; ++c) {
        std::string const card = "card" + r + "_" + std::to_string(c);
        xml += "<red_object name=\"" + card + "\" list_type=\"0\">";
        for (int o = 0; o < 12; ++o) {
            std::string const name = card + "_obj" + std::to_string(o);
            // The first room's first card holds the ten items.
            if (room == 0 && c == 0 && o < 10)
                xml += "<green_object name=\"" + name + "\" inv_name=\"" + name + "\" list_name=\"obj\"/>";
            else
                xml += "<gray_object name=\"" + name + "\" list_name=\"obj\"/>";
        }
        xml += "</red_object>";
    }
    xml += "</red_objects></objects></scene>";
    return xml;
}

// Thread cpu time: what the work costs, whatever else runs on the machine.
template <class F>
double CpuMs(F&& work) {
    double const start = benchtiming::ThreadCpuMs();
    work();
    return benchtiming::ThreadCpuMs() - start;
}

// Wall time, for the file write and its sync.
template <class F>
double WallMs(F&& work) {
    auto const start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    int const runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    char folder[] = "/tmp/velmora-chapter-save-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    setenv("XDG_DATA_HOME", folder, 1);
    setenv("HOME", folder, 1);
    SetDbgSink([](char const*) {});

    TPlatform* platform = OpenBenchPlatform("bench_chapter_save", argv);
    if (!platform) return 0;
    std::vector<std::string> rooms;
    for (int r = 0; r < 3; ++r) rooms.push_back(RoomXml(r));
    tElement element;
    element.mName = "bench";
    element.mType = "chapter";
    element.mStartLevel = "room0";
    for (int r = 0; r < 3; ++r) {
        std::string const file = "rooms/bench_room" + std::to_string(r) + ".xml";
        TFile::AddMemoryFile(file.c_str(), rooms[static_cast<size_t>(r)].data(),
                             static_cast<unsigned>(rooms[static_cast<size_t>(r)].size()));
        tLevel level;
        level.mName = ("room" + std::to_string(r)).c_str();
        level.mFile = file.c_str();
        level.mOpen = true;
        element.mLevels.push_back(level);
    }
    OverlayCursor::Create(TPoint(1, 1));
    TSettings::CreateSettings()->CreateNewUser("Bench");
    SuperCommander::GetInstance();

    auto* level = new TModalWindow;
    level->SetName("bench");
    auto* window = new gamewindow;
    level->AdoptChild(window, false);
    TWindowManager::GetInstance()->PushModal(level);
    window->CInit();
    window->SendChapterData(&element);
    window->Start();

    // Progress: every card open, a third of the objects found, the items in the bag, the states.
    chapter* played = window->GetChapter();
    TGui* gui = window->GetGui();
    for (auto const& deck : gui->GetClueSystem()->GetDecks()) {
        for (auto const& card : deck->GetCards()) {
            card->FlipNow();
            for (int o = 0; o < 12; o += 3)
                card->GetCardView()->FoundClue((card->GetName() + str::getFormatted("_obj%d", o)), true);
        }
    }
    for (int i = 0; i < 10; ++i) gui->GetInventory()->AddItem(str::getFormatted("card0_0_obj%d", i));
    for (int s = 0; s < 200; ++s)
        played->SetGlobalStateSilent(str::getFormatted("room%d.object%03d.state", s % 3, s), "value");

    auto* save = dynamic_cast<TSaveSystem*>(played->GetSaver());
    std::vector<double> tree, file, load, read, cards, rest;
    for (int i = 0; i < runs; ++i) {
        tree.push_back(CpuMs([&] {
            save->SaveLocation();
            save->SaveCards();
            save->SaveInventory();
            save->SaveGlobalStates();
            save->SaveRooms();
            save->ClearEmpties();
        }));
        file.push_back(WallMs([&] { save->SaveToPrefs(); }));
        // Load as the chapter runs it, timed step by step on a save system made for the run.
        double readMs = 0.0, cardsMs = 0.0, restMs = 0.0;
        {
            std::unique_ptr<TSaveSystem> fresh;
            readMs = CpuMs([&] { fresh = std::make_unique<TSaveSystem>(played); });
            cardsMs = CpuMs([&] { fresh->LoadCards(); });
            restMs = CpuMs([&] {
                fresh->LoadInventory();
                fresh->LoadGlobalStates();
                fresh->LoadLocation();
                fresh->LoadRooms();
                fresh->LoadAchievements();
            });
        }
        read.push_back(readMs);
        cards.push_back(cardsMs);
        rest.push_back(restMs);
        load.push_back(readMs + cardsMs + restMs);
    }
    double const saveMs = benchtiming::Median(tree);
    double const loadMs = benchtiming::Median(load);
    std::printf("chapter_save: 3 rooms x 3 cards x 12 objects, 10 items, 200 states, %d runs\n", runs);
    std::printf("  SaveAll without the file  %.3f ms (budget %.0f ms, %.0f%%)\n", saveMs, kSaveBudgetMs,
                100.0 * saveMs / kSaveBudgetMs);
    std::printf("  preferences write + sync  %.3f ms (reported apart)\n", benchtiming::Median(file));
    std::printf("  Load                      %.3f ms (budget %.0f ms, %.0f%%)\n", loadMs, kLoadBudgetMs,
                100.0 * loadMs / kLoadBudgetMs);
    // The cards' share is mostly the card lines' text textures, drawn again for each object
    // restored (slow under a software rasteriser).
    std::printf("    read and parse          %.3f ms\n", benchtiming::Median(read));
    std::printf("    clue cards              %.3f ms\n", benchtiming::Median(cards));
    std::printf("    bag, states, location, rooms, achievements %.3f ms\n", benchtiming::Median(rest));

    TWindowManager::GetInstance()->PopModal(level->GetIdText());
    TEvent idle{};
    idle.type = TEvent::kIdle;
    TWindowManager::GetInstance()->HandleEvent(&idle);
    TWiseGuy::Shutdown();
    TGameManager::Shutdown();
    SuperCommander::Shutdown();
    TSettings::DeleteSettings();
    OverlayCursor::ShutDown();
    delete platform;
    SetDbgSink(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
