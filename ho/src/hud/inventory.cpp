/*
 * Keeps the item records and shows them as a bag with a strip of cells that slides out beside it.
 * Flags on each record say whether the item is in the bag, being picked up or in the hand, and
 * FormInventory lays the strip out from them. Updates ease the bag's scale and the open fraction,
 * which drawing turns into a visible strip width. Mouse input tries the strip's items before the
 * bag; picking up, using items and bag state changes go out as game window messages. The overlay
 * cursor holds a pointer back to this object between construction and destruction.
 */
#include "hud/inventory.h"

#include <algorithm>
#include <cstdlib>

#include "base/gamewindowmessage.h"
#include "base/resourcemanager.h"
#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/math/rect.h"
#include "core/platform/platform.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/text/stringtable.h"
#include "core/texture/texture.h"
#include "cursor/overlaycursor.h"
#include "soundsystem/soundsystem.h"

namespace {

boost::shared_ptr<TTexture> InventoryTexture(char const* name) {
    TResourceManager* resources = TResourceManager::PeekInstance();
    boost::shared_ptr<TTexture> texture =
        resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
    if (!texture) WriteDbg("Inventory: no picture \"%s\" in the loaded resource groups", name);
    return texture;
}

// A missing sprite or picture counts as 0 wide, so the layout sums still work without it.
unsigned InventoryTextureWidth(boost::shared_ptr<TSprite> const& sprite) {
    return sprite && sprite->mTexture ? sprite->mTexture->GetWidth() : 0u;
}

// With topLeft the sprite is anchored at its corner; without it the sprite's own anchor settings
// stay as they are.
void PlaceInventorySprite(TSprite& sprite, float x, float y, bool topLeft) {
    sprite.mDrawSpec.mMatrix[2] = TVec3(x, y, 1.0f);
    if (topLeft) {
        sprite.mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
        sprite.mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    }
}

}  // namespace

// The strip starts 35 pixels right of the bag's position and 25 above it: a bag at (100, 500) puts
// it at (135, 475).
TInventory::TInventory(TVec2 position, TClock* clock)
    : mTint(1.0f, 1.0f, 1.0f, 1.0f),
      mBeginCap(TSprite::Create(2)),
      mEndCap(TSprite::Create(2)),
      mItemHolder(TSprite::Create(1)),
      mStripRoot(TSprite::Create(0)),
      mBag(TAnimatedSprite::Create(0)),
      mPosition(position),
      mStripOrigin(position.x + 35.0f, position.y - 25.0f) {
    TResourceManager* resources = TResourceManager::PeekInstance();
    boost::shared_ptr<TAnimatedTexture> bag = resources ? resources->GetAnimatedTexture("gui_inventory_bag")
                                                        : boost::shared_ptr<TAnimatedTexture>();
    if (!bag) WriteDbg("Inventory: no animation \"gui_inventory_bag\" in the loaded resource groups");
    mBag->SetClock(clock);
    mBag->SetTexture(bag);
    mBag->SetCurrentFrame(0);  // the closed bag until an animation runs
    // Frames are anchored at their top-left corner; the bag is drawn centred on its position.
    TRect const frame = mBag->GetRect(TDrawSpec(), 0);
    // Without the animation the frame may be empty; then no centre is set.
    if (frame.right > frame.left) {
        mBag->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
        mBag->mDrawSpec.mCenter = TVec2((frame.right - frame.left) / 2.0f, (frame.bottom - frame.top) / 2.0f);
    }

    PlaceInventorySprite(*mStripRoot, mStripOrigin.x, mStripOrigin.y, true);
    mBeginCap->SetTexture(InventoryTexture("gui_inventory_begin"));
    PlaceInventorySprite(*mBeginCap, 0.0f, 0.0f, true);
    float const beginWidth = static_cast<float>(InventoryTextureWidth(mBeginCap));
    mEndCap->SetTexture(InventoryTexture("gui_inventory_end"));
    // The strip has no width yet, so the end cap sits right against the begin cap; Draw moves it
    // out. The item holder starts at the same x, so cells and pictures are placed relative to the
    // begin cap's right edge.
    PlaceInventorySprite(*mEndCap, beginWidth, 0.0f, true);
    PlaceInventorySprite(*mItemHolder, beginWidth, 0.0f, false);
    mStripRoot->AddChild(mBeginCap);
    mStripRoot->AddChild(mEndCap);
    mStripRoot->AddChild(mItemHolder);
    FormInventory();

    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    mLabel = strings ? strings->GetString("INVENTORY_text") : str("INVENTORY_text");
    PostBagAction("close");
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor) cursor->mInventory = this;
}

