// The sample chapter's game window on its modal level (its two rooms and pictures, the game-screen and HUD
// layers, the task manager's functions bound in the commander's state), for tests of the task
// manager's functions called from scripts. The log is kept while the body runs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/resgroup.h"
#include "base/resourcemanager.h"
#include "base/telement.h"
#include "base/wiseguy.h"
#include "commander/supercommander.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/window/modalwindow.h"
#include "core/window/screen.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"
#include "frontend/settings.h"
#include "game/gamemanager.h"
#include "gamewindow/gamewindow.h"
#include "gamewindow/taskmanager.h"
#include "ho/support/gamedriver.h"
#include "scene/chapter.h"
#include "scene/scene.h"

class TTaskManagerChapterTest : public ::testing::Test {
protected:
    using TBody = std::function<void(TGameDriver&)>;

    // The sample chapter's game window on its level, its opening HUD fade done, the log kept.
    void Run(TBody const& body) {
        game.RunEngine([&](TGameDriver& g) {
            ASSERT_NO_FATAL_FAILURE(g.OpenDisplay());
            OverlayCursor::Create(TPoint(1, 1));
            TSettings::CreateSettings()->CreateNewUser("Ann");
            SuperCommander::GetInstance();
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
            // The chapter's pictures, loaded as they are asked for.
            if (ResGroup* group = TResourceManager::GetInstance()->GetResGroup("ch1")) {
                group->mAssets.mAutoLoad = true;
                group->mLoaded = true;
            }
            level = new TModalWindow;
            level->SetName(element.mName);
            window = new gamewindow;
            level->AdoptChild(window, false);
            TWindowManager::GetInstance()->PushModal(level);
            window->CInit();
            window->SendString(str());
            window->SendChapterData(&element);
            window->Start();
            tasks = window->GetTaskManager();
            Step(g, 1200);
            SetDbgSink([this](char const* line) { log.emplace_back(line); });
            body(g);
            SetDbgSink(nullptr);
            TWindowManager* windows = TWindowManager::GetInstance();
            while (TModalWindow* top = windows->GetTopModalWindow()) {
                if (top == static_cast<TModalWindow*>(windows->GetScreen())) break;
                windows->PopModal(top->GetIdText());
            }
            g.Turns(2);
            TWiseGuy::Shutdown();
            TGameManager::Shutdown();
            SuperCommander::Shutdown();
            TSettings::DeleteSettings();
            OverlayCursor::ShutDown();
        });
    }
    // The game modal's tasks run every 10 ms for ms of clock time.
    static void Step(TGameDriver& g, int ms) {
        for (int t = 0; t < ms; t += 10) g.RunTopModalTasks(10);
    }
    size_t Count(str const& typeName) const { return tasks->FindTasks(typeName).size(); }
    bool Logged(std::string const& part) const {
        for (std::string const& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    TScene* Room(char const* name) const { return window->GetChapter()->GetScene(name); }

    TGameDriver game;
    tElement element;
    TModalWindow* level = nullptr;
    gamewindow* window = nullptr;
    TTaskManager* tasks = nullptr;
    std::vector<std::string> log;
};
