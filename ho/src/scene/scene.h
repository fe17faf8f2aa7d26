// One room of a chapter: a backdrop, a sprite tree for its pictures and effects, its objects,
// click zones and zoom windows, and the hint and shine items its XML declares. The chapter
// forwards drawing, updates and mouse events of the current room here; the room routes every
// click: an open zoom window takes it first, otherwise the first enabled zone (in sorted
// order) that holds the point posts its game message. The room is not a window: it draws into
// the game screen's frame.
#pragma once

#include <boost/shared_ptr.hpp>
#include <list>
#include <memory>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/vec2.h"

class cdb_CardDeck;
class TClickZone;
class TFX_Scene;
class TGreenObject;
class THintItem;
class THintLevels;
class TModalWindow;
class TObject;
class TPic;
class TSavedInfo;
class TShineItem;
class TShineLevels;
class TSprite;
class TZoom;

class TScene {
public:
    explicit TScene(TModalWindow* owner);
    ~TScene();
    TScene(TScene const&) = delete;
    TScene& operator=(TScene const&) = delete;

    // Each takes the item over; false (nothing added) for null. A picture's sprite joins the
    // root sprite.
    bool AddObject(TObject* object);
    bool AddClickZone(TClickZone* zone);
    bool AddZoomWindow(TZoom* zoom);
    bool AddPic(TPic* pic);
    void AddHintItem(THintItem* item);
    void AddShineItem(TShineItem* item);
    // Stable sort of the zones: active first, alpha before rectangle, higher layer first.
    void SortClickZones();

    // Each time the room becomes the current one: every object's Init, in order.
    void Init();
    void Update(float seconds);
    void Draw();
    // True when the room (or its open zoom window) took the event.
    bool OnMouseDown(TPoint const& p);
    bool OnMouseUp(TPoint const& p);
    bool OnMouseMove(TPoint const& p);

    // Look-ups: the first match; null, empty, "" or false when none.
    TObject* GetObjectByName(str name) const;
    TZoom* GetZoomByName(str name) const;
    // An open zoom window's name, searched from the back of the list; "" when none is open.
    str GetActiveZoom() const;
    // Opens or closes the first zoom window of that name and moves it to the front.
    void SetZoom(str name, bool open);
    // Own pictures first, then the zoom windows' in list order.
    boost::shared_ptr<TSprite> GetPic(str name) const;
    // "FlyingSausage" when no picture has the name.
    str GetPicTex(str name) const;
    bool ShowPic(str name);
    bool HidePic(str name);
    bool SetState(str object, str state, bool enter);
    // Every gray object of that name becomes part of the red object's card.
    void SetGrayMaster(str gray, str red);
    // Own zones of that name, then every zoom window's, open or not.
    void SetClickZone(str zone, bool active);
    // The first own zone of that name; false when none.
    bool SetCursorText(str zone, str text);
    // Open zoom windows first (back to front), then the first own zone of that name, active or
    // not: posts its click untested.
    bool TriggerClickZone(str zone);
    // Debugging markers over every zone of the room and its zoom windows.
    void ShowAllClickZones(bool show);
    // Toggles the room's blend mode between normal and additive; returns the new mode.
    int ToggleRoomBlend();

    // Makes the swing holder around (x, y): the root hangs in it, and a task that turns the
    // holder swings the room. Presses are turned back before the zones test them.
    boost::shared_ptr<TSprite> ActivatePapa(float x, float y);
    TPoint Point_ScreenToInside(TPoint p) const;

    // What the room hands the HUD at chapter start; each result belongs to the caller.
    std::unique_ptr<cdb_CardDeck> SendRedsToGui() const;
    std::unique_ptr<THintLevels> SendHintsToGui();
    std::unique_ptr<TShineLevels> SendShinesToGui();
    std::unique_ptr<std::list<TGreenObject*>> SendGreeniesToGui() const;

    str const& GetName() const { return mName; }
    void SetName(str name) { mName = name; }
    str const& GetText() const { return mText; }
    void SetText(str text) { mText = text; }
    str const& GetIcon() const { return mIcon; }
    void SetIcon(str icon) { mIcon = icon; }
    str const& GetBackground() const { return mBackground; }
    void SetBackground(str background) { mBackground = background; }
    boost::shared_ptr<TSprite> const& GetBackdrop() const { return mBackdrop; }
    // The reader's backdrop, placed as the room's own: at (0, 0), centre (0, 0), flags 8.
    void SetBackdrop(boost::shared_ptr<TSprite> backdrop);
    boost::shared_ptr<TSprite> const& GetRoot() const { return mRoot; }
    boost::shared_ptr<TSprite> const& GetHolder() const { return mHolder; }
    TVec2 const& GetPivot() const { return mPivot; }
    TFX_Scene* GetEffects() const { return mEffects.get(); }
    TSavedInfo* GetSavedInfo() const { return mSavedInfo.get(); }
    void SetSavedInfo(TSavedInfo* info);
    TModalWindow* GetOwner() const { return mOwner; }
    bool IsPressTaken() const { return mPressTaken; }
    std::list<std::unique_ptr<TObject>> const& GetObjects() const { return mObjects; }
    std::list<std::unique_ptr<TPic>> const& GetPics() const { return mPics; }
    std::list<std::unique_ptr<TClickZone>> const& GetClickZones() const { return mClickZones; }
    std::list<std::unique_ptr<TZoom>> const& GetZoomWindows() const { return mZoomWindows; }
    std::list<std::unique_ptr<THintItem>> const& GetHintItems() const { return mHintItems; }
    std::list<std::unique_ptr<TShineItem>> const& GetShineItems() const { return mShineItems; }
    boost::shared_ptr<TSprite> const& GetZoneMarkers() const { return mZoneMarkers; }

private:
    TZoom* FirstOpenZoom() const;
    // The first object of that kind and name.
    TObject* FindObject(str const& kind, str const& name) const;

    boost::shared_ptr<TSprite> mZoneMarkers;
    bool mPressTaken = false;
    std::list<std::unique_ptr<TObject>> mObjects;
    std::list<std::unique_ptr<TPic>> mPics;
    std::list<std::unique_ptr<TClickZone>> mClickZones;
    std::list<std::unique_ptr<TZoom>> mZoomWindows;
    std::list<std::unique_ptr<THintItem>> mHintItems;
    std::list<std::unique_ptr<TShineItem>> mShineItems;
    boost::shared_ptr<TSprite> mHolder;
    boost::shared_ptr<TSprite> mRoot;
    boost::shared_ptr<TSprite> mBackdrop;
    str mName;
    str mText;
    str mIcon;
    str mBackground;
    TVec2 mPivot;
    std::unique_ptr<TFX_Scene> mEffects;
    std::unique_ptr<TSavedInfo> mSavedInfo;
    TModalWindow* mOwner;
};