TInventory::~TInventory() {
    mRecords.clear();
    OverlayCursor* cursor = OverlayCursor::overlayCursor;
    // Only a cursor that still points here is cleared, since another inventory may have registered
    // itself in the meantime.
    if (cursor && cursor->mInventory == this) cursor->mInventory = nullptr;
}

void TInventory::PostBagAction(char const* action) {
    GameWindowMessage::Send("Action", "Chapter", "SetGlobalState", "player.gui_bag_action", action);
}

// The returned reference stays valid as more items are made, because the list holds pointers to
// separately allocated records. Names are not checked for duplicates, and the strip is not rebuilt
// here.
TInventory::stObject& TInventory::CreateItem(str name, str text, boost::shared_ptr<TSprite> picture,
                                             str textureName, str sourceObject) {
    auto record = std::make_unique<stObject>();
    record->name = name;
    record->text = text;
    record->sprite = picture;
    record->texture = textureName;
    record->object = sourceObject;
    mRecords.push_back(std::move(record));
    return *mRecords.back();
}

void TInventory::AddItem(str name) {
    for (auto& record : mRecords) {
        if (record->name != name) continue;
        if (record->sprite) record->sprite->SetVisible(true);
        record->inBag = true;
        record->beingPicked = false;
    }
    FormInventory();
}

void TInventory::AddAllItems() {
    for (auto& record : mRecords) {
        if (record->sprite) record->sprite->SetVisible(true);
        record->inBag = true;
    }
    FormInventory();
}

// The record itself stays in mRecords with its flags cleared, so the same item can be added again
// later.
void TInventory::RemoveItem(str name) {
    for (auto& record : mRecords) {
        if (record->name != name) continue;
        record->inBag = false;
        record->beingPicked = false;
        break;
    }
    bool const anyInBag =
        std::any_of(mRecords.begin(), mRecords.end(), [](auto const& record) { return record->inBag; });
    // An emptied bag closes itself. OpenBag only plays the animation and sound and posts the
    // state, so mOpen has to be cleared here.
    if (!anyInBag && mOpen) {
        OpenBag(false);
        mOpen = false;
    }
    FormInventory();
}

// An item held in the hand still counts, as SetItemInHand leaves inBag alone.
bool TInventory::IsItemInInventory(str name) const {
    return std::any_of(mRecords.begin(), mRecords.end(),
                       [&](auto const& record) { return record->inBag && record->name == name; });
}

// The mark puts the item on the active list before it reaches the bag; AddItem clears it on
// arrival.
void TInventory::GoingToTakeItem(str name) {
    for (auto& record : mRecords) {
        if (record->name == name) record->beingPicked = true;
    }
}

// Only the picture is hidden; the item keeps its cell, so putting it back needs no new layout.
// Letting go of an item clears mItemInHand only when the names match, so a late release cannot
// wipe out another item taken since.
void TInventory::SetItemInHand(str name, bool inHand) {
    for (auto& record : mRecords) {
        if (record->name != name) continue;
        record->inHand = inHand;
        if (record->sprite) record->sprite->SetVisible(!inHand);
    }
    if (inHand) {
        mItemInHand = name;
    } else if (mItemInHand == name) {
        mItemInHand = str();
    }
}

void TInventory::ShowItem(str name, bool show) {
    for (auto& record : mRecords) {
        if (record->name == name && record->sprite) record->sprite->SetVisible(show);
    }
}

// Changes the flags only; the strip shows the result after the next FormInventory.
void TInventory::ActivateItem(str name, bool active) {
    for (auto& record : mRecords) {
        if (record->name != name) continue;
        record->inBag = active;
        if (active) record->beingPicked = false;
    }
}

// The pointers are to records the inventory still owns; callers must not delete them or keep them
// past its lifetime.
std::list<TInventory::stObject*> TInventory::GetActiveItemList() const {
    std::list<stObject*> active;
    for (auto const& record : mRecords) {
        if (record->inBag || record->beingPicked) active.push_back(record.get());
    }
    return active;
}

