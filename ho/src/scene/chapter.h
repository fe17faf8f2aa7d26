// The chapter: the rooms, states and objects of one game element, run and drawn by the game
// screen. So far it has its life cycle and its global states with their triggers: it has no
// rooms yet, so it draws nothing and takes no clicks, and Init makes and restores the save
// system but builds no rooms. Every update runs the pending triggers.
#pragma once

#include <memory>

#include "core/base/str.h"
#include "core/math/point.h"

class TGlobalStates;
class TSaveSystem;
class TTrigger;
class TWindow;
class tElement;

class chapter {
public:
    // The modal window the game window lives in (not owned).
    explicit chapter(TWindow* modal);
    ~chapter();

    chapter(chapter const&) = delete;
    chapter& operator=(chapter const&) = delete;

    // Takes the element's name only; a chapter made this way has no save system.
    void Init2(tElement* element);
    // Takes the element's name and start room, makes the save system and restores the
    // chapter from it.
    void Init(tElement* element);
    // The save system's SaveAll and FlushAll; nothing without a save system.
    void Save();
    void CleanSave();

    // One step of play; dt in seconds.
    void Update(float dt);
    void Drawchapter();

    // True when the chapter takes the mouse event.
    bool OnMouseMove(TPoint point);
    bool OnMouseDown(TPoint point);
    bool OnMouseUp(TPoint point);

    // The global states and triggers. Setting or erasing a state (not silently) evaluates the
    // triggers; pending ones fire on the next Update.
    void SetGlobalState(str name, str value);
    void SetGlobalStateSilent(str name, str value);
    // The default when the state is unset.
    str GetGlobalState(str name, str defaultValue);
    // Erases the state and evaluates the triggers.
    void FlushGlobalState(str name);
    // Erases every state, evaluating nothing.
    void FlushGlobalStates();
    // Takes the trigger over.
    void AddTrigger(TTrigger* trigger);
    void TurnOffTrigger(str name);
    void DebugWrite_GlobalStates_all();
    TGlobalStates* GetGlobalStates() const { return mGlobalStates.get(); }

    TWindow* GetModal() const { return mModal; }
    str const& GetElementName() const { return mElementName; }
    str const& GetLocation() const { return mLocation; }
    TSaveSystem* GetSaveSystem() const { return mSaveSystem.get(); }
    // The seconds played since the chapter was made.
    double GetPlayedTime() const { return mPlayedTime; }

private:
    TWindow* mModal;
    str mElementName;
    str mLocation;  // the room to show
    std::unique_ptr<TSaveSystem> mSaveSystem;
    bool mFirstUpdateDone = false;
    std::unique_ptr<TGlobalStates> mGlobalStates;
    double mPlayedTime = 0.0;
};
