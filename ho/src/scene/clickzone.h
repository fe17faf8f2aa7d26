// The clickable area of a room object or a zoom window: the opaque pixels of a picture's
// sprite (an alpha zone) or an integer rectangle. A zone that is pressed posts the game message
// that makes the game window run its object's handler; the zone knows its object only by name
// (the zone's name is the object's). While hovered it asks the cursor overlay for its cursor
// and hover text.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/rect.h"
#include "core/math/vec2.h"
#include "cursor/hoverzoneinterface.h"

class TSprite;

class TClickZone : public THoverZoneInterface {
public:
    // A zone of any type but "rect" tests the sprite's pixels; a "rect" zone the rectangle.
    TClickZone(bool active, str name, str type, boost::shared_ptr<TSprite> sprite, TRect rect);
    // A hovered zone first leaves the cursor overlay, which would otherwise hold a dead zone.
    ~TClickZone() override;

    TClickZone(TClickZone const&) = delete;
    TClickZone& operator=(TClickZone const&) = delete;

    // A press at p (room coordinates, the offset not applied): an active zone that is hit posts
    // "UseObject" with an item in hand, else "MouseClick", and answers true.
    bool OnMouseDown(TPoint const& p, bool fromZoom);
    // The pointer at p: an active cursor-changing zone that is hit becomes the cursor overlay's
    // hovered zone (when it is not already) and answers true. The flag is not used.
    bool OnMouseMove(TPoint const& p, bool unused);
    void OnMouseLeave() {}
    // Whether an active zone holds p given in the frame around the zone's offset; the cursor
    // overlay asks it to drop a zone the pointer has left. The flag is not used.
    bool CheckPoint(TPoint const& p, bool unused) const override;
    // Posts the click message untested, whatever the zone's state and the hand.
    void Click(bool fromZoom);
    // Shows or hides an alpha zone's sprite; a rectangle zone has nothing to show.
    void SetVisible(bool visible);
    // The sprite's position (alpha zones) or the rectangle's top-left corner, optionally moved
    // to the middle of the texture or rectangle.
    TVec2 GetPos(bool centre) const;

    // The hit test on a point taken as it comes: alpha at least 10 of 255 under an alpha
    // zone's sprite (never hit without a sprite), inside the half-open rectangle otherwise.
    bool HitTest(TPoint const& p) const;

    str const& GetName() const { return mName; }
    boost::shared_ptr<TSprite> const& GetSprite() const { return mSprite; }
    TRect const& GetRect() const { return mRect; }
    bool IsAlphaHit() const { return mAlphaHit; }
    bool IsActive() const { return mActive; }
    void SetActive(bool active) { mActive = active; }
    str const& GetTextureName() const { return mTextureName; }
    void SetTextureName(str name) { mTextureName = name; }
    str const& GetPicName() const { return mPicName; }
    void SetPicName(str name) { mPicName = name; }
    bool IsCursorChanger() const { return mCursorChanger; }
    void SetCursorChanger(bool changer) { mCursorChanger = changer; }
    str const& GetCursorName() const override { return mCursorName; }
    void SetCursorName(str name) { mCursorName = name; }
    str const& GetCursorText() const override { return mCursorText; }
    void SetCursorText(str text) { mCursorText = text; }
    TVec2 const& GetOffset() const { return mOffset; }
    void SetOffset(TVec2 const& offset) { mOffset = offset; }
    // Set by the zone when the cursor overlay takes it, cleared by the overlay when it lets go.
    bool IsHovered() const { return mHovered; }
    void SetHovered(bool hovered) override { mHovered = hovered; }

private:
    str mName;
    boost::shared_ptr<TSprite> mSprite;
    TRect mRect;
    bool mAlphaHit;
    bool mActive;
    str mTextureName;
    str mPicName;
    bool mCursorChanger = false;
    str mCursorName;
    TVec2 mOffset;
    bool mHovered = false;
    str mCursorText;
};

// Whether a goes before b in a room's zone list: active zones first; then alpha zones before
// rectangle zones, alpha zones by descending sprite layer. Not a strict weak order (an alpha
// zone without a sprite ties with every alpha zone), so it serves a stable list sort only.
bool compare_clickzoneptr(TClickZone* a, TClickZone* b);
