// The game's own mouse cursor, drawn over every modal level, and the pointer state the rest of
// the game reads: the cursor kind asked for by name, the click zone under the pointer and its
// hover text, the inventory item in hand, and the count of misses that ends in the
// random-click punishment (the pointer moves the wrong way and the cursor spins).
//
// One object is at once a window of the window manager's overlay list (drawn every frame, it
// takes no input through the window tree), a 13 ms task of the platform's task list (fades,
// deferred kinds, the hand released after a drag) and a texture-refresh listener (the
// system-cursor slots are made again when the display loses its textures).
// Main makes it before the settings, hands it every event before the window manager and shuts
// it down after the settings.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>
#include <vector>

#include "base/texturerefreshlistenerinterface.h"
#include "core/base/str.h"
#include "core/math/point.h"
#include "core/window/animtask.h"
#include "core/window/window.h"

class TAnimatedSprite;
class THandListenerInterface;
class THoverZoneInterface;
class TLuaGlobalBinder;
class TSprite;
class TTextGraphic;
class TTexture;
class TTextureRefreshTask;
struct TEvent;
struct lua_State;

TWindow* OverlayCursorDynamicCreate();

class OverlayCursor : public TWindow, public TAnimTask, public TTextureRefreshListenerInterface {
    VELMORA_IDENTITY_WITH_FACTORY(OverlayCursor, TWindow)

public:
    // The kinds; the numbers are stored and compared by callers.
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
    static constexpr int kCursorTypeCount = 8;

    // One slot of the system-cursor table: the operating system's cursor shown in system mode.
    struct sSystemCursor {
        int slot = 0;
        boost::shared_ptr<TTexture> image;
        int hotX = 0;
        int hotY = 0;
    };

    // The pointer is kept this far inside the screen while punished.
    static constexpr int kEdgeMin = 5;
    static constexpr int kEdgeMaxX = 1019;
    static constexpr int kEdgeMaxY = 763;
    // A deferred kind waits this long after the last immediate change.
    static constexpr float kPendingDelay = 0.3f;
    // The pop-up shown to a player the first time a punishment starts.
    static char const* const kPunishmentWarning;

    // The instance; null until Create and after ShutDown.
    static OverlayCursor* overlayCursor;

    // Makes the instance (a previous one is shut down first), a full-screen overlay window of
    // the window manager and a task of the platform.
    static OverlayCursor* Create(TPoint point);
    // The instance, made with Create(TPoint(1, 1)) when there is none.
    static OverlayCursor* GetInstance();
    static void ShutDown();

    // A bare overlay, as the window factory makes it; the game's own comes from Create.
    OverlayCursor();
    ~OverlayCursor() override;

    // The window.
    void Draw() override;
    // The task: every 13 ms; always stays.
    bool Animate() override;
    // Due every 13 ms while something of the cursor moves on its own (a fade, a deferred kind,
    // an animated kind, the spin); at rest it waits for events.
    unsigned int TimeUntilDue() const override;
    bool IsAnimating() const;

    // Main hands it every event before the window manager sees it; the flag is not used.
    void HandleEvent(TEvent* event, bool unused);

    // The item in hand. PickUpItem while an item is in hand puts that one back first.
    void PickUpItem(str name, boost::shared_ptr<TSprite> sprite);
    void ClearHand();
    bool IsItemInHand() const { return mItemInHand; }
    // "" when the hand is empty.
    str GetItemInHand() const;
    // The item in hand has this name (the in-hand flag is not asked).
    bool ThisItemInHand(str name) const { return mItemName == name; }
    // On while an item is dragged out of the bag: a release then clears the hand at the next
    // task run. Switching it off also forgets a release seen since.
    void SetDragMode(bool on);
    bool GetDragMode() const { return mDragMode; }

    // The cursor kind. RequestCursor is the usual way: ignored with an item in hand or for the
    // name last set; "cur_normal", "cur_move" and "cur_move_down" wait until 0.3 s have passed
    // since the last immediate change, the others apply at once. SetCursor takes the names
    // "cur_normal", "cur_move", "cur_move_down", "cur_magnify", "cur_puzzle" and "cur_disable";
    // others change nothing.
    void RequestCursor(str name);
    void SetCursor(str name);
    // Sets the kind unless an item is in hand; the name stays.
    void CursorChange(CursorType type);
    // Shows exactly the sprite of the current kind.
    void SwitchCursorSprite();
    CursorType GetCursorType() const { return mCursorType; }
    str const& GetCursorName() const { return mCursorName; }
    bool HasPendingCursor() const { return mPendingCursor; }

    // The click zone under the pointer. AddHoveringZone lets the previous zone go and asks
    // for the new zone's cursor (false for no zone); RemoveHoveringZone clears the zone's
    // hovered flag and forgets it.
    bool AddHoveringZone(THoverZoneInterface* zone);
    bool RemoveHoveringZone();
    // False while the hovered zone still holds the point; otherwise the zone is let go.
    bool CheckAndRelease(TPoint const& point);
    void FlushZones();
    THoverZoneInterface* GetHoveringZone() const { return mHoverZone; }

    // The hover text beside the cursor: waits 0.5 s, fades in over 0.25 s, fades out over
    // 0.25 s, and a new text waits for the old one to fade out.
    void SetText(str text);
    // The same, the text standing at a fixed point of the screen (its left end, its middle
    // height) instead of beside the pointer: for a row of the HUD whose labels a text below the
    // pointer would cover. The place goes with the text, while it fades out too.
    void SetText(str text, TPoint const& at);
    // Fades the text out when it is the one shown or the one waiting.
    void CleanText(str text);
    // Fades out whatever is shown.
    void CleanText();
    str const& GetText() const { return mText; }
    str const& GetNextText() const { return mNextText; }
    bool IsTextShown() const { return mTextShown; }
    float GetTextAlpha() const { return mTextAlpha; }
    bool IsTextFadingIn() const { return mTextFadingIn; }
    bool IsTextFadingOut() const { return mTextFadingOut; }

