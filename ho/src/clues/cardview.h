// The face of an open clue card: the list of its objects as entries (text lines, silhouettes
// or part pictures, by the card's type) in as many slots as the type has, the rest queued.
// When an entry is finished and others wait, the last queued one takes its slot and fades in;
// when every entry is finished the card is told, and the game's scripts are asked once to show
// the pick-up window for the card's green objects.
#pragma once

#include <boost/shared_ptr.hpp>
#include <list>
#include <memory>
#include <vector>

#include "clues/cardviewelement.h"
#include "clues/cv_component.h"
#include "clues/redcardchoosesystem.h"
#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/vec2.h"

class cdb_Card;
class TCard;
class TSprite;

class TCardView {
public:
    explicit TCardView(cdb_Card const* record);
    ~TCardView();
    TCardView(TCardView const&) = delete;
    TCardView& operator=(TCardView const&) = delete;

    void InitType();
    void AddElements(cdb_Card const* record);
    // The entries made for the card's objects (owned by the caller until placed).
    std::vector<std::unique_ptr<TCardViewElement>> MakeBlueList(cdb_Card const* record);
    std::vector<std::unique_ptr<TCardViewElement>> MakeGreenList(cdb_Card const* record);
    std::vector<std::unique_ptr<TCardViewElement>> MakeRedList(cdb_Card const* record);

    void AddToVisibleList(str name, boost::shared_ptr<TSprite> sprite, TCardViewElement* element);
    void AddToInvisibleList(str name, boost::shared_ptr<TSprite> sprite, TCardViewElement* element);
    cv_component* GetFromVisibleList(str name);
    cv_component* GetFromInvisibleList(str name);
    TCardViewElement* GetFromList(str name);
    // Retires a finished entry when others wait: the last queued entry takes its slot.
    void RemoveFromVisibleList(str name);
    // The part-group change: the shown group fades out, then the named queued one takes its slot.
    void SwapToVisible(str name);
    void ChildNotifyDisappeared(str name);
    void SwapToVisibleNow(str name);

    // Offers the object to every entry in order; true at the first that lists it.
    bool FoundClue(str object, bool silent);
    // While held, text lines render a changed text once, when the hold ends, instead of at
    // every object found: restoring a saved card draws each line once. The pictures are the
    // ones the lines would have shown without the hold.
    void HoldTextUpdates(bool hold);
    bool IsHoldingTextUpdates() const { return mHoldText; }
    // An entry in a slot lists the object (found or not); queued entries do not count.
    bool ClueInList(str object);
    void Update(float seconds);
    // The point is relative to the card; a click on a part-group cell starts the change to
    // that group. Always false: the card's own hit test decides.
    bool OnMouseDown(TPoint const& point);
    // An entry's found animation ended.
    void ChildNotify();

    TCard* mOwner = nullptr;

    int GetCardType() const { return mType; }
    boost::shared_ptr<TSprite> GetSprite() const { return mSprite; }
    std::list<std::unique_ptr<TCardViewElement>> const& GetElements() const { return mElements; }
    std::list<std::unique_ptr<cv_component>> const& GetVisibleList() const { return mVisible; }
    std::list<std::unique_ptr<cv_component>> const& GetQueue() const { return mQueue; }
    bool IsSilent() const { return mSilent; }
    // The part-group chooser of a part-picture card; null for the other types.
    TRedCardChooseSystem* GetChooser() const { return mChooser.get(); }

private:
    // Sets the entry's place, appends it to the element list and puts it in a slot or the queue.
    void Place(std::unique_ptr<TCardViewElement> element, bool visible, TVec2 slot);

    int mType = 0;
    boost::shared_ptr<TSprite> mSprite;
    unsigned mTextSlots = 0;
    unsigned mPictureSlots = 0;
    unsigned mPartSlots = 0;
    std::vector<TVec2> mTextSlotPos;
    std::vector<TVec2> mPictureSlotPos;
    std::vector<TVec2> mPartSlotPos;
    std::list<std::unique_ptr<TCardViewElement>> mElements;
    std::list<std::unique_ptr<cv_component>> mVisible;
    std::list<std::unique_ptr<cv_component>> mQueue;
    bool mSwapPending = false;
    str mIncomingName;
    bool mSilent = false;
    bool mHoldText = false;
    std::unique_ptr<TRedCardChooseSystem> mChooser;
};