// Orders give way to the player: after a click has opened the bag they are ignored until a click
// closes it or ForceCloseBag runs. Unlike OpenBag, this posts no bag state.
void TInventory::OrderOpenBag(bool open) {
    if (mPlayerOpened) return;
    mBag->Stop();
    if (open && !mOpen) {
        mBag->Play("DoAnim");
        PlaySoundA();
    } else if (!open && mOpen) {
        mBag->Play("DoBackAnim");
        PlaySoundA();
    }
    mOpen = open;
}

void TInventory::ForceCloseBag() {
    // Cleared even when the bag is already shut, so that later orders get through again.
    mPlayerOpened = false;
    if (!mOpen) return;
    PostBagAction("close");
    mOpen = false;
    mBag->Stop();
    mBag->Play("DoBackAnim");
    PlaySoundA();
}

// Does not touch mOpen: PressAt sets it before the call and RemoveItem after it.
void TInventory::OpenBag(bool open) {
    mBag->Stop();
    mBag->Play(open ? "DoAnim" : "DoBackAnim");
    PlaySoundA();
    PostBagAction(open ? "open" : "close");
}

void TInventory::PlaySoundA() {
    if (TSoundSystem* sounds = TSoundSystem::PeekInstance()) sounds->PlaySoundA("bag", false);
}

// The bag is drawn apart from the strip's sprite tree, so its colour is kept in mTint and applied
// in Draw.
void TInventory::SetTint(TColor const& color) {
    mTint = color;
    mStripRoot->mDrawSpec.mColor = color;
}

// Rebuilds the strip from the records in list order, giving each item in the bag the next cell k.
// With A in the bag, B out and C in, A gets cell 0 and C cell 1, and k ends at 2. Last time's
// pictures are detached first, so none is attached twice and a removed item disappears.
void TInventory::FormInventory() {
    for (auto const& shown : mShownItems) mItemHolder->RemoveChild(shown);
    mShownItems.clear();
    int k = 0;
    for (auto const& record : mRecords) {
        if (!record->inBag || !record->sprite) {
            if (record->inBag) ++k;  // a record without a picture keeps its cell empty
            continue;
        }
        TSprite& picture = *record->sprite;
        picture.mDrawSpec.mMatrix[2] = TVec3(kItemSpacing * k + 34.0f, 42.0f, 1.0f);
        picture.mDrawSpec.mFlags &= ~static_cast<uint32_t>(TDrawSpec::kUseCenter);
        picture.SetLayer(3);
        mItemHolder->AddChild(record->sprite);
        mShownItems.push_back(record->sprite);
        ++k;
    }
    boost::shared_ptr<TTexture> cellTexture;
    // Existing cells are reused and only the difference is made or dropped. Going from 3 cells to
    // 5 adds two at 3 and 4 cell widths; shrinking takes them from the end, so the others keep
    // their places.
    while (static_cast<int>(mCells.size()) < k) {
        if (!cellTexture) cellTexture = InventoryTexture("gui_inventory_cell");
        boost::shared_ptr<TSprite> cell = TSprite::Create(2, cellTexture);
        float const width = cellTexture ? static_cast<float>(cellTexture->GetWidth()) : 0.0f;
        PlaceInventorySprite(*cell, width * static_cast<float>(mCells.size()), 0.0f, true);
        mItemHolder->AddChild(cell);
        mCells.push_back(cell);
    }
    while (static_cast<int>(mCells.size()) > k) {
        mItemHolder->RemoveChild(mCells.back());
        mCells.pop_back();
    }
    unsigned const cellWidth = mCells.empty() ? 0u : InventoryTextureWidth(mCells.front());
    mStripWidth = static_cast<float>(cellWidth) * static_cast<float>(mCells.size());
}

