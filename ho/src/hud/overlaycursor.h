// The game's cursor overlay: the pointer state the rest of the game reads (the item in hand,
// the cursor kind asked for, the click zone under the pointer) and the count of misses that
// ends in the random-click punishment. Main makes it before the settings, hands it every
// event before the window manager and shuts it down after the settings.
//
// This is the overlay without its pictures: it draws nothing, applies a requested kind at once
// and shows no hover text. The punishment is kept and timed as the drawn cursor keeps it: the
// time left and the forgiving of misses run on the platform timer across mouse moves.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/window/window.h"

class TClickZone;
class TSprite;
struct TEvent;

TWindow* OverlayCursorDynamicCreate();

class OverlayCursor : public TWindow {
    VELMORA_IDENTITY_WITH_FACTORY(OverlayCursor, TWindow)

public:
    enum CursorType {
        kCursorNormal = 0,
        kCursorPuzzle = 1,
        kCursorMove = 2,
        kCursorTiny = 3,  // while an item is in hand
        kCursorMagnify = 4,
        kCursorDisable = 5,
        kCursorAim = 6,
        kCursorMoveDown = 7,
    };

    // The instance; null until Create and after ShutDown.
    static OverlayCursor* overlayCursor;

    // Makes the instance, a full-screen overlay window of the window manager.
    static OverlayCursor* Create(TPoint point);
    // The instance, made with Create(TPoint(1, 1)) when there is none.
    static OverlayCursor* GetInstance();
    static void ShutDown();

    OverlayCursor();
    ~OverlayCursor() override;

    // Main hands it every event before the window manager sees it; the flag is not used.
    void HandleEvent(TEvent* event, bool unused);

    // The item in hand.
    void PickUpItem(str item, boost::shared_ptr<TSprite> sprite);
    void ClearHand();
    bool IsItemInHand() const { return mItemInHand; }
    // "" when the hand is empty.
    str GetItemInHand() const;
    // The item in hand has this name (the in-hand flag is not asked).
    bool ThisItemInHand(str item) const { return mItemName == item; }

    // The cursor kind. RequestCursor is the usual way: ignored with an item in hand or for the
    // name already set. SetCursor takes the names "cur_normal", "cur_move", "cur_move_down",
    // "cur_magnify", "cur_puzzle" and "cur_disable"; others change nothing.
    void RequestCursor(str name);
    void SetCursor(str name);
    // Sets the kind unless an item is in hand; the name stays.
    void CursorChange(CursorType type);
    CursorType GetCursorType() const { return mCursorType; }
    str const& GetCursorName() const { return mCursorName; }

    // The click zone under the pointer. AddHoveringZone lets the previous zone go and asks
    // for the new zone's cursor (false for no zone); RemoveHoveringZone clears the zone's
    // hovered flag and forgets it.
    bool AddHoveringZone(TClickZone* zone);
    bool RemoveHoveringZone();
    void FlushZones();
    TClickZone* GetHoveringZone() const { return mHoverZone; }
    // Removes the hover text.
    void CleanText();

    // A click that found nothing, as the game window and the game screen count it: while not
    // inverted it adds 1 to mMissCount, and a count above mMissLimit is set back to 0 and
    // starts SetPunishment(4.0). True when this miss started the punishment.
    bool CountMiss();
    // The punishment: for that many seconds (counted across mouse moves) the cursor is
    // inverted.
    void SetPunishment(float seconds);
    void SetInvertMode(bool on);
    float GetPunishTime() const { return mPunishTime; }

    // Read and written directly by the game.
    TPoint mPos;  // the pointer in screen coordinates
    bool mItemInHand = false;
    int mMissCount = 0;      // misses in a row
    int mMissLimit = 8;      // more misses than this start a punishment
    bool mInverted = false;  // a punishment runs

private:
    void OnMouseMoved(TPoint const& point);

    str mItemName;
    str mCursorName;
    boost::shared_ptr<TSprite> mItemSprite;
    CursorType mCursorType = kCursorNormal;
    TClickZone* mHoverZone = nullptr;
    bool mHovering = false;
    bool mResetMove = true;  // the next move only takes the position
    float mPunishTime = 0.0f;
    uint32_t mLastTime = 0;  // platform time of the last timed move
    TPoint mLastPos;
    float mMissDecay = 0.0f;  // time gathered toward forgiving one miss
    float mMissDecayTime = 3.0f;
};
