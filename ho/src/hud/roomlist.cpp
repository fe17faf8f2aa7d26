/*
 * Passes the room calls on to a photo album it owns and turns a change of the album's selection
 * into a scene request. The album holds the photos and the selection, so nothing is mirrored here.
 * While mButtonsActive is false the mouse calls end here, but Update and Draw still reach the
 * album.
 */
#include "hud/roomlist.h"

#include "base/gamewindowmessage.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "hud/guilocation.h"
#include "hud/photoalbum.h"

TRoomList::TRoomList(TVec2 position) : mPosition(position), mAlbum(std::make_unique<TPhotoAlbum>()) {
    mAlbum->CInit(position);
}

// Defined here because the unique_ptr needs the full TPhotoAlbum type to delete it.
TRoomList::~TRoomList() = default;

void TRoomList::AddButton(str name, str text, str icon, bool locked) {
    mAlbum->AddPhoto(name, text, icon, locked, "Room_Button_Locked");
}

void TRoomList::SetRoom(str name) {
    mAlbum->Select(name);
    if (mLocation) mLocation->SetText(mAlbum->GetText(name));
}

void TRoomList::SetRoomButtonActive(str name, bool active) {
    mAlbum->SetRoomButtonActive(name, active);
}

void TRoomList::AllRooms(bool open) {
    mAlbum->AllRooms(open);
}

void TRoomList::ShowAllRooms(bool show) {
    mButtonsActive = show;
    mAlbum->ShowAllRoooms(show);
}

std::map<str, bool> TRoomList::GetRoomList() const {
    std::map<str, bool> rooms;
    for (auto const& photo : mAlbum->GetPhotos()) rooms[photo->mName] = photo->mLocked;
    return rooms;
}

bool TRoomList::OnMouseDown(TPoint const& point) {
    if (!mButtonsActive) return false;
    // The album changes its selection inside OnMouseDown, so the name is compared before and
    // after. A press it takes without changing the room returns true but sends nothing.
    str const before = mAlbum->GetSelected();
    if (!mAlbum->OnMouseDown(point)) return false;
    str const chosen = mAlbum->GetSelected();
    if (chosen != before && !chosen.empty()) GameWindowMessage::Send("Action", "Chapter", "SetScene", chosen);
    return true;
}

bool TRoomList::OnMouseMove(TPoint const& point) {
    if (!mButtonsActive) return false;
    return mAlbum->OnMouseMove(point);
}

bool TRoomList::OnMouseUp(TPoint const& point) {
    if (!mButtonsActive) return false;
    return mAlbum->OnMouseUp(point);
}

void TRoomList::Update(float dt) {
    mAlbum->Update(dt);
}

void TRoomList::Draw() {
    mAlbum->GetRoot()->Draw(TDrawSpec(), -1);
}

void TRoomList::SetTint(TColor const& colour) {
    mAlbum->GetRoot()->mDrawSpec.mColor = colour;
}
