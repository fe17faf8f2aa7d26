// The comics player's task manager: it binds the comics functions in each Lua state of the
// player, builds and changes the layered scene's named objects for them, and starts their
// timed tasks on the top modal window. A task's end never resumes a script here: the task
// posts "TaskIsDone" with the scene counter it was pushed under, and the player decides.
//
// Ids start at 1 and are never used again by the same manager. A name that matches nothing
// is logged; a function that starts a task then pushes one that ends on its first step, so
// a script waiting for it still hears "TaskIsDone"; a setter does nothing.
#pragma once

#include <boost/shared_ptr.hpp>
#include <map>

#include "base/luaglobals.h"
#include "core/base/str.h"
#include "tasks/ataskmanagerinterface.h"

class TAnimationEngine;
class TFX_Layered_Scene;
class TIDTask;
class TLuaTable;
class TModalWindow;
class TScript;
class TSprite;

class TATaskManager : public TATaskManagerInterface {
public:
    static char const* const kOwnerName;  // "TATaskManager"
    // The number of functions RegisterLuaScripts binds.
    static int const kLuaFunctionCount = 44;

    explicit TATaskManager(TFX_Layered_Scene* scene);
    // Ends the running tasks; the player's Lua states go with the player.
    ~TATaskManager() override;
    TATaskManager(TATaskManager const&) = delete;
    TATaskManager& operator=(TATaskManager const&) = delete;

    void SetPlayer(TAnimationEngine* player) { mPlayer = player; }

    // Stamps the task (id, type name, the player's scene counter, resumable flag, owner) and
    // hands it to the top modal window's task list. Refused (task deleted, a log line) while
    // flushing or without a modal window.
    bool PushTask(str typeName, TIDTask* task, bool resumable);
    void RemoveTask(unsigned int id) override;
    // Deletes every registered task that the modal window which adopted it still holds (each
    // still posts its "TaskIsDone" with its old scene counter); the others stop reporting here.
    void FlushTasks();
    // Clears the repeat flag of every registered task of the type: loops end with their cycle.
    void Task_StopByRunController(str typeName);
    // Binds the 44 functions as globals in the script's state; once this manager is gone they
    // are refused with a log line.
    void RegisterLuaScripts(TScript* script);

    std::map<unsigned int, TIDTask*> GetTasks() const;
    unsigned int GetNextTaskId() const { return mNextTaskId; }
    TFX_Layered_Scene* GetScene() const { return mScene; }

    // ----- Lua functions.
    void Comics_Wait(unsigned int ms, bool wait);
    void Comics_ScreenFader(float target, float speed, bool wait);
    void Comics_LayerCreate(TLuaTable* fields);
    void Comics_LayerAlpha(str layer, float target, float speed, bool wait);
    void Comics_LayerSetParams(str layer, float alpha, bool visible);
    void Comics_LayerSetXY(str layer, float x, float y);
    void Comics_LayerScale(str layer, float target, float speed, bool wait);
    void Comics_LayerMove(str layer, float x, float y, float duration, bool wait);
    void Comics_LayerRemove(str layer);
    void Comics_SpriteCreate(TLuaTable* fields);
    void Comics_SpriteAlpha(str name, float target, float speed, bool wait);
    void Comics_SpriteAlphaOscillation(str name, float period, float low, float high, bool wait);
    void Comics_SpritePlay(str name, str animation);
    void Comics_SpriteScale(str name, float target, float speed, bool wait);
    void Comics_SpriteScale_relative(str name, float target, float duration, bool wait);
    void Comics_SpriteMove(str name, float x, float y, float duration, bool wait);
    void Comics_SpriteMove_interp(str name, float x, float y, float duration, str interpolation, bool wait);
    void Comics_SpriteSetParams(str name, float alpha, bool visible);
    void Comics_SpriteSetXY(str name, float x, float y);
    void Comics_SpriteSetCenter(str name, float x, float y);
    void Comics_SpriteRemove(str name);
    void Comics_SpriteSetScaleXY(str name, float xFactor, float yFactor);
    void Comics_SpriteRotate(str name, float angle, float duration, bool wait);
    void Comics_SpriteOscillation_forward(str name, float period, bool moveX, bool moveY, float xAmplitude,
                                          float yAmplitude, bool wait);
    void Comics_SpriteSpeed(str name, float duration, float xSpeed, float ySpeed, bool wait);
    void Comics_SpriteTremor(str name, float period, float xAmplitude, float yAmplitude, bool wait);
    void Comics_Lightning_simple(str name, float period, bool wait);
    void Comics_Intro1_car(str layer, str swingA, str swingB, str slide, bool wait);
    void Comics_Intro1_CarBraking(str layer, str sprite, float distance, float slideTime, float tipTime,
                                  float returnTime, bool wait);
    void Comics_TaleVision(str name, float duration, float height, bool wait);
    void Comics_StoneFall(str name, float period, bool wait);
    void Comics_ParticleCreate(TLuaTable* fields);
    void Comics_ParticleRemove(str name);
    void Comics_ParticleSetVar(str name, str variable, str value);
    void Comics_ParticleMove(str name, float x, float y, float duration, bool wait);
    void Comics_DialogCreate(str name, str label, str portrait, bool wait);
    void Comics_TextCreate(TLuaTable* fields);
    void Comics_DialogRemove(str name);
    void Comics_TextRemove(str name);
    void BlackBarsAlpha(float target, float rate, bool wait);
    void FlashComics(str movie);
    void KeyPressed();
    void ShowCredits(bool wait);

private:
    struct TEntry {
        TIDTask* task;
        TModalWindow* modal;  // the window whose task list adopted it
    };
    class TEndsAtOnceTask;

    // The named sprite, else the named layer; empty (and a log line) when neither.
    boost::shared_ptr<TSprite> SpriteOrLayer(char const* function, str const& name) const;
    boost::shared_ptr<TSprite> SpriteOnly(char const* function, str const& name) const;
    boost::shared_ptr<TSprite> LayerOnly(char const* function, str const& name) const;
    // Pushes the task when the sprite is there; otherwise a task that ends on its first step.
    template <class TTask, class... TArgs>
    void PushOn(boost::shared_ptr<TSprite> const& sprite, char const* typeName, bool wait, TArgs... args);
    void PushEndsAtOnce(str typeName, bool wait);

    std::map<unsigned int, TEntry> mTasks;
    unsigned int mNextTaskId = 1;
    TFX_Layered_Scene* mScene;
    TAnimationEngine* mPlayer = nullptr;
    bool mFlushing = false;
    TLuaGlobals mLuaGlobals{"its comics player's task manager"};
};
