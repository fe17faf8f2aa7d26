// The inventory bag at the bottom left of the HUD and the list of every inventory item of the
// chapter. Every item record is made up front, out of the bag (one per green object); picking an
// item up only moves its record into the bag. A click on the animated bag opens or closes a
// strip that unrolls to its right, one cell per item in the bag with the item's picture on it.
//
// A press on an item takes it into the cursor overlay's hand; pressing it again puts it back;
// pressing another item with one in hand uses the one on the other (the game window turns that
// into a global state). An item can also be dragged: a release more than 20 pixels away from
// the press is a drop, handled as a press at the release point.
#pragma once

#include <boost/shared_ptr.hpp>
#include <list>
#include <memory>

#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/point.h"
#include "core/math/vec2.h"
#include "cursor/handlistenerinterface.h"
#include "ui/guipart.h"

class TAnimatedSprite;
class TClock;
class TDrawSpec;
class TSprite;

class TInventory : public TGuiPart, public THandListenerInterface {
public:
    // One inventory item.
    struct stObject {
        bool inBag = false;
        str name;                           // the key of every operation; several records may share it
        str object;                         // the room object the item comes from (saved as "obj_name")
        str text;                           // the hover text
        boost::shared_ptr<TSprite> sprite;  // the picture in the strip
        str texture;                        // the inventory texture's name
        bool inHand = false;
        // From GoingToTakeItem until the item goes into or out of the bag.
        bool beingPicked = false;
    };

    // The bag's hover sound: played once each time the pointer comes onto the bag.
    enum EHoverSound { kNotOverInventory, kOverInventoryPlay, kOverInventoryPlayed };

    // Builds the bag at position (drawn centred there) on the clock (null: the platform
    // timer), reports the bag closed and registers with the cursor overlay.
    TInventory(TVec2 position, TClock* clock);
    ~TInventory() override;

    // A new record out of the bag; the bag keeps it.
    stObject& CreateItem(str name, str text, boost::shared_ptr<TSprite> picture, str textureName,
                         str sourceObject);
    // Every record of that name goes into the bag; the bag stays as it is (open or closed).
    void AddItem(str name);
    void AddAllItems();
    // Only the first record of that name leaves the bag. The last item leaving an open bag
    // closes it as the player would.
    void RemoveItem(str name);
    bool IsItemInInventory(str name) const;
    void GoingToTakeItem(str name);
    // The cursor overlay's hand took (true) or let go (false) the item: its picture hides
    // while in hand.
    void SetItemInHand(str name, bool inHand) override;
    void ShowItem(str name, bool show);
    void ActivateItem(str name, bool active);
    // The records in the bag or being picked, in record order; the caller owns the list only.
    std::list<stObject*> GetActiveItemList() const;

    // A script's request; ignored while the player's own click keeps the bag open or closed.
    void OrderOpenBag(bool open);
    // Closes the bag whoever opened it and gives scripts control again.
    void ForceCloseBag();
    // The animation, the sound and the reported state; the open flag is the caller's.
    void OpenBag(bool open);
    void PlaySoundA();

    void SetTint(TColor const& color) override;
    void Update(float dt) override;
    void Draw() override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;

    // What the bag holds and shows.
    std::list<std::unique_ptr<stObject>> const& GetRecords() const { return mRecords; }
    // The item whose picture is hidden because it is in hand; "" for none.
    str const& GetItemInHand() const { return mItemInHand; }
    bool IsOpen() const { return mOpen; }
    bool IsPlayerOpened() const { return mPlayerOpened; }
    float GetOpenFraction() const { return mOpenFraction; }
    float GetBagScale() const { return mBagScale; }
    float GetStripWidth() const { return mStripWidth; }
    EHoverSound GetHoverSound() const { return mHoverSound; }
    bool IsClickPending() const { return mClickPending; }
    TVec2 GetPosition() const { return mPosition; }
    TVec2 GetStripOrigin() const { return mStripOrigin; }
    std::list<boost::shared_ptr<TSprite>> const& GetCells() const { return mCells; }
    std::list<boost::shared_ptr<TSprite>> const& GetShownItems() const { return mShownItems; }
    boost::shared_ptr<TSprite> const& GetStripRoot() const { return mStripRoot; }
    boost::shared_ptr<TSprite> const& GetItemHolder() const { return mItemHolder; }
    boost::shared_ptr<TSprite> const& GetEndCap() const { return mEndCap; }
    boost::shared_ptr<TAnimatedSprite> const& GetBagSprite() const { return mBag; }

    // The spacing of the pictures in the strip and the distance that turns a press into a drag.
    static constexpr float kItemSpacing = 68.0f;
    static constexpr int kDragThreshold = 20;

    // Lays the strip out: the pictures of the items in the bag, one cell each.
    void FormInventory();

private:
    // Shows the cells up to the visible width, the last one clipped.
    void InventoryReaper(float visibleWidth);
    // The press (or a drop handled as one) on the strip's items and the bag.
    bool PressAt(TPoint const& point);
    bool HitsBag(TPoint const& point) const;
    // The drawing fields the pictures sit in: the strip root's and the holder's together.
    TDrawSpec HolderSpec() const;
    static void PostBagAction(char const* action);

    str mLabel;
    bool mOpen = false;
    TColor mTint;
    std::list<boost::shared_ptr<TSprite>> mCells;
    std::list<boost::shared_ptr<TSprite>> mShownItems;
    boost::shared_ptr<TSprite> mBeginCap;
    boost::shared_ptr<TSprite> mEndCap;
    boost::shared_ptr<TSprite> mItemHolder;
    boost::shared_ptr<TSprite> mStripRoot;
    float mStripWidth = 0.0f;
    boost::shared_ptr<TAnimatedSprite> mBag;
    std::list<std::unique_ptr<stObject>> mRecords;
    bool mOverBag = false;
    float mBagScale = 0.8f;
    float mMaxBagScale = 1.0f;
    float mScaleRate = 1.0f;
    float mOpenFraction = 0.0f;
    float mOpenRate = 2.5f;
    bool mPlayerOpened = false;
    TVec2 mPosition;
    TVec2 mStripOrigin;
    bool mClickPending = false;
    TPoint mPressPoint;
    EHoverSound mHoverSound = kNotOverInventory;
    str mItemInHand;
    bool mCellWidthLogged = false;
};