    // A click that found nothing, as the game window and the game screen count it: while not
    // inverted it adds 1 to mMissCount, and a count above mMissLimit is set back to 0 and
    // starts SetPunishment(4.0). True when this miss started the punishment.
    bool CountMiss();
    // The punishment: for that many seconds (counted across mouse moves) the pointer moves
    // the wrong way. The first one of a player who has not finished the game shows a warning.
    void SetPunishment(float seconds);
    // Off undoes the spin, keeping the position.
    void SetInvertMode(bool on);
    float GetPunishTime() const { return mPunishTime; }

    // System mode: the platform's cursor instead of the drawn one.
    void SetSystemMode(bool on);
    void LoadSystemCursors();
    void SetSystemCursor(int slot);
    // The textures behind the system slots were lost: the slots are made again.
    void RefreshTextures() override;

    // The press and release animations of the normal and tiny kinds.
    void ClickPlay();
    void UnClickPlay();
    // The whole cursor fades in or out over a third of a second.
    void AlphaUp(float dt);
    void AlphaDown(float dt);
    float GetAlpha() const;

    // The five functions the game window publishes in the script commander's state:
    // "CheckItemInHand", "IsItemInHand", "ClearHand", "GetItemInHand" and "SetCursor", bound
    // through the game window's binder. They reach the instance there is when they are called.
    static void RegisterLuaFunctions(TLuaGlobalBinder& bind);

    // The sprite tree, for those who look at what is drawn.
    boost::shared_ptr<TSprite> const& GetRoot() const { return mRoot; }
    boost::shared_ptr<TSprite> const& GetHand() const { return mHand; }
    boost::shared_ptr<TSprite> GetKindSprite(CursorType type) const;

    // Read and written directly by the game.
    TPoint mPos;  // the pointer in screen coordinates
    bool mItemInHand = false;
    int mMissCount = 0;      // misses in a row
    int mMissLimit = 8;      // more misses than this start a punishment
    bool mInverted = false;  // a punishment runs
    bool mDebug = false;     // the read-out of position and punishment
    bool mVisible = true;    // false fades the cursor out
    bool mSystemMode = false;
    THandListenerInterface* mInventory = nullptr;  // the bag, told when an item enters or leaves the hand

private:
    void PlaceText(str const& text, bool placed, TPoint const& at);
    void BuildSprites();
    void OnMouseMoved(TPoint const& point);
    void OnPointerLeft(TPoint const& point);
    void HoverCheck();
    // While punished each step moves the pointer back by 1.25 times the hand's step.
    void InvertStep();
    static bool InsidePunishBounds(TPoint const& point);
    void AnimateText(float dt);
    void DrawHoverText();
    void DrawDebug();
    static int SystemSlotOf(CursorType type);

    uint32_t mLastInvalidate = 0;
    str mItemName;
    str mCursorName;
    boost::shared_ptr<TSprite> mItemSprite;
    boost::shared_ptr<TSprite> mRoot;
    boost::shared_ptr<TAnimatedSprite> mCurNormal, mCurTiny, mCurPuzzle, mCurMove, mCurMoveDown;
    boost::shared_ptr<TSprite> mCurDisable, mCurMagnify, mCurAim;
    boost::shared_ptr<TSprite> mHand;
    boost::shared_ptr<TSprite> mCursors;
    TPoint mTextOrigin;
    CursorType mCursorType = kCursorNormal;
    THoverZoneInterface* mHoverZone = nullptr;
    bool mHovering = false;
    bool mSkipMove = false;
    bool mResetMove = true;
    float mPunishTime = 0.0f;
    uint32_t mLastTime = 0;  // platform time of the last timed move
    TPoint mLastPos;
    float mMissDecay = 0.0f;  // time gathered toward forgiving one miss
    float mMissDecayTime = 3.0f;
    str mText;
    str mNextText;
    // A text shown at a fixed point rather than beside the pointer, for the shown and the
    // waiting text.
    bool mTextPlaced = false;
    TPoint mTextPlace;
    bool mNextTextPlaced = false;
    TPoint mNextTextPlace;
    float mTextAlpha = 0.0f;
    float mTextFadeSpeed = 4.0f;
    float mTextDelay = 0.0f;
    float mTextDelayDefault = 0.5f;
    float mTextDelayTime = 0.5f;
    bool mTextShown = false;
    TTextGraphic* mTextGraphic = nullptr;  // white; made and destroyed with the overlay
    TTextGraphic* mTextShadow = nullptr;   // the same text in black, one pixel lower right
    unsigned int mTextAlign = ~0u;         // the alignment last set on both graphics
    bool mTextFadingIn = false;
    bool mTextFadingOut = false;
    uint32_t mLastAnimTime = 0;
    float mPendingDelay = 0.0f;
    bool mPendingCursor = false;
    str mPendingName;
    std::vector<std::unique_ptr<sSystemCursor>> mSystemCursors;
    bool mDragMode = false;
    bool mReleaseHand = false;
    bool mWasAnimating = true;
    TTextureRefreshTask* mRefreshTask = nullptr;  // owned by the platform's refresh list while adopted
    bool mRefreshAdopted = false;
};
