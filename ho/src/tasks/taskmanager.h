// The chapter's manager of timed script tasks: it starts the tasks that scripts ask for on
// the game modal window's task list and clock, keeps them by id while they run, and resumes
// the launching script when one ends. The game window makes one per chapter, fills its
// fields and owns it; the tasks belong to the modal window's task list, never to it.
//
// Ids: the first task pushed gets 1, the next 2, and so on; an id is never used again by the
// same manager. The Lua functions the manager binds in the script commander's state are the
// rows of one table (GetLuaFunctions), each a closure on this manager.
#pragma once

#include <cstdint>
#include <map>
#include <type_traits>
#include <vector>

#include "core/base/str.h"
#include "core/math/vec2.h"
#include "core/script/luaapi.h"
#include "core/script/luabind.h"

class chapter;
class gamewindow;
class TClock;
class TFX_Screen;
class TGui;
class TIDTask;
class TModalWindow;

class TTaskManager {
public:
    // The owner name the manager's tasks carry.
    static char const* const kOwnerName;  // "TaskManager"

    // One Lua function of the manager: its global name and how to push its closure on a
    // manager.
    struct TLuaFunction {
        char const* name;
        void (*push)(lua_State* L, TTaskManager* manager);
    };
    // The row maker for a method: its arguments are read by position (a string by
    // lua_tostring, nil giving ""; a number by lua_tonumber, nil giving 0; a boolean by Lua
    // truth, so 0 is true; a table as a TLuaTable); it returns nothing to Lua.
    template <auto Method>
    static void PushLuaMethod(lua_State* L, TTaskManager* manager) {
        static_assert(ReturnsNothing(Method), "the manager's Lua functions return nothing to Lua");
        LuaPushMethod(L, manager, Method);
    }
    template <class R, class... A>
    static constexpr bool ReturnsNothing(R (TTaskManager::*)(A...)) {
        return std::is_void_v<R>;
    }
    // Every function the manager binds, in binding order.
    static std::vector<TLuaFunction> const& GetLuaFunctions();

    TTaskManager();
    // Ends the running tasks (FlushTasks) and unbinds the functions still bound to it.
    ~TTaskManager();
    TTaskManager(TTaskManager const&) = delete;
    TTaskManager& operator=(TTaskManager const&) = delete;

    // Gives the task the next id, the current script's id and the manager's clock, and hands
    // it to the modal window's task list. Refused (the task deleted, nothing resumed, a log
    // line) while the manager is flushing or when there is no modal window to run it.
    bool PushTask(str typeName, TIDTask* task, bool resumable);
    // The registry entry of that id goes; the task is not touched. An unknown id does nothing.
    void RemoveTask(unsigned int id);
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

    // "GuiFade": fades the HUD layer's fader toward alpha at 1.0 a second.
    void GuiFade(float alpha, bool resumable);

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
    // A task that stands in for one the game cannot make yet: it ends on its second step, so
    // a script waiting on it goes on.
    void PushStandIn(str typeName, bool resumable);
    void ShowTutorial(str label, TVec2 target, int type, str typeName, bool resumable);
    // Sets to nil each table function whose global is still a closure on this manager.
    void UnbindLuaScripts();

    std::map<unsigned int, TIDTask*> mTasks;
    unsigned int mNextTaskId = 1;
    bool mFlushing = false;
};
