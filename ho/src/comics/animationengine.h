// The comics player: a full-screen window on a modal level of its own that plays a comic-style
// cut-scene. A main script (in a Lua state of the player's) either plays the cut-scene itself
// or queues scene files; each scene runs in a fresh Lua state, and a scene counter keeps the
// ends of an earlier scene's tasks from resuming a later scene's script. The player draws the
// layered scene, a "Skip" button and a pulsing continue label; at the end it fades to black
// for a second, records the game map's progress and hands control back.
//
// Scripts wait for tasks by yielding: the file returns a function, which runs as the script's
// coroutine and is resumed by each "TaskIsDone" of a task pushed with its wait flag.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "base/gameelementinterface.h"
#include "base/luaglobals.h"
#include "core/window/window.h"

class TATaskManager;
class TComicsTask;
class TComics_dialog;
class TFX_Layered_Scene;
class TScript;
class TSprite;
class TSpriteButton;
class TTextGraphic;

class TAnimationEngine : public TWindow, public TGameElementInterface {
    VELMORA_IDENTITY(TAnimationEngine, TWindow)

public:
    TAnimationEngine();
    ~TAnimationEngine() override;

    void AddResGroup(ResGroup*) override {}
    void SendChapterData(tElement* element) override;
    void CInit() override {}
    void Start() override;
    void SendString(str file) override { mFile = file; }
    // Leaves the modal level quietly: nothing is recorded or reported.
    void Suicide() override;

    void Init(TWindowStyle& style) override;
    void Draw() override;
    bool OnMessage(TMessage* message) override;
    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnExtendedMouseEvent(TPoint const&, TPlatform::ExtendedMouseEvents) override { return true; }
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    // Shift+X flips the cursor overlay's debug read-out and its system cursor.
    bool OnKeyDown(char key, unsigned modifiers) override;

    void AddSceneFile(str file) { mSceneFiles.push_back(file); }
    void StartScenes() { mScenesStarted = true; }
    // Outside scene mode the fade-out starts; in scene mode the next scene follows on the next tick.
    void BeginFinish();
    void PlayScene(str file);
    void NextScene();
    // Stops the effects, records the game map's progress, leaves the modal level and tells the
    // game flow; once only.
    void Finish();
    // Binds the task manager's functions, then the player's own and the sound system's comics
    // functions, in the script's state (animationenginelua.cpp).
    void RegisterScripts(TScript* script);
    // The player's own functions: their liveness (they go inert with the player) and names.
    TLuaGlobals const& GetLuaGlobals() const { return mLuaGlobals; }

    // The dialog strips that get every mouse press, in the order they came.
    void AddListener(TComics_dialog* dialog);
    void RemoveListener(TComics_dialog* dialog);
    std::vector<TComics_dialog*> const& GetListeners() const { return mListeners; }

    // An in-game cut-scene: it records no progress and marks the chapter's state at the end.
    void SetInGame(bool inGame) { mInGame = inGame; }
    // The in-game cut-scene's task, told when the player finishes or goes (not owned).
    void SetComicsTask(TComicsTask* task) { mComicsTask = task; }
    TComicsTask* GetComicsTask() const { return mComicsTask; }

    int GetSceneCounter() const { return mSceneCounter; }
    str const& GetElementName() const { return mElementName; }
    str const& GetFile() const { return mFile; }
    bool IsFinishing() const { return mFinishing; }
    bool IsFinished() const { return mFinished; }
    bool AreScenesStarted() const { return mScenesStarted; }
    bool IsContinueLabelVisible() const { return mLabelVisible; }
    float GetContinueLabelAlpha() const { return mLabelAlpha; }
    float GetFadeAlpha() const;
    TFX_Layered_Scene* GetScene() const { return mScene.get(); }
    TATaskManager* GetTaskManager() const { return mTaskManager.get(); }
    TScript* GetScript() const { return mScript.get(); }
    TSpriteButton* GetSkipButton() const { return mSkipButton.get(); }

private:
    // A script on a new Lua state, with the libraries and the script path.
    static std::unique_ptr<TScript> NewScript();
    uint32_t AnimationTime();
    void SaveLevel() const;

    bool mScenesStarted = false;
    bool mNextSceneRequested = false;
    int mSceneCounter = 0;
    str mElementName;
    // Declared before the scene and the manager: their tasks post to a live player.
    std::unique_ptr<TScript> mScript;
    std::unique_ptr<TSpriteButton> mSkipButton;
    std::unique_ptr<TFX_Layered_Scene> mScene;
    std::unique_ptr<TATaskManager> mTaskManager;
    uint32_t mLastTick = 0;
    boost::shared_ptr<TSprite> mFadeSprite;
    bool mFinishing = false;
    bool mFinished = false;
    str mFile = "nocomics.lua";
    bool mInGame = false;
    TComicsTask* mComicsTask = nullptr;
    TTextGraphic* mContinueLabel = nullptr;
    bool mLabelVisible = false;
    float mLabelAlpha = 1.0f;
    bool mLabelRising = false;
    std::deque<str> mSceneFiles;
    std::vector<TComics_dialog*> mListeners;  // not owned
    TLuaGlobals mLuaGlobals{"its comics player"};
};
