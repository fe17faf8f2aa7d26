// The chapter's manager of timed script tasks: it starts the tasks that scripts ask for on
// the game modal window's task list and clock, keeps them by id while they run, and resumes
// the launching script when one ends. The game window makes one per chapter, fills its
// fields and owns it; the tasks belong to the modal window's task list, never to it.
//
// Ids: the first task pushed gets 1, the next 2, and so on; an id is never used again by the
// same manager. The Lua functions the manager binds in the script commander's state are the
// rows of one table (GetLuaFunctions), each a closure on this manager bound through the game's
// binder: once the manager is gone, a closure a script kept in a variable is refused with one
// log line instead of reaching the freed manager.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <type_traits>
#include <vector>

#include "base/luaglobals.h"
#include "core/base/str.h"
#include "core/math/vec2.h"
#include "core/script/luaapi.h"
#include "tasks/ataskmanagerinterface.h"

class chapter;
class gamewindow;
class TClock;
class TFX_Screen;
class TGui;
class TFX_Scene;
class TIDTask;
class TLuaTable;
class TModalWindow;
class TScene;
class TSprite;
class TTexture;

class TTaskManager : public TATaskManagerInterface {
public:
    // The owner name the manager's tasks carry.
    static char const* const kOwnerName;  // "TaskManager"

    // One Lua function of the manager: its global name and how to bind it on a manager.
    struct TLuaFunction {
        char const* name;
        void (*bind)(TLuaGlobalBinder& binder, char const* name, TTaskManager* manager);
    };
    // The row maker for a method: its arguments are read by position (a string by
    // lua_tostring, nil giving ""; a number by lua_tonumber, nil giving 0; a boolean by Lua
    // truth, so 0 is true; a table as a TLuaTable); it returns nothing to Lua.
    template <auto Method>
    static void BindLuaMethod(TLuaGlobalBinder& binder, char const* name, TTaskManager* manager) {
        static_assert(ReturnsNothing(Method), "the manager's Lua functions return nothing to Lua");
        binder.Method(name, manager, Method);
    }
    template <class R, class... A>
    static constexpr bool ReturnsNothing(R (TTaskManager::*)(A...)) {
        return std::is_void_v<R>;
    }
    // Every function the manager binds, in binding order.
    static std::vector<TLuaFunction> const& GetLuaFunctions();
    // The room picture functions, in binding order.
    static std::vector<TLuaFunction> const& GetSceneLuaFunctions();
    // The effect-layer functions, in binding order.
    static std::vector<TLuaFunction> const& GetFxLuaFunctions();

    TTaskManager();
    // Ends the running tasks (FlushTasks), then sets to nil the globals that still hold its
    // functions; a function a script kept goes inert.
    ~TTaskManager() override;
    TTaskManager(TTaskManager const&) = delete;
    TTaskManager& operator=(TTaskManager const&) = delete;

    // Gives the task the next id, the current script's id and the manager's clock, and hands
    // it to the modal window's task list. Refused (the task deleted, nothing resumed, a log
    // line) while the manager is flushing or when there is no modal window to run it.
    bool PushTask(str typeName, TIDTask* task, bool resumable);
    // The registry entry of that id goes; the task is not touched. An unknown id does nothing.
    void RemoveTask(unsigned int id) override;
    // Ends every registered task at once, in id order: each one the modal window's list still
    // holds is deleted (its end resumes its script as usual); one the list no longer holds is
    // left alone and no longer reports to this manager.
    void FlushTasks();
    // Moves every registered task off the modal window's clock onto the platform timer,
    // keeping its time left: none reads the clock of a modal window that goes away.
    void FlushClocks();
    // Binds the table's functions as globals in the script commander's state.
    void RegisterLuaScripts();

