/*
 * Starts a sparkle at regular intervals while the system is active. Update counts the time and
 * calls UseShine, which asks the database for a point, turns it into a screen position and sends a
 * Shine1 call to the script commander.
 */
#include "hints/shinesystem.h"

#include <string>

#include "base/supercommanderscript.h"
#include "core/base/debug.h"
#include "core/script/luaclamp.h"
#include "core/script/luatext.h"
#include "hints/hintcluelistinterface.h"
#include "hints/hintroomviewinterface.h"

TShineSystem::TShineSystem() : mDB(std::make_unique<TShineDB>(this)) {}

TShineSystem::~TShineSystem() = default;

void TShineSystem::SetCurrentLevel(str room) {
    // The count starts again with the room, so its first sparkle comes after a full interval.
    mTimer = 0.0f;
    mDB->SetCurrentLevel(room);
}

bool TShineSystem::ClueInList(str card, str item) {
    return mClueList && mClueList->ClueInList(card, item);
}

void TShineSystem::Update(float dt) {
    mTimer += dt;
    if (mTimer > kInterval) {
        // Time beyond the interval is dropped, so a long step gives one sparkle, not several.
        mTimer = 0.0f;
        UseShine();
    }
}

void TShineSystem::UseShine() {
    // The timer runs on while the system is inactive; only the sparkle is skipped.
    if (!mActive) return;
    str const zoomName = mRoomView ? mRoomView->GetShownZoomName() : str();
    TShineItem* shine = zoomName.empty() ? mDB->GetShine() : mDB->GetShineByZoom(zoomName);
    if (!shine) return;
    TVec2 position(0.0f, 0.0f);
    if (shine->mHasZoom) {
        THintRoomViewInterface::TZoomPlace zoom;
        bool const found = mRoomView && mRoomView->FindZoomPlace(shine->mZoom, zoom);
        if (found && zoom.mOpen) return;  // the open window covers the room's sparkles
        // A point in a closed window sparkles on the zone that opens it; without such a zone the
        // position stays (0, 0).
        if (found && zoom.mHasClickZone) position = zoom.mClickZoneCentre;
        if (!found)
            WriteDbg(
                "Shines: no zoom window \"%s\" in the chapter for the point \"%s\"; it sparkles at (0, 0)",
                shine->mZoom.c_str(), shine->mName.c_str());
    } else {
        position = shine->GetPos();
    }
    str const levelName = mDB->mCurrentLevel ? mDB->mCurrentLevel->mName : str();
    // Scripts may have put the picture anywhere, NaN and infinities included.
    std::string const x = std::to_string(ClampedToType<int>(position.x));
    std::string const y = std::to_string(ClampedToType<int>(position.y));
    // For a point "key" at (230, 140) in the room "hall" the arguments are hall, ShineItem_key,
    // 230 and 140.
    SuperCommanderScript::Send(str("Shine1(") + LuaQuoted(levelName, '\'') + "," +
                                   LuaQuoted(str("ShineItem_") + shine->mName, '\'') + "," + x.c_str() + "," +
                                   y.c_str() + ");",
                               str());
}
