/*
 * Keeps the single pointer-state object that the game reaches through a static pointer.
 * HandleEvent feeds it mouse events; timed moves wear down a running punishment or, when none
 * runs, the miss count that CountMiss raises. Cursor requests go from RequestCursor through
 * SetCursor to CursorChange, and an item in hand blocks a change of kind until ClearHand. The
 * hovered click zone is borrowed and written to on release, so it must be let go here before it is
 * destroyed.
 */
#include "hud/overlaycursor.h"

#include "core/platform/event.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/window/windowmanager.h"
#include "scene/clickzone.h"

VELMORA_WINDOW_FACTORY(OverlayCursor)

OverlayCursor* OverlayCursor::overlayCursor = nullptr;

// Shuts down any earlier instance first, so the static pointer never leaves an older overlay
// behind. The point is ignored.
OverlayCursor* OverlayCursor::Create(TPoint) {
    ShutDown();
    OverlayCursor* cursor = new OverlayCursor();
    overlayCursor = cursor;
    cursor->SetWindowPos(0, 0);
    cursor->SetWindowSize(1024, 768);
    cursor->mLastTime = TPlatform::Timer();
    // Drawn over every modal level, and deleted with the window manager if never shut down.
    if (TWindowManager* windows = TWindowManager::GetInstance()) windows->AdoptOverlayWindow(cursor);
    return cursor;
}

OverlayCursor* OverlayCursor::GetInstance() {
    if (!overlayCursor) Create(TPoint(1, 1));
    return overlayCursor;
}

// The window manager gives the window up before the delete, or it would delete the overlay a
// second time.
void OverlayCursor::ShutDown() {
    OverlayCursor* cursor = overlayCursor;
    if (!cursor) return;
    overlayCursor = nullptr;
    if (TWindowManager* windows = TWindowManager::GetInstance()) windows->OrphanOverlayWindow(cursor);
    delete cursor;
}

OverlayCursor::OverlayCursor() : mCursorName("cur_normal") {}

OverlayCursor::~OverlayCursor() {
    // A zone still hovered must not think so after the overlay is gone.
    RemoveHoveringZone();
    // Still set when the window manager deletes the overlay without ShutDown.
    if (overlayCursor == this) overlayCursor = nullptr;
}

void OverlayCursor::HandleEvent(TEvent* event, bool) {
    if (!event) return;
    // Runs before the type is looked at, so a kind requested without a hovered zone lasts only
    // until the next event.
    if (!mHovering && !mItemInHand) RequestCursor("cur_normal");
    switch (event->type) {
        case TEvent::kMouseMove:
            OnMouseMoved(TPoint(event->x, event->y));
            break;
        case TEvent::kMouseLeft:
            // The pointer comes back somewhere else: the next move starts afresh.
            mPos = TPoint(event->x, event->y);
            mLastPos = mPos;
            mResetMove = false;
            break;
        default:
            break;
    }
}

void OverlayCursor::OnMouseMoved(TPoint const& point) {
    if (mResetMove) {
        mPos = point;
        mLastPos = point;
        mResetMove = false;
        return;
    }
    mPos = point;
    uint32_t const now = TPlatform::Timer();
    // The whole gap since the last timed move counts: with 4.0 s of punishment, moves 1.5 s apart
    // leave 2.5, 1.0 and then -0.5, which ends it on the third move.
    float const dt = static_cast<float>(now - mLastTime) / 1000.0f;
    mLastTime = now;
    if (mInverted) {
        mPunishTime -= dt;
        if (mPunishTime <= 0.0f) {
            mPunishTime = 0.0f;
            SetInvertMode(false);
        }
    } else if (mMissCount > 0) {
        // A player who keeps looking without a miss is forgiven one miss every few seconds.
        mMissDecay += dt;
        // At most one miss goes per move and surplus time is dropped: a move after 10 s takes a
        // count of 5 to 4, not to 2.
        if (mMissDecay >= mMissDecayTime) {
            mMissDecay = 0.0f;
            --mMissCount;
        }
    }
    mLastPos = mPos;
}

void OverlayCursor::PickUpItem(str item, boost::shared_ptr<TSprite> sprite) {
    mItemName = item;
    mItemSprite = sprite;
    mItemInHand = true;
    // Set directly because CursorChange refuses once mItemInHand is true.
    mCursorType = kCursorTiny;
}

void OverlayCursor::ClearHand() {
    mItemName = str();
    mItemSprite.reset();
    mItemInHand = false;
    mCursorType = kCursorNormal;
}

str OverlayCursor::GetItemInHand() const {
    return mItemInHand ? mItemName : str();
}

void OverlayCursor::RequestCursor(str name) {
    if (mItemInHand || name == mCursorName) return;
    SetCursor(name);
}

void OverlayCursor::SetCursor(str name) {
    static struct {
        char const* name;
        CursorType type;
    } const kKinds[] = {
        {"cur_normal", kCursorNormal},   {"cur_move", kCursorMove},     {"cur_move_down", kCursorMoveDown},
        {"cur_magnify", kCursorMagnify}, {"cur_puzzle", kCursorPuzzle}, {"cur_disable", kCursorDisable},
    };
    for (auto const& kind : kKinds) {
        if (name == kind.name) {
            mCursorName = name;
            CursorChange(kind.type);
            return;
        }
    }
}

void OverlayCursor::CursorChange(CursorType type) {
    if (!mItemInHand) mCursorType = type;
}

bool OverlayCursor::AddHoveringZone(TClickZone* zone) {
    if (!zone) return false;
    RemoveHoveringZone();
    mHovering = true;
    mHoverZone = zone;
    RequestCursor(zone->GetCursorName());
    return true;
}

bool OverlayCursor::RemoveHoveringZone() {
    if (!mHoverZone) return false;
    // The zone learns it is no longer hovered, so its next move hovers it again.
    mHoverZone->SetHovered(false);
    mHoverZone = nullptr;
    mHovering = false;
    return true;
}

void OverlayCursor::FlushZones() {
    RemoveHoveringZone();
}

void OverlayCursor::CleanText() {
    // No hover text is shown yet.
}

bool OverlayCursor::CountMiss() {
    if (mInverted) return false;  // misses during a punishment do not feed the next one
    // With a limit of 8 and none forgiven, misses one to eight return false and the ninth starts
    // the punishment.
    if (++mMissCount <= mMissLimit) return false;
    mMissCount = 0;
    SetPunishment(4.0f);
    return true;
}

void OverlayCursor::SetPunishment(float seconds) {
    SetInvertMode(true);
    mPunishTime = seconds;
}

void OverlayCursor::SetInvertMode(bool on) {
    mInverted = on;
}