    // Ends one registered task at once: out of the modal window's list, deleted (its end
    // resumes its script as usual) and out of the registry.
    void EndTask(TIDTask* task);
    // The registered tasks pushed under that type name, in id order.
    std::vector<TIDTask*> FindTasks(str const& typeName) const;
    // Ends, in id order, the registered tasks of that type name that `pick` accepts (every one
    // without a `pick`). An end resumes a script, which may end other tasks of the list: each
    // task is looked up again by its id before it is picked and ended.
    void EndTasks(str const& typeName, std::function<bool(TIDTask*)> const& pick = nullptr);

    std::map<unsigned int, TIDTask*> const& GetTasks() const { return mTasks; }
    unsigned int GetNextTaskId() const { return mNextTaskId; }
    bool IsFlushing() const { return mFlushing; }

    // ----- Lua functions.
    // Dialog, message and flow functions.
    // "Wait": a pause of ms on the manager's clock.
    void Wait(unsigned int ms, bool resumable);
    // "SAA": the named picture grows for 5 seconds.
    void SAA(str name, bool resumable);
    // "Comics": an in-game cut-scene over the game window.
    void Comics(str script, bool resumable);
    // "Quit": the game window quits to the main menu on a later step; never resumes.
    void Quit();
    // "QuitGameScript": the program ends through the window system.
    void QuitGameScript();
    // "Overlay_Message": the label's text on the sliding board; boards shown slide out.
    void Overlay_Message(str label, unsigned int ms, bool resumable);
    // "PickUpWindow": the pick-up window for a room object.
    void PickUpWindow(str object, bool resumable);
    // "PopUpTutorial": the tutorial board with an arrow pointing at (x, y); tutorial boards
    // shown fade out.
    void PopUpTutorial(str label, float x, float y, bool resumable);
    // "PopUpTutorialType2": the tutorial board alone, its top-left corner at (x, y).
    void PopUpTutorialType2(str label, float x, float y, bool resumable);
    // "HintObjectUse": the item's picture in a cell with an arrow at (x, y) pointing "right",
    // "left", "up" or (any other text) down, for ms.
    void HintObjectUse(str picture, str direction, float x, float y, unsigned int ms, bool resumable);
    // "GoingToTakeItem": the HUD hears that the room object's item is about to be taken (an
    // empty name when the object is no item lying in a room).
    void GoingToTakeItem(str object);
    // "GoingToTakeItem2": the same by the item's own name.
    void GoingToTakeItem2(str item);
    // The string-table text of a label; "Not_String.XML_" and the label when the table
    // lacks it.
    static str MessageText(str label);

