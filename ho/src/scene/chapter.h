// The chapter: the rooms, states and objects of one game element, run and drawn by the game
// screen. This is its life cycle only so far: it has no rooms yet, so it draws nothing and
// takes no clicks, updating it only counts the time played, and Init makes and restores the
// save system but builds no rooms.
#pragma once

#include <memory>

#include "core/base/str.h"
#include "core/math/point.h"

class TSaveSystem;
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
    double mPlayedTime = 0.0;
};
