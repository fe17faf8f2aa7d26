// The chapter: the rooms, states and objects of one game element, run and drawn by the game
// screen. Init builds one room per level of the element, hands the HUD what each room shows
// there, restores the save and shows the start room; drawing, the mouse and the ticks go to the
// room on screen. Every update runs the pending triggers.
#pragma once

#include <boost/shared_ptr.hpp>
#include <list>
#include <memory>

#include "core/base/str.h"
#include "core/math/point.h"
#include "hints/hintroomviewinterface.h"
#include "scene/chaptersaver.h"

class TGlobalStates;
class TModalWindow;
class TObject;
class TScene;
class TSprite;
class TTrigger;
class TZoom;
class tElement;

class chapter : public THintRoomViewInterface {
public:
    // The modal window the game window lives in (not owned); the rooms are made on it.
    explicit chapter(TModalWindow* modal);
    ~chapter() override;

    chapter(chapter const&) = delete;
    chapter& operator=(chapter const&) = delete;

    // Takes the element's name only; a chapter made this way has no save.
    void Init2(tElement* element);
    // Takes the element's name and start room, makes its save with makeSaver (none when it is
    // empty), builds a room from each level's file (handing the HUD its button, clue cards,
    // hints, shines and inventory items), restores the chapter from the save and shows the room
    // to start in.
    void Init(tElement* element, TChapterSaverMaker const& makeSaver);
    // The save's SaveAll and FlushAll; nothing without a save.
    void Save();
    void CleanSave();

    // One step of play; dt in seconds. The first tick after Init leaves the room alone.
    void Update(float dt);
    // Draws the room on screen.
    void Drawchapter();

    // The room on screen's answer: true when it takes the mouse event; false with no room.
    bool OnMouseMove(TPoint const& point);
    bool OnMouseDown(TPoint const& point);
    bool OnMouseUp(TPoint const& point);

    // Shows every room of that name (the last one stays current), each time posting
    // "SetActiveRoom" to the HUD and then "player.location" as a global state. A name that
    // matches no room changes nothing and posts nothing.
    void SetScene(str room);
    TScene* GetCurrentScene() const { return mCurrentScene; }

    // What the hint and shine systems read: the room on show, its open zoom window, and the
    // chapter's zoom windows by name (as GetZoomByName finds them).
    str GetShownRoomName() const override;
    str GetShownZoomName() const override;
    bool FindZoomPlace(str name, TZoomPlace& place) const override;

    // Look-ups by name over the rooms in order; the first match wins. Nothing found gives null,
    // an empty pointer or false, and the forwards do nothing.
    TScene* GetScene(str room) const;
    // The current room's object of that name first, then the other rooms'.
    TObject* GetObjectByName(str name) const;
    TZoom* GetZoomByName(str name) const;
    bool ZoomShow(str name, bool show);
    bool ZoomForceClose(str name);
    // The current room's zoom window.
    void SetZoom(str name, bool open);
    // A room's own pictures before its zoom windows'.
    boost::shared_ptr<TSprite> GetPic(str name) const;
    void SetPicAlpha(str name, float alpha);
    // The first room that has the picture shows or hides it.
    void ShowPic(str name);
    void HidePic(str name);
    // The first room with the object changes its state; SetState runs the state's enter script.
    void SetState(str object, str state);
    void SetStateSilent(str object, str state);
    // Every room's zones of that name.
    void SetClickZone(str zone, bool active);
    void SetCursorText(str zone, str text);
    void TriggerClickZone(str zone);
    void HideObjectAndDisableClickZone(str object);
    // The current room's zone markers.
    void ShowAllClickZones(bool show);
    // Toggles the current room's blend mode; the new mode, 0 with no room.
    int ToggleRoomBlend();
    // The rooms' effect layers.
    boost::shared_ptr<TSprite> GetSprite(str name) const;
    void RemoveSprite(str name);
    void RemoveFXSprite(str name);
    std::list<std::unique_ptr<TScene>> const& GetScenes() const { return mScenes; }
    // A room built elsewhere (the whole-chapter snapshot), after the others.
    void AddScene(std::unique_ptr<TScene> room);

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

    TModalWindow* GetModal() const { return mModal; }
    str const& GetElementName() const { return mElementName; }
    void SetElementName(str name) { mElementName = name; }
    str const& GetLocation() const { return mLocation; }
    // The room Init shows once the save is restored (the save's location replaces the start room).
    void SetLocation(str room) { mLocation = room; }
    TChapterSaver* GetSaver() const { return mSaver.get(); }
    // The seconds played since the chapter was made.
    double GetPlayedTime() const { return mPlayedTime; }

private:
    // Reads one level's room and hands the HUD its parts.
    void BuildRoom(str const& levelName, str const& levelFile, bool open);

    TModalWindow* mModal;
    str mElementName;
    str mLocation;                    // the room to show
    TScene* mCurrentScene = nullptr;  // one of mScenes; null until a room is shown
    std::unique_ptr<TChapterSaver> mSaver;
    bool mFirstUpdateDone = false;
    std::list<std::unique_ptr<TScene>> mScenes;  // in the order of the element's levels
    std::unique_ptr<TGlobalStates> mGlobalStates;
    double mPlayedTime = 0.0;
};