    // ----- Room picture functions (taskmanagerscenelua.cpp): pictures are found by name over
    // the chapter's rooms in order. A picture or room that is missing gives one log line
    // naming the function, and no task.
    void Scene_SpriteMove(str name, float x, float y, float time, bool resumable);
    void Scene_SpriteAlpha(str name, float target, float speed, bool resumable);
    void Scene_SpritePlay(str name, str function);
    void Scene_SpritePause(str name, bool pause);
    void Scene_SpriteFlash(str name, unsigned int count, float halfPeriod, bool resumable);
    void Scene_SpriteSetXY(str name, float x, float y);
    // "kBlendAdditiveAlpha", "kBlendOpaque", "kBlendSubtractive", "kBlendMultiplicative"; any
    // other text is normal blending.
    void Scene_SpriteSetBlendMode(str name, str mode);
    void Scene_SpriteOscillation(str name, float period, float amplitude, bool resumable);
    void Scene_SpriteOscillation_wp(str name, float period, float amplitude, float fraction, bool resumable);
    // Swings the whole room about (562, 384).
    void Scene_SpriteHolderOscillation(str room, float period, float amplitude, bool resumable);
    // Adds the angle to the picture's rotation.
    void Scene_SpriteRotate(str name, float angle);
    void Scene_SpriteOscillation_forward(str name, float period, bool moveX, bool moveY, float xAmplitude,
                                         float yAmplitude, bool resumable);
    // Replaces the picture's rotation and scale by the rotation, keeping its translation.
    void Scene_SpriteSetRotation(str name, float angle);
    void Scene_SpriteSetCenter(str name, float x, float y);
    void Scene_SpriteScaleX(str name, float target, float speed, unsigned int count, bool resumable);
    void Scene_SpriteCenterScaleX(str name, float target, float speed, unsigned int count, bool resumable);
    // With time 0 or less the colour is set at once and no task is pushed.
    void Scene_SpriteTint(str name, float red, float green, float blue, float time, bool resumable);
    // On: a flashlight over the room; off: every flashlight of the room ends.
    void Scene_Fonarik(str room, bool on);
    void Scene_Fonarik_SetActive(str room, bool active);
    // Resumes the calling script after the next mouse press anywhere (always resumable).
    void Scene_KeyPressed();
    void Scene_SpriteTwoPointOscillation(str name, float x, float y, float period, bool resumable);
    void Scene_SpriteMoveBySpeed(str name, float x, float y, float speed, bool resumable);
    void Scene_SpriteScaleXY(str name, float xTarget, float yTarget, float xSpeed, float ySpeed,
                             bool resumable);
    // The room's background becomes the texture, placed by its top-left corner at the origin.
    void Scene_NewBG(str room, str texture);
    // Butterflies over a room: the table's "scene", "name", "howmany", "smallest", "largest",
    // "layer", "boundary" and "roilist"; the controller runs until killed by its name.
    void Scene_ButterflyController_Create(TLuaTable* fields);
    void Scene_ButterflyController_Kill(str name);

    // ----- Effect-layer functions (taskmanagerfxlua.cpp). "FXGUI_" works on the HUD layer,
    // "FXGS_" on the game-screen layer, "SceneFX_" on a room's layer. A sprite, particle or
    // room that is missing gives one log line naming the function, and no task.
    // "GameScreenFade": fades the game-screen layer's fader toward alpha at 3.0 a second.
    void GameScreenFade(float alpha, bool resumable);
    // "GuiFade": fades the HUD layer's fader toward alpha at 1.0 a second.
    void GuiFade(float alpha, bool resumable);
    void FXGUI_SpriteCreate(str name, str texture, float x, float y, float alpha, bool topLeft);
    void FXGUI_SpriteAlpha(str name, float target, float speed, bool resumable);
    void FXGUI_SpriteScale(str name, float target, float speed, bool resumable);
    void FXGUI_SpriteScaleX(str name, float target, float speed, unsigned int count, bool resumable);
    void FXGUI_SpriteMove(str name, float x, float y, float time, bool resumable);
    void FXGUI_SpriteRemove(str name);
    // Mode 1 is additive blending, anything else normal.
    void FXGUI_SpriteBlendMode(str name, int mode);
    // The sprite of the name, else the particle of the name.
    void FXGUI_SpriteProjectileMove(str name, float x, float y, float time, bool spin, bool resumable);
    void FXGUI_ParticleCreate(str name, str file, float x, float y);
    void FXGUI_ParticleRemove(str name);
    void FXGUI_ParticleSetVar(str particle, str variable, str value);
    void FXGUI_LinkParticle(str particle, str sprite);
    void FXGUI_ParticleMove(str name, float x, float y, float time, bool resumable);
    void FXGS_SpriteMove(str name, float x, float y, float time, bool resumable);
    void FXGS_SpriteCreate(str name, str texture, float x, float y, float alpha, bool topLeft);
    void FXGS_SpriteRemove(str name);
    void FXGS_SpriteAlpha(str name, float target, float speed, bool resumable);
    void FXGS_ParticleCreate(str name, str file, float x, float y);
    void FXGS_ParticleRemove(str name);
    void FXGS_ParticleSetVar(str particle, str variable, str value);
    void FXGS_LinkParticle(str particle, str sprite);
    void FXGS_ParticleMove(str name, float x, float y, float time, bool resumable);
    void FXGS_CreateText(TLuaTable* fields);
    void FXGS_TextRemove(str name);
    // The flashlight over the whole room screen.
    void FXGS_Fonarik(bool resumable);
    void FXGS_KillFonarik();
    void SceneFX_ParticleCreate(str name, str file, float x, float y);
    // An empty room name means the current room.
    void SceneFX_ParticleCreate_Adv(str room, str name, str file, float x, float y);
    void SceneFX_ParticleBatchCreateAdv(str room, str name, str file, float x, float y);
    void SceneFX_SpriteCreate(TLuaTable* fields);
    // Its "scene" field names the room; empty means the current room.
    void SceneFX_SpriteCreate_Adv(TLuaTable* fields);
    // The sprite of the first room layer that holds the name.
    void SceneFX_SpriteSetAlpha(str name, float alpha);
    void SceneFX_SpriteAlpha(str name, float target, float speed, bool resumable);
    void SceneFX_SpriteRemove(str name);
    void SceneFX_ParticleRemove(str name);
    void SceneFX_CreateText(TLuaTable* fields);
    void SceneFX_TextRemove(str name);
    void SceneFX_SpriteSetLayer(str name, int layer);
    void SceneFX_SpriteSetLayerAdv(str room, str name, int layer);
    // Freezes the room layer's particle effects, or runs them again every 13 ms from now.
    void SceneFX_ParticlesPause(str room, bool pause);

