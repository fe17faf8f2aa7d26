// The registry through which classes that are not children of the game window (hints and
// shines, the save system, the puzzle frame, the chapter's set-up) reach the current chapter's
// main objects. It owns none of them; every entry is null while no chapter is loaded.
#pragma once

class chapter;
class gamescreen;
class TBlockSystem;
class TFX_Screen;
class TGui;
class TTaskManager;

class TWiseGuy {
public:
    // Made on first use with every entry null (Main makes it at start-up).
    static TWiseGuy* GetInstance();
    // The singleton when it exists; null otherwise (nothing is made).
    static TWiseGuy* PeekInstance() { return mInstance; }
    static void Shutdown();

    // Fills all seven entries, in the order of the fields.
    void AddKnowledge(chapter* chapterNow, gamescreen* screen, TGui* gui, TTaskManager* tasks,
                      TFX_Screen* sceneEffects, TFX_Screen* guiEffects, TBlockSystem* blocks);
    // Empties all seven (the game window's destructor).
    void FlushKnowledge();

    // Read directly. The game window sets mGui alone before the chapter's set-up, so that
    // code run during that set-up can reach the HUD.
    chapter* mChapter = nullptr;
    gamescreen* mGameScreen = nullptr;
    TGui* mGui = nullptr;
    TTaskManager* mTaskManager = nullptr;
    TFX_Screen* mSceneEffects = nullptr;
    TFX_Screen* mGuiEffects = nullptr;
    TBlockSystem* mBlockSystem = nullptr;

private:
    TWiseGuy() = default;

    static TWiseGuy* mInstance;
};
