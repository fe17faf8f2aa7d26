// The row of room photos on the HUD: lays the photos out along a 123-pixel row, highlights the
// one under the pointer (or the current room's when the pointer is elsewhere), and takes a
// press on an unlocked photo as the choice of that room.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/rect.h"
#include "core/math/vec2.h"
#include "hud/photo.h"

class TSprite;

class TPhotoAlbum {
public:
    TPhotoAlbum();
    ~TPhotoAlbum();
    TPhotoAlbum(TPhotoAlbum const&) = delete;
    TPhotoAlbum& operator=(TPhotoAlbum const&) = delete;

    void CInit(TVec2 position);
    void AddPhoto(str name, str text, str texture, bool locked, str lockedTexture);

    // Highlights the photo at the index (none for an invalid index).
    void Select(int index, bool);
    // Makes the named photo the current one, unlocked and highlighted.
    void Select(str name);
    // The current photo's name; empty when none.
    str GetSelected() const;
    // The photo's text; "Unknown" when no photo has the name.
    str GetText(str name) const;
    void AllRooms(bool open);
    void SetRoomButtonActive(str name, bool active);
    void ShowAllRoooms(bool show);

    bool OnMouseDown(TPoint const& point);
    bool OnMouseMove(TPoint const& point);
    bool OnMouseUp(TPoint const&) { return false; }
    void Update(float dt);

    std::vector<std::unique_ptr<TPhoto>> const& GetPhotos() const { return mPhotos; }
    boost::shared_ptr<TSprite> const& GetRoot() const { return mRoot; }
    float GetSpacing() const { return mSpacing; }
    float GetHoverOffset() const { return mHoverOffset; }
    float GetHoverPosition() const { return mHoverPosition; }
    int GetHoveredIndex() const { return mHoveredIndex; }
    int GetSelectedIndex() const { return mSelectedIndex; }

    static constexpr float kRowWidth = 123.0f;

private:
    void RearrangePhotos();
    bool Contains(TPoint const& point) const;
    TPhoto* FindPhoto(str const& name) const;

    std::vector<std::unique_ptr<TPhoto>> mPhotos;
    boost::shared_ptr<TSprite> mRoot;
    TVec2 mPosition;
    float mHoverPosition = -1.0f;
    float mSpacing = 0.0f;
    float mHoverOffset = 0.0f;
    int mHoveredIndex = -1;
    int mSelectedIndex = -1;
    int mPhotoCount = 0;
    int mRowX = 32;
    int mRowY = 33;
    // Pixels between the row's right end and the hovered photo's name.
    static constexpr int kHoverTextGap = 8;
    TRect mHitRect;
    bool mPointerOver = false;
};
