/*
 * Lays room photos out in a row and tracks which one is highlighted and which is selected.
 * OnMouseMove only records where the pointer is along the row; Update turns that into an index,
 * has Select set the photo's flags and then animates every photo. OnMouseDown makes the
 * highlighted photo the selection if it is unlocked, and GetSelected reports its name. With the
 * pointer away, the highlight returns to the selection.
 */
#include "hud/photoalbum.h"

#include <algorithm>

#include "core/math/vec3.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "cursor/overlaycursor.h"

TPhotoAlbum::TPhotoAlbum() : mRoot(TSprite::Create(0)) {}

TPhotoAlbum::~TPhotoAlbum() = default;

void TPhotoAlbum::CInit(TVec2 position) {
    mPosition = position;
    mRoot->mDrawSpec.mMatrix[2] = TVec3(position.x, position.y, 1.0f);
    int const left = static_cast<int>(position.x);
    int const top = static_cast<int>(position.y);
    mHitRect = TRect(left, top, left + 187, top + 69);
}

void TPhotoAlbum::AddPhoto(str name, str text, str texture, bool locked, str lockedTexture) {
    auto photo = std::make_unique<TPhoto>(name, texture, lockedTexture, locked, TVec2(0.0f, 0.0f));
    photo->mText = text;
    // Copied before the move below, which leaves photo empty.
    boost::shared_ptr<TSprite> sprite = photo->mSprite;
    mPhotos.push_back(std::move(photo));
    mPhotoCount = static_cast<int>(mPhotos.size());
    RearrangePhotos();
    mRoot->AddChild(sprite);
}

void TPhotoAlbum::RearrangePhotos() {
    int const n = mPhotoCount;
    if (n == 1) {
        mPhotos[0]->SetPos(TVec2(static_cast<float>(mRowX) + kRowWidth / 2.0f, static_cast<float>(mRowY)));
        return;
    }
    if (n < 2) return;
    mSpacing = kRowWidth / static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i) {
        TPhoto& photo = *mPhotos[i];
        photo.SetPos(
            TVec2(static_cast<float>(mRowX) + static_cast<float>(i) * mSpacing, static_cast<float>(mRowY)));
        // At rest the photos stack from left to right, and a highlighted one goes above them all:
        // with five photos, layers 0 to 4 and then 5.
        photo.mLowLayer = i;
        photo.mHighLayer = n;
    }
    // Shifts the hit ranges right of the even grid. With five photos, photo 2 is picked from 2.5
    // to 3.5 spacings past mPosition.x; photo 0 reaches up to 1.5.
    if (n == 4)
        mHoverOffset = 0.25f * mSpacing;
    else if (n >= 5)
        mHoverOffset = 0.5f * mSpacing;
    else
        mHoverOffset = 0.0f;
}

bool TPhotoAlbum::Contains(TPoint const& point) const {
    return point.x >= mHitRect.left && point.x < mHitRect.right && point.y >= mHitRect.top &&
           point.y < mHitRect.bottom;
}

TPhoto* TPhotoAlbum::FindPhoto(str const& name) const {
    for (auto const& photo : mPhotos)
        if (photo->mName == name) return photo.get();
    return nullptr;
}

void TPhotoAlbum::Select(int index, bool) {
    // Lets Update call this every frame while the flags and the text are set only on a change.
    if (index == mHoveredIndex) return;
    mHoveredIndex = index;
    bool const valid = index >= 0 && index < static_cast<int>(mPhotos.size());
    for (auto const& photo : mPhotos) photo->mLit = photo->mBig = photo->mStraight = false;
    if (!valid) return;
    TPhoto& photo = *mPhotos[index];
    photo.mLit = photo.mBig = photo.mStraight = true;
    if (mPointerOver) {
        // The name stands beside the row, at its height: below the pointer it would cover the
        // location label under the row.
        TPoint const beside(mHitRect.right + kHoverTextGap, static_cast<int>(mPosition.y) + mRowY);
        if (OverlayCursor* cursor = OverlayCursor::overlayCursor)
            cursor->SetText(photo.mLocked ? str("Locked") : photo.mText, beside);
    }
}

// Selecting by name also unlocks the photo; an unknown name changes nothing.
void TPhotoAlbum::Select(str name) {
    for (size_t i = 0; i < mPhotos.size(); ++i) {
        if (mPhotos[i]->mName != name) continue;
        mPhotos[i]->SetLock(false);
        mSelectedIndex = static_cast<int>(i);
        Select(mSelectedIndex, true);
        return;
    }
}

str TPhotoAlbum::GetSelected() const {
    if (mSelectedIndex < 0 || mSelectedIndex >= static_cast<int>(mPhotos.size())) return str();
    return mPhotos[mSelectedIndex]->mName;
}

str TPhotoAlbum::GetText(str name) const {
    TPhoto const* photo = FindPhoto(name);
    return photo ? photo->mText : str("Unknown");
}

void TPhotoAlbum::AllRooms(bool open) {
    for (auto const& photo : mPhotos) photo->SetLock(!open);
}

void TPhotoAlbum::SetRoomButtonActive(str name, bool active) {
    if (TPhoto* photo = FindPhoto(name)) photo->SetLock(!active);
}

void TPhotoAlbum::ShowAllRoooms(bool show) {
    for (auto const& photo : mPhotos) photo->SetVisible(show);
}

bool TPhotoAlbum::OnMouseMove(TPoint const& point) {
    if (Contains(point)) {
        float const along = static_cast<float>(point.x) - mPosition.x - mHoverOffset;
        // The upper clamp keeps the index from passing the last photo, since kRowWidth / mSpacing
        // is n - 1.
        mHoverPosition = std::clamp(along, 0.0f, kRowWidth);
        mPointerOver = true;
        return false;
    }
    mHoverPosition = -1.0f;
    if (mPointerOver) {
        mPointerOver = false;
        if (OverlayCursor* cursor = OverlayCursor::overlayCursor) cursor->CleanText();
    }
    return false;
}

bool TPhotoAlbum::OnMouseDown(TPoint const& point) {
    if (!Contains(point)) return false;
    bool const hovered = mHoveredIndex >= 0 && mHoveredIndex < static_cast<int>(mPhotos.size());
    // A press on a locked photo keeps the old selection but still counts as handled.
    if (hovered && !mPhotos[mHoveredIndex]->mLocked) mSelectedIndex = mHoveredIndex;
    return true;
}

void TPhotoAlbum::Update(float dt) {
    if (mPointerOver) {
        // A lone photo gets no spacing from RearrangePhotos, so the check avoids dividing by zero.
        if (mSpacing != 0.0f) Select(static_cast<int>(mHoverPosition / mSpacing), true);
    } else {
        Select(mSelectedIndex, true);
        // Forgetting the index makes the next hover count as a change, so the text appears even
        // when the pointer returns to the selected photo.
        mHoveredIndex = -1;
    }
    for (auto const& photo : mPhotos) photo->Update(dt);
}
