// The base of everything in a room that answers clicks: the gray, green, red and scripted
// objects and the zoom window. An object is found by name and told apart by its kind text
// ("gray", "green", "red", "scripted"; empty for a zoom window). Its click zone, bound by the
// room reader to the zone of the same name, belongs to the room, not to the object.
#pragma once

#include "core/base/str.h"
#include "core/math/vec2.h"

class TClickZone;

class TObject {
public:
    virtual ~TObject();

    TObject(TObject const&) = delete;
    TObject& operator=(TObject const&) = delete;

    // Each time the room becomes the current one.
    virtual void Init() {}
    // The handlers the game window calls for the zone's messages; true when the object acted.
    virtual bool OnMouseClick() { return false; }
    virtual bool OnUseObject(str item);
    virtual bool OnMouseOver() { return false; }
    virtual void Update(float seconds);
    // The object's zone lies inside the named zoom window, whose frame starts at offset.
    virtual void SetZoomOffset(str zoom, TVec2 offset);

    // Switches the zone off and hides its picture; nothing without a zone.
    void HideAndDisableClickZone();
    // The zone's position (centre: its middle); (0, 0) without a zone.
    TVec2 GetClickZonePos(bool centre) const;

    str const& GetName() const { return mName; }
    str const& GetKind() const { return mKind; }
    TClickZone* GetClickZone() const { return mClickZone; }
    // Not owned: the room owns its zones and outlives its objects' use of them.
    void SetClickZone(TClickZone* zone) { mClickZone = zone; }

protected:
    TObject(str name, str kind);

    str mName;
    str mKind;
    TClickZone* mClickZone = nullptr;
};
