/*
 * Builds a chapter's rooms, restores its save and then runs the one room that is shown. The order
 * in Init matters: the saver is made first because each room is corrected from the save while it
 * is built, the save is loaded once all rooms exist, and only then is a room shown. Drawing and
 * mouse input go to the shown room alone, while most calls by name go through the rooms in
 * building order until one answers. The chapter owns the rooms in mScenes; mCurrentScene merely
 * points at one of them.
 */
#include "scene/chapter.h"

#include "base/gamewindowmessage.h"
#include "base/telement.h"
#include "base/tlevel.h"
#include "base/wiseguy.h"
#include "clues/cdb_carddeck.h"
#include "core/base/debug.h"
#include "core/sprite/sprite.h"
#include "effects/fx_scene.h"
#include "hints/hintlevels.h"
#include "hints/shinelevels.h"
#include "hud/gui.h"
#include "scene/globalstates.h"
#include "scene/greenobject.h"
#include "scene/object.h"
#include "scene/scene.h"
#include "scene/scenexmlreader.h"
#include "scene/trigger.h"
#include "scene/zoom.h"

chapter::chapter(TModalWindow* modal) : mModal(modal), mGlobalStates(std::make_unique<TGlobalStates>()) {}

// The order is deliberate: the pointer to the shown room is cleared before the rooms go, so a call
// coming back during their destruction finds no room instead of a dead one. The global states
// outlive the rooms, and the saver, which was made with a pointer to this chapter, goes last.
chapter::~chapter() {
    mCurrentScene = nullptr;
    mScenes.clear();
    if (mGlobalStates) mGlobalStates->FlushGlobalStates();
    mGlobalStates.reset();
    mSaver.reset();
}

// Takes over the name alone: no rooms are built and no save is made.
void chapter::Init2(tElement* element) {
    if (element) mElementName = element->mName;
}

// A null element gives a chapter without rooms, and an empty makeSaver one that neither loads nor
// saves; both are allowed.
void chapter::Init(tElement* element, TChapterSaverMaker const& makeSaver) {
    if (element) {
        mElementName = element->mName;
        // Only a first choice: BuildRoom may replace it by the room's own name, loading may set
        // the saved location, and the check below may fall back to the first room.
        mLocation = element->mStartLevel;
    }
    // The save reads what is stored under the chapter's name at once.
    if (makeSaver) mSaver = makeSaver(this);
    if (element) {
        // The order of the levels becomes the order of mScenes, which decides the lookups by name
        // and which room is the fallback.
        for (tLevel const& level : element->mLevels) BuildRoom(level.mName, level.mFile, level.mOpen);
    }
    // Each room gets one update of no length before the save is applied to it.
    for (auto const& room : mScenes) room->Update(0.0f);
    // Comes after the rooms are built, because a saved location is accepted only when its room
    // exists.
    if (mSaver) {
        mSaver->RegisterScripts();
        mSaver->Load();
    }
    // Placed after loading, so it covers the start level and the saved location alike.
    if (!GetScene(mLocation) && !mScenes.empty()) {
        // A dead screen helps nobody: the author learns of it, the player gets a room.
        WriteDbg(
            "Chapter \"%s\": the start room \"%s\" is none of its rooms; the first one, \"%s\", is shown",
            mElementName.c_str(), mLocation.c_str(), mScenes.front()->GetName().c_str());
        mLocation = mScenes.front()->GetName();
    } else if (mScenes.empty()) {
        WriteDbg("Chapter \"%s\" has no rooms; nothing is shown", mElementName.c_str());
    }
    SetScene(mLocation);
}

// Reads one room from its file, lets the save correct it, and hands its cards, hints, shines and
// inventory items to the GUI. Without a GUI the room is still built and kept.
void chapter::BuildRoom(str const& levelName, str const& levelFile, bool open) {
    auto owned = std::make_unique<TScene>(mModal);
    // Stays valid after the move into mScenes below: the pointer's owner changes, the room itself
    // stays where it is.
    TScene* room = owned.get();
    { TSceneXmlreader reader(levelFile, room, this); }
    // Has to come before the room is added, or the room would find itself and each one would be
    // reported as a double.
    if (GetScene(room->GetName()))
        WriteDbg(
            "Chapter \"%s\": two rooms are named \"%s\" (the second in %s); only the first is found by its "
            "name",
            mElementName.c_str(), room->GetName().c_str(), levelFile.c_str());
    mScenes.push_back(std::move(owned));

    TGui* gui = TWiseGuy::GetInstance()->mGui;
    // Must run before the lists are sent: they are made from the names and owners this call
    // rewrites.
    if (mSaver) mSaver->CorrectSceneBeforeSendingToGui(room);
    if (gui) {
        // The button's flag means closed, so the level's open flag is turned round. SaveRooms
        // turns it back when writing.
        gui->AddRoomButton(room->GetName(), room->GetText(), room->GetIcon(), !open);
        // release() gives up ownership, here and in the next two calls, so the GUI has to take
        // over the lists.
        gui->AddClueList(room->SendRedsToGui().release());
        gui->AddHintList(room->SendHintsToGui().release());
        gui->AddShineList(room->SendShinesToGui().release());
        if (auto greens = room->SendGreeniesToGui()) {
            for (TGreenObject* green : *greens) {
                gui->CreateInventoryItem(green->mInventoryName, green->mInventoryText,
                                         green->mInventorySprite, green->mInventoryTexture, green->GetName());
            }
        }
    }
    // The level may name the room otherwise than its file does; the file's name is the one shown.
    if (mLocation == levelName) mLocation = room->GetName();
    room->SortClickZones();
}

