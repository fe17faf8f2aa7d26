#include "hints/shinesystem.h"

#include <string>

#include "base/supercommanderscript.h"
#include "base/wiseguy.h"
#include "core/base/debug.h"
#include "core/script/luaclamp.h"
#include "core/script/luatext.h"
#include "hud/gui.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "scene/zoom.h"

TShineSystem::TShineSystem() : mDB(std::make_unique<TShineDB>(this)) {}

TShineSystem::~TShineSystem() = default;

void TShineSystem::SetCurrentLevel(str room) {
    mTimer = 0.0f;
    mDB->SetCurrentLevel(room);
}

bool TShineSystem::ClueInList(str card, str item) {
    return mGui && mGui->ClueInList(card, item);
}

void TShineSystem::Update(float dt) {
    mTimer += dt;
    if (mTimer > kInterval) {
        mTimer = 0.0f;
        UseShine();
    }
}

void TShineSystem::UseShine() {
    if (!mActive) return;
    TWiseGuy* wise = TWiseGuy::PeekInstance();
    chapter* chapterNow = wise ? wise->mChapter : nullptr;
    TScene* room = chapterNow ? chapterNow->GetCurrentScene() : nullptr;
    str const zoomName = room ? room->GetActiveZoom() : str();
    TShineItem* shine = zoomName.empty() ? mDB->GetShine() : mDB->GetShineByZoom(zoomName);
    if (!shine) return;
    TVec2 position(0.0f, 0.0f);
    if (shine->mHasZoom) {
        TZoom* zoom = chapterNow ? chapterNow->GetZoomByName(shine->mZoom) : nullptr;
        if (zoom && zoom->IsOpen()) return;  // the open window covers the room's sparkles
        if (zoom && zoom->GetClickZone()) position = zoom->GetClickZonePos(true);
        if (!zoom)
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
    SuperCommanderScript::Send(str("Shine1(") + LuaQuoted(levelName, '\'') + "," +
                                   LuaQuoted(str("ShineItem_") + shine->mName, '\'') + "," + x.c_str() + "," +
                                   y.c_str() + ");",
                               str());
}
