// The overlay's cursor kinds: requests by name, deferred plain kinds, and the system cursor.
#include <set>
#include <string>

#include "core/anim/animatedsprite.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "cursor/overlaycursor.h"

namespace {

struct TCursorKindName {
    char const* name;
    OverlayCursor::CursorType type;
};

// SetCursor looks names up here. kCursorTiny has no row, so a name never selects it; PickUpItem
// sets that kind directly.
TCursorKindName const kCursorKindNames[] = {
    {"cur_normal", OverlayCursor::kCursorNormal},      {"cur_move", OverlayCursor::kCursorMove},
    {"cur_move_down", OverlayCursor::kCursorMoveDown}, {"cur_magnify", OverlayCursor::kCursorMagnify},
    {"cur_puzzle", OverlayCursor::kCursorPuzzle},      {"cur_disable", OverlayCursor::kCursorDisable},
};

// Content authors' typos are named once each.
void LogUnknownCursorKind(str const& name) {
    // The set lasts for the whole run; insert gives true in second only for a name not yet in it.
    static std::set<std::string> logged;
    if (logged.insert(name.c_str()).second)
        WriteDbg("Cursor: \"%s\" is no cursor kind; the cursor stays", name.c_str());
}

}  // namespace

void OverlayCursor::RequestCursor(str name) {
    if (mItemInHand || name == mCursorName) return;
    if (name == "cur_normal" || name == "cur_move" || name == "cur_move_down") {
        // The plain kinds wait, so that passing over a zone does not flicker the cursor.
        mPendingCursor = true;
        // One name waits at a time: a later plain request overwrites it, and mPendingDelay is left
        // as it stands.
        mPendingName = name;
        return;
    }
    // Other names take effect at once and drop a waiting plain kind, which could otherwise still
    // replace them.
    mPendingDelay = 0.0f;
    mPendingCursor = false;
    SetCursor(name);
}

void OverlayCursor::SetCursor(str name) {
    for (TCursorKindName const& kind : kCursorKindNames) {
        if (name == kind.name) {
            mCursorName = name;
            CursorChange(kind.type);
            return;
        }
    }
    LogUnknownCursorKind(name);
}

void OverlayCursor::CursorChange(CursorType type) {
    // In system mode the platform's cursor follows the kind even with an item in hand. The sprite
    // kind does not, so the kCursorTiny set by PickUpItem stays until ClearHand.
    if (mSystemMode) SetSystemCursor(SystemSlotOf(type));
    if (mItemInHand) return;
    mCursorType = type;
    SwitchCursorSprite();
}

void OverlayCursor::SwitchCursorSprite() {
    for (int type = 0; type < kCursorTypeCount; ++type) {
        boost::shared_ptr<TSprite> sprite = GetKindSprite(static_cast<CursorType>(type));
        // A kind without a sprite is skipped; if that is the current kind, the others are still
        // hidden and no kind shows.
        if (!sprite) continue;
        bool const shown = type == mCursorType;
        sprite->SetVisible(shown);
        // Only the kind on show animates: hidden ones would wake the event pump for nothing.
        if (TAnimatedSprite* animated = TSprite::GetCast<TAnimatedSprite>(sprite).get()) {
            // In system mode even the current kind is paused, because SetSystemMode has hidden
            // their parent mCursors.
            animated->Pause(!shown || mSystemMode, 0);
        }
    }
}

// Kinds share slots: kCursorNormal and kCursorDisable both fall through to 0, and slot 2 is never
// returned.
int OverlayCursor::SystemSlotOf(CursorType type) {
    switch (type) {
        case kCursorPuzzle:
        case kCursorTiny:
        case kCursorMagnify:
            return 1;
        case kCursorMove:
        case kCursorMoveDown:
            return 3;
        default:
            return 0;
    }
}

void OverlayCursor::SetSystemMode(bool on) {
    // Set before SwitchCursorSprite runs, which reads it to pause or resume the animation.
    mSystemMode = on;
    if (mCursors) mCursors->SetVisible(!on);
    SwitchCursorSprite();
    TPlatform* platform = TPlatform::GetInstance();
    if (platform) platform->ShowCursor(on);
    if (on) SetSystemCursor(0);
}

void OverlayCursor::LoadSystemCursors() {
    for (int slot = 0; slot < 4; ++slot) {
        auto cursor = std::make_unique<sSystemCursor>();
        cursor->slot = slot;
        mSystemCursors.push_back(std::move(cursor));
    }
}

void OverlayCursor::SetSystemCursor(int slot) {
    // Until LoadSystemCursors has filled the list its size is 0, so every slot is turned away
    // here.
    if (slot < 0 || slot >= static_cast<int>(mSystemCursors.size())) return;
    sSystemCursor const& cursor = *mSystemCursors[static_cast<size_t>(slot)];
    // A slot without an image leaves the platform's own arrow.
    if (TPlatform* platform = TPlatform::GetInstance()) {
        platform->SetCursor(cursor.image, TPoint(cursor.hotX, cursor.hotY), true);
    }
}

void OverlayCursor::RefreshTextures() {
    for (size_t slot = 0; slot < mSystemCursors.size(); ++slot) {
        sSystemCursor& cursor = *mSystemCursors[slot];
        cursor.slot = static_cast<int>(slot);
        cursor.image.reset();
        cursor.hotX = cursor.hotY = 0;
    }
    // The images were just dropped, so the platform is handed slot 0 again, now empty and with its
    // hot spot at (0, 0).
    SetSystemCursor(0);
}