// Shows the room of that name; an unknown name leaves the shown room as it is and sends no
// message. The room is initialised first, then the GUI is told, and last the room's name goes into
// the state "player.location", where triggers can react to it.
void chapter::SetScene(str room) {
    for (auto const& scene : mScenes) {
        if (scene->GetName() != room) continue;
        mCurrentScene = scene.get();
        mCurrentScene->Init();
        GameWindowMessage::Send("Action", "Gui", "SetActiveRoom", room, str(), str());
        GameWindowMessage::Send("Action", "Chapter", "SetGlobalState", "player.location", room, str());
    }
}

// Only adds the room to the list: unlike BuildRoom it sends nothing to the GUI and corrects
// nothing from the save. Null is ignored.
void chapter::AddScene(std::unique_ptr<TScene> room) {
    if (room) mScenes.push_back(std::move(room));
}

void chapter::Save() {
    if (mSaver) mSaver->SaveAll();
}

void chapter::CleanSave() {
    if (mSaver) mSaver->FlushAll();
}

void chapter::Update(float dt) {
    // Counts every tick, the first one included.
    mPlayedTime += dt;
    // The very first tick after the chapter is built leaves the room alone; the pending
    // triggers run on every tick.
    if (mFirstUpdateDone) {
        if (mCurrentScene) mCurrentScene->Update(dt);
    } else {
        mFirstUpdateDone = true;
    }
    if (mGlobalStates) mGlobalStates->Update(dt);
}

void chapter::Drawchapter() {
    if (mCurrentScene) mCurrentScene->Draw();
}

bool chapter::OnMouseMove(TPoint const& point) {
    return mCurrentScene && mCurrentScene->OnMouseMove(point);
}

bool chapter::OnMouseDown(TPoint const& point) {
    return mCurrentScene && mCurrentScene->OnMouseDown(point);
}

bool chapter::OnMouseUp(TPoint const& point) {
    return mCurrentScene && mCurrentScene->OnMouseUp(point);
}

void chapter::SetGlobalState(str name, str value) {
    if (mGlobalStates) mGlobalStates->SetGlobalState(name, value);
}

void chapter::SetGlobalStateSilent(str name, str value) {
    if (mGlobalStates) mGlobalStates->SetGlobalStateSilent(name, value);
}

// The default also comes back when there are no global states at all.
str chapter::GetGlobalState(str name, str defaultValue) {
    return mGlobalStates ? mGlobalStates->GetGlobalState(name, defaultValue) : defaultValue;
}

void chapter::FlushGlobalState(str name) {
    if (mGlobalStates) mGlobalStates->FlushGlobalState(name, true);
}

void chapter::FlushGlobalStates() {
    if (mGlobalStates) mGlobalStates->FlushGlobalStates();
}

// The caller gives the trigger away in either case: it goes to the global states or, without them,
// is deleted here. The pointer must not be deleted by the caller afterwards.
void chapter::AddTrigger(TTrigger* trigger) {
    if (mGlobalStates)
        mGlobalStates->AddTrigger(trigger);
    else
        delete trigger;
}

void chapter::TurnOffTrigger(str name) {
    if (mGlobalStates) mGlobalStates->TurnOffTrigger(name);
}

void chapter::DebugWrite_GlobalStates_all() {
    if (mGlobalStates) mGlobalStates->DebugWrite_GlobalStates_all();
}

// The name must match exactly, and the first room wins. Null for an unknown name, which Init
// relies on to notice a bad location.
TScene* chapter::GetScene(str room) const {
    for (auto const& scene : mScenes) {
        if (scene->GetName() == room) return scene.get();
    }
    return nullptr;
}

// The shown room is asked first, so when two rooms use the same object name, the one on screen is
// meant. While no room is shown yet, as during loading, the building order alone decides.
TObject* chapter::GetObjectByName(str name) const {
    if (mCurrentScene) {
        if (TObject* object = mCurrentScene->GetObjectByName(name)) return object;
    }
    for (auto const& scene : mScenes) {
        if (TObject* object = scene->GetObjectByName(name)) return object;
    }
    return nullptr;
}

