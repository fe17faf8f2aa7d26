// The chapter's manager of timed script tasks: it starts the tasks that scripts ask for on the
// game modal window's task list and clock, and resumes the launching script when one ends.
// The game window makes one per chapter, fills its fields and owns it.
//
// Until the timed tasks arrive it starts none and binds no Lua function: the HUD fade happens
// at once.
#pragma once

class chapter;
class gamewindow;
class TClock;
class TFX_Screen;
class TGui;
class TModalWindow;

class TTaskManager {
public:
    TTaskManager() = default;
    ~TTaskManager() = default;
    TTaskManager(TTaskManager const&) = delete;
    TTaskManager& operator=(TTaskManager const&) = delete;

    // Binds the task functions in the command script's state.
    void RegisterLuaScripts();
    // Fades the HUD layer's fader toward alpha (at 1.0 a second).
    void GuiFade(float alpha, bool resumable);
    // Takes every running task off the modal window's clock: they go on on the platform
    // timer, so none reads the clock of a modal window that goes away.
    void FlushClocks();

    // Set by the game window after construction, in this order.
    TClock* mClock = nullptr;
    chapter* mChapter = nullptr;
    TGui* mGui = nullptr;
    TFX_Screen* mGameScreenLayer = nullptr;
    TFX_Screen* mGuiLayer = nullptr;
    TModalWindow* mModal = nullptr;
    gamewindow* mGameWindow = nullptr;
};