void TInventory::Update(float dt) {
    // The sound waits here for the next update after the pointer enters the bag. Moving on to the
    // played state keeps it from repeating until the pointer has left.
    if (mHoverSound == kOverInventoryPlay) {
        if (TSoundSystem* sounds = TSoundSystem::PeekInstance())
            sounds->PlaySoundA("system_inventory_selected", false);
        mHoverSound = kOverInventoryPlayed;
    }
    if (mOverBag)
        mBagScale = std::min(mMaxBagScale, mBagScale + dt * mScaleRate);
    else
        mBagScale = std::max(0.8f, mBagScale - dt * mScaleRate);
    // mOpen flips at once while the fraction follows over several updates, so a bag closed halfway
    // slides back from where it was.
    if (mOpen)
        mOpenFraction = std::min(1.0f, mOpenFraction + dt * mOpenRate);
    else
        mOpenFraction = std::max(0.0f, mOpenFraction - dt * mOpenRate);
}

// Cuts the row of cells to the visible width. With cells 60 wide and 150 visible, n is 2: cells 0
// and 1 show whole, cell 2 shows its left 30 pixels and the rest are hidden. Fully open, five such
// cells give 300 and n is 5, which no cell has, so nothing is clipped.
void TInventory::InventoryReaper(float visibleWidth) {
    if (mCells.empty()) return;
    boost::shared_ptr<TTexture> const& texture = mCells.front()->mTexture;
    unsigned const w = texture ? texture->GetWidth() : 0u;
    // A zero width would be divided by below. Draw comes here each time, so the problem is logged
    // only once.
    if (w == 0) {
        if (!mCellWidthLogged)
            WriteDbg("Inventory: the cell picture has no width; the cells stay as they are");
        mCellWidthLogged = true;
        return;
    }
    unsigned const h = texture->GetHeight();
    int const n = static_cast<int>(visibleWidth / static_cast<float>(w));
    int index = 0;
    for (auto const& cell : mCells) {
        // Plain assignment drops the source rectangle flag of an earlier draw, so a cell that was
        // clipped then can show whole now.
        cell->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
        cell->SetVisible(index <= n);
        if (index == n) {
            auto const clipped =
                static_cast<uint32_t>(visibleWidth - static_cast<float>(n * static_cast<int>(w)));
            cell->mDrawSpec.mFlags |= TDrawSpec::kUseSourceRect;
            cell->mDrawSpec.mSourceRect = TURect(0, 0, clipped, h);
        }
        ++index;
    }
}

void TInventory::Draw() {
    TDrawSpec bagSpec;
    bagSpec.mMatrix.Scale(mBagScale);
    // The place is written after the scaling, so the bag grows about its position instead of
    // moving. HitsBag builds the same matrix; the two must stay alike or clicks would miss the
    // drawn bag.
    bagSpec.mMatrix[2] = TVec3(mPosition.x, mPosition.y, 1.0f);
    bagSpec.mColor = mTint;
    mBag->Draw(bagSpec, -1);

    // A picture appears once the width passes its x: the first, at 34, shows from just over 34
    // pixels. Alpha is used because the visible flag already marks the item in hand.
    float const visibleWidth = mStripWidth * mOpenFraction;
    for (auto const& shown : mShownItems)
        shown->mDrawSpec.mAlpha = visibleWidth > shown->mDrawSpec.mMatrix[2].x ? 1.0f : 0.0f;
    InventoryReaper(visibleWidth);
    mEndCap->mDrawSpec.mMatrix[2].x = mBeginCap->mDrawSpec.mMatrix[2].x +
                                      static_cast<float>(InventoryTextureWidth(mBeginCap)) + visibleWidth;
    mStripRoot->mDrawSpec.mAlpha = mOpenFraction;
    if (!mCells.empty()) mStripRoot->Draw(TDrawSpec(), -1);
}

// Joins the strip's and the holder's placement, so an item's rectangle comes out in the same
// coordinates as the mouse point.
TDrawSpec TInventory::HolderSpec() const {
    return mItemHolder->mDrawSpec.GetRelative(mStripRoot->mDrawSpec);
}

bool TInventory::HitsBag(TPoint const& point) const {
    TDrawSpec bagSpec;
    bagSpec.mMatrix.Scale(mBagScale);
    bagSpec.mMatrix[2] = TVec3(mPosition.x, mPosition.y, 1.0f);
    return mBag->mTexture && mBag->HitTest(point, bagSpec, 10, -1);
}