    // Set by the game window after construction, in this order.
    TClock* mClock = nullptr;
    chapter* mChapter = nullptr;
    TGui* mGui = nullptr;
    TFX_Screen* mGameScreenLayer = nullptr;
    TFX_Screen* mGuiLayer = nullptr;
    TModalWindow* mModal = nullptr;
    gamewindow* mGameWindow = nullptr;

private:
    // The level the manager's tasks run on (the top modal window until the first push).
    TModalWindow* HostModal();
    // Pushes under the type name a zero wait in place of a task that cannot run here (SAA's
    // picture is missing, a tutorial board while a puzzle is open): it ends on its second step,
    // so a script that yields for the task goes on.
    void PushStandIn(str typeName, bool resumable);
    void ShowTutorial(str label, TVec2 target, int type, str typeName, bool resumable);
    // Effect-layer look-ups: empty or null, with a log line naming the function, when missing.
    boost::shared_ptr<TSprite> FxScreenSprite(TFX_Screen* layer, char const* function, str const& name) const;
    boost::shared_ptr<TSprite> FxScreenParticle(TFX_Screen* layer, char const* function,
                                                str const& name) const;
    TFX_Screen* FxScreen(TFX_Screen* layer, char const* function) const;
    // The chapter's picture or room of the name; empty or null, with a log line, when missing.
    boost::shared_ptr<TSprite> ScenePicture(char const* function, str const& name) const;
    TScene* SceneRoom(char const* function, str const& room) const;
    // The named room's layer; an empty name means the current room when emptyIsCurrent.
    TFX_Scene* FxRoomLayer(char const* function, str const& room, bool emptyIsCurrent) const;
    void FxCreateText(TFX_Screen* screen, TFX_Scene* room, TLuaTable* fields);
    // A sprite from a table on the named room's effect layer (the current room for "").
    void FxCreateRoomSprite(char const* caller, str const& room, TLuaTable* fields);

    // Sets to nil each table function whose global is still a closure on this manager.
    void UnbindLuaScripts();

    // Its functions' liveness (they go inert with the manager) and the names it bound.
    TLuaGlobals mLuaGlobals{"its chapter's task manager"};
    std::map<unsigned int, TIDTask*> mTasks;
    unsigned int mNextTaskId = 1;
    bool mFlushing = false;
    // The message board's picture, held while the chapter plays: a remark's board never reads
    // it from its file in the middle of play (a stall of a running puzzle's frames).
    boost::shared_ptr<TTexture> mMessageBoardPicture;
};
