// The HUD's room list: one photo per room of the chapter, the current room's highlighted; a
// press on an unlocked photo of another room asks the chapter to change to it, and the room
// that becomes current writes its text into the location label.
#pragma once

#include <map>
#include <memory>

#include "core/base/str.h"
#include "core/math/vec2.h"
#include "ui/guipart.h"

class TGuiLocation;
class TPhotoAlbum;

class TRoomList : public TGuiPart {
public:
    explicit TRoomList(TVec2 position);
    ~TRoomList() override;

    void AddButton(str name, str text, str icon, bool locked);
    // Selects (and unlocks) the room's photo and shows its text in the location label.
    void SetRoom(str name);
    void SetRoomButtonActive(str name, bool active);
    void AllRooms(bool open);
    // Shows or hides every photo and lets the list take the mouse or not.
    void ShowAllRooms(bool show);
    // Each room's name and whether it is locked.
    std::map<str, bool> GetRoomList() const;

    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    void Update(float dt) override;
    void Draw() override;
    void SetTint(TColor const& colour) override;

    TPhotoAlbum* GetAlbum() const { return mAlbum.get(); }

    TVec2 mPosition;
    bool mButtonsActive = true;
    TGuiLocation* mLocation = nullptr;  // not owned; set by the HUD

private:
    std::unique_ptr<TPhotoAlbum> mAlbum;
};