// Unlike GetObjectByName, this gives the shown room no preference.
TZoom* chapter::GetZoomByName(str name) const {
    for (auto const& scene : mScenes) {
        if (TZoom* zoom = scene->GetZoomByName(name)) return zoom;
    }
    return nullptr;
}

str chapter::GetShownRoomName() const {
    return mCurrentScene ? mCurrentScene->GetName() : str();
}

str chapter::GetShownZoomName() const {
    return mCurrentScene ? mCurrentScene->GetActiveZoom() : str();
}

// The place is left untouched when the result is false. The centre is filled in even for a zoom
// without a click zone, so mHasClickZone has to be looked at before it.
bool chapter::FindZoomPlace(str name, TZoomPlace& place) const {
    TZoom const* zoom = GetZoomByName(name);
    if (!zoom) return false;
    place.mOpen = zoom->IsOpen();
    place.mPosition = zoom->GetPosition();
    place.mHasClickZone = zoom->GetClickZone() != nullptr;
    place.mClickZoneCentre = zoom->GetClickZonePos(true);
    return true;
}

// The result tells whether the zoom exists, not whether anything changed.
bool chapter::ZoomShow(str name, bool show) {
    TZoom* zoom = GetZoomByName(name);
    if (!zoom) return false;
    zoom->ZoomShow(show);
    return true;
}

bool chapter::ZoomForceClose(str name) {
    TZoom* zoom = GetZoomByName(name);
    if (!zoom) return false;
    zoom->ZoomForceClose();
    return true;
}

// Reaches only the shown room; ZoomShow finds a zoom in any room.
void chapter::SetZoom(str name, bool open) {
    if (mCurrentScene) mCurrentScene->SetZoom(name, open);
}

boost::shared_ptr<TSprite> chapter::GetPic(str name) const {
    for (auto const& scene : mScenes) {
        if (boost::shared_ptr<TSprite> pic = scene->GetPic(name)) return pic;
    }
    return {};
}

// Changes the sprite itself, which is shared, so everyone holding this picture sees the new alpha.
void chapter::SetPicAlpha(str name, float alpha) {
    if (boost::shared_ptr<TSprite> pic = GetPic(name)) pic->mDrawSpec.mAlpha = alpha;
}

// A room answers true when it took the call, and the rooms after it are then not asked. HidePic
// and the state calls work the same way.
void chapter::ShowPic(str name) {
    for (auto const& scene : mScenes) {
        if (scene->ShowPic(name)) return;
    }
}

void chapter::HidePic(str name) {
    for (auto const& scene : mScenes) {
        if (scene->HidePic(name)) return;
    }
}

void chapter::SetState(str object, str state) {
    for (auto const& scene : mScenes) {
        if (scene->SetState(object, state, true)) return;
    }
}

// Differs from SetState only in the false passed to the room as its last argument.
void chapter::SetStateSilent(str object, str state) {
    for (auto const& scene : mScenes) {
        if (scene->SetState(object, state, false)) return;
    }
}

// Goes to every room without stopping at the first, so zones of the same name in several rooms are
// switched together.
void chapter::SetClickZone(str zone, bool active) {
    for (auto const& scene : mScenes) scene->SetClickZone(zone, active);
}

void chapter::SetCursorText(str zone, str text) {
    for (auto const& scene : mScenes) {
        if (scene->SetCursorText(zone, text)) return;
    }
}

void chapter::TriggerClickZone(str zone) {
    for (auto const& scene : mScenes) {
        if (scene->TriggerClickZone(zone)) return;
    }
}

// Uses the lookup that prefers the shown room; an unknown name does nothing.
void chapter::HideObjectAndDisableClickZone(str object) {
    if (TObject* found = GetObjectByName(object)) found->HideAndDisableClickZone();
}

void chapter::ShowAllClickZones(bool show) {
    if (mCurrentScene) mCurrentScene->ShowAllClickZones(show);
}

int chapter::ToggleRoomBlend() {
    return mCurrentScene ? mCurrentScene->ToggleRoomBlend() : 0;
}

boost::shared_ptr<TSprite> chapter::GetSprite(str name) const {
    for (auto const& scene : mScenes) {
        // A room may have no effects; it is passed over and the search goes on.
        if (!scene->GetEffects()) continue;
        if (boost::shared_ptr<TSprite> sprite = scene->GetEffects()->GetSprite(name)) return sprite;
    }
    return {};
}

void chapter::RemoveSprite(str name) {
    for (auto const& scene : mScenes) {
        if (scene->GetEffects() && scene->GetEffects()->RemoveSprite(name)) return;
    }
}

// The counterpart of RemoveSprite for particles: the first room whose effects report a removal
// ends the search.
void chapter::RemoveFXSprite(str name) {
    for (auto const& scene : mScenes) {
        if (scene->GetEffects() && scene->GetEffects()->RemoveParticle(name)) return;
    }
}