bool TInventory::OnMouseMove(TPoint const& point) {
    if (mClickPending && (std::abs(point.x - mPressPoint.x) > kDragThreshold ||
                          std::abs(point.y - mPressPoint.y) > kDragThreshold)) {
        // Past the threshold the press has become a drag, so its release will drop the item
        // instead of leaving it in the hand.
        mClickPending = false;
    }
    // Set again only when the bag itself is hit, so the bag shrinks back while the pointer is over
    // an item.
    mOverBag = false;
    OverlayCursor* cursor = OverlayCursor::overlayCursor;
    if (mOpen) {
        // The strip's items are hit 15 pixels to the right of where they are drawn.
        TPoint const shifted(point.x - 15, point.y);
        TDrawSpec const holder = HolderSpec();
        for (auto const& record : mRecords) {
            if (!record->inBag || !record->sprite) continue;
            if (record->sprite->GetRect(holder, 0).Contains(shifted)) {
                if (cursor) cursor->SetText(record->text);
                return true;
            }
            if (cursor) cursor->CleanText(record->text);
        }
    }
    if (!HitsBag(point)) {
        mHoverSound = kNotOverInventory;
        if (cursor) cursor->CleanText(mLabel);
        // The open strip takes the pointer even between the pictures.
        return mOpen && mStripRoot->HitTest(point, TDrawSpec(), 10, -1);
    }
    if (mHoverSound == kNotOverInventory) mHoverSound = kOverInventoryPlay;
    mOverBag = true;
    if (cursor) cursor->SetText(mLabel);
    return true;
}

// Handles presses and the drop of a dragged item alike. On an item, an empty hand picks it up, a
// hand holding that same item puts it back, and any other held item is used on it. The bag is
// tried only when no item was hit.
bool TInventory::PressAt(TPoint const& point) {
    OverlayCursor* cursor = OverlayCursor::overlayCursor;
    if (mOpen) {
        TPoint const shifted(point.x - 15, point.y);
        TDrawSpec const holder = HolderSpec();
        for (auto const& record : mRecords) {
            if (!record->sprite) continue;
            // The picture of the item in hand is hidden, yet it must be hit to put it back.
            TSprite& picture = *record->sprite;
            bool const wasVisible = picture.mVisible;
            picture.SetVisible(true);
            bool const hit = record->inBag && picture.GetRect(holder, 0).Contains(shifted);
            if (!hit) {
                // A miss restores the flag, so trying the other items does not reveal the hidden
                // picture.
                picture.SetVisible(wasVisible);
                continue;
            }
            if (!cursor || !cursor->IsItemInHand()) {
                // The message keeps its own reference to the picture.
                GameWindowMessage::Send("Action", "Cursor", "PickUpItem", record->name, str(), str(),
                                        record->sprite);
                // The press starts as a drag; a release before the pointer moves far enough ends
                // drag mode in OnMouseUp and leaves the item in the hand.
                if (cursor) cursor->SetDragMode(true);
                mClickPending = true;
                mPressPoint = point;
            } else if (cursor->ThisItemInHand(record->name)) {
                cursor->ClearHand();
            } else {
                GameWindowMessage::Send("Action", "Cursor", "ItemUsedOnItem", "used_item." + record->name,
                                        cursor->GetItemInHand());
            }
            return true;
        }
    }
    if (HitsBag(point)) {
        mOpen = !mOpen;
        // A click that opens the bag shuts out OrderOpenBag, and one that closes it lets orders in
        // again.
        mPlayerOpened = mOpen;
        OpenBag(mOpen);
        return true;
    }
    return false;
}

bool TInventory::OnMouseDown(TPoint const& point) {
    return PressAt(point);
}

bool TInventory::OnMouseUp(TPoint const& point) {
    OverlayCursor* cursor = OverlayCursor::overlayCursor;
    if (mClickPending) {
        // The pointer stayed within the threshold, so this was a click: the item is kept in the
        // hand and nothing is dropped.
        mClickPending = false;
        if (cursor) cursor->SetDragMode(false);
        GameWindowMessage::Send("Action", "Chapter", "SetGlobalState", "player.tutorial_picked_up_item",
                                "simple");
        return true;
    }
    // Only a dragged item is dropped: the release of a plain click was already handled as its
    // press, and handling it again would use the item a second time.
    if (cursor && cursor->IsItemInHand() && cursor->GetDragMode() && !HitsBag(point)) return PressAt(point);
    return false;
}
