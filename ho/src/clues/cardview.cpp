/*
 * Turns a card record into entries and decides which of them sit in slots and which wait in the
 * queue. The constructor sets up the slots, makes the entries for the card's type and places them;
 * mElements then owns the entries, while the components in mVisible and mQueue just point at them.
 * A found object goes in through FoundClue, and the end of its animation comes back through
 * ChildNotify, which refills slots and, once every entry is done, tells the owner and sends the
 * pick-up script. A click on a part-group cell starts a swap that ChildNotifyDisappeared completes
 * after the fade-out.
 */
#include "clues/cardview.h"

#include <map>

#include "base/supercommanderscript.h"
#include "clues/card.h"
#include "clues/cardblueelement.h"
#include "clues/cardgreenelement.h"
#include "clues/cardredelement.h"
#include "clues/cdb_card.h"
#include "core/math/vec3.h"
#include "core/script/luatext.h"
#include "core/sprite/sprite.h"

namespace {

// Writes the third matrix column, where a 2D transform keeps its translation; the other two
// columns, and so any scale or rotation, stay as they are.
void SetCardViewTranslation(TSprite& sprite, TVec2 const& at) {
    sprite.mDrawSpec.mMatrix[2] = TVec3(at.x, at.y, 1.0f);
}

TVec2 CardViewTranslation(TSprite const& sprite) {
    return TVec2(sprite.mDrawSpec.mMatrix[2].x, sprite.mDrawSpec.mMatrix[2].y);
}

}  // namespace

TCardView::TCardView(cdb_Card const* record) : mSprite(TSprite::Create(0)) {
    // Without a record the type is -1 and AddElements returns at once, so the view has no entries
    // and no chooser.
    mType = record ? record->mType : -1;
    SetCardViewTranslation(*mSprite, TVec2(0.0f, -101.0f));
    InitType();
    AddElements(record);
    mSilent = false;
}

TCardView::~TCardView() {
    // The components only point at the elements; the sprites go with both.
    mChooser.reset();
    mVisible.clear();
    mQueue.clear();
    mElements.clear();
}

// The counts guard the indexing of the position lists in AddElements, so a count must not exceed
// the size of its list. The text rows run from y = 10 for row 0 to y = 190 for row 9.
void TCardView::InitType() {
    mTextSlots = 10;
    mPictureSlots = 6;
    mPartSlots = 1;
    mTextSlotPos.clear();
    for (int row = 0; row < 10; ++row) mTextSlotPos.emplace_back(0.0f, 10.0f + 20.0f * row);
    // The left column top to bottom, then the right one.
    mPictureSlotPos = {TVec2(-34.0f, 32.0f), TVec2(-34.0f, 100.0f), TVec2(-34.0f, 168.0f),
                       TVec2(34.0f, 32.0f),  TVec2(34.0f, 100.0f),  TVec2(34.0f, 168.0f)};
    mPartSlotPos = {TVec2(0.0f, 97.0f)};
}

// Objects with the same group text become one line, placed where the first of them stood; an
// object without a group gets its own line. Groups "A", "" and "A" thus give two entries. The
// map's raw pointers stay valid while the vector grows, because only the unique_ptrs move.
std::vector<std::unique_ptr<TCardViewElement>> TCardView::MakeBlueList(cdb_Card const* record) {
    std::vector<std::unique_ptr<TCardViewElement>> made;
    std::map<str, TCardBlueElement*> groups;
    for (auto const& object : record->mElements) {
        str const& group = object->mGroup;
        if (!group.empty()) {
            auto known = groups.find(group);
            if (known != groups.end()) {
                known->second->AddElement(object.get());
                continue;
            }
        }
        auto entry = std::make_unique<TCardBlueElement>();
        entry->SetType("blue");
        entry->AddElement(object.get());
        entry->SetName(group.empty() ? object->mName : group);
        entry->SetParent(this);
        if (!group.empty()) groups[group] = entry.get();
        made.push_back(std::move(entry));
    }
    return made;
}

std::vector<std::unique_ptr<TCardViewElement>> TCardView::MakeGreenList(cdb_Card const* record) {
    std::vector<std::unique_ptr<TCardViewElement>> made;
    for (auto const& object : record->mElements) {
        auto entry = std::make_unique<TCardGreenElement>();
        entry->SetType("green");
        entry->AddElement(object.get());
        entry->SetName(object->mName);
        entry->SetParent(this);
        made.push_back(std::move(entry));
    }
    return made;
}

// The cells are added here, before Place, because Add takes a snapshot of the entry's sprite and
// Place makes queued entries invisible. Unlike the group text of a blue list, an empty part number
// is a key like any other.
std::vector<std::unique_ptr<TCardViewElement>> TCardView::MakeRedList(cdb_Card const* record) {
    mChooser = std::make_unique<TRedCardChooseSystem>();
    mSprite->AddChild(mChooser->GetSprite());
    std::vector<std::unique_ptr<TCardViewElement>> made;
    std::map<str, TCardRedElement*> groups;
    for (auto const& object : record->mElements) {
        auto known = groups.find(object->mPartNumber);
        if (known != groups.end()) {
            known->second->AddElement(object.get());
            continue;
        }
        auto entry = std::make_unique<TCardRedElement>();
        entry->SetType("red");
        entry->SetName(object->mPartNumber);
        entry->AddElement(object.get());
        entry->SetParent(this);
        groups[object->mPartNumber] = entry.get();
        made.push_back(std::move(entry));
    }
    // The cells go in the order of the group values, whatever order the records name them in.
    for (auto const& [group, entry] : groups)
        mChooser->Add(entry->GetName(), entry->GetSprite(), entry->GetPartSprites());
    return made;
}

void TCardView::Place(std::unique_ptr<TCardViewElement> element, bool visible, TVec2 slot) {
    // Taken before the move, which leaves element null.
    TCardViewElement* entry = element.get();
    SetCardViewTranslation(*entry->GetSprite(), slot);
    mElements.push_back(std::move(element));
    if (visible)
        AddToVisibleList(entry->GetName(), entry->GetSprite(), entry);
    else
        AddToInvisibleList(entry->GetName(), entry->GetSprite(), entry);
}

void TCardView::AddElements(cdb_Card const* record) {
    if (!record) return;
    unsigned count = 0;
    switch (mType) {
        case 0: {
            auto entries = MakeBlueList(record);
            // A single line sits in the middle row.
            bool const single = entries.size() < 2;
            for (auto& entry : entries) {
                entry->RefreshTexture();
                if (single) {
                    Place(std::move(entry), true, mTextSlotPos[4]);
                } else {
                    // With 12 lines, entries 0 to 9 get the rows and 10 and 11 are queued. A
                    // queued entry needs no place yet: it takes over that of the entry it
                    // replaces.
                    bool const visible = count < mTextSlots;
                    Place(std::move(entry), visible, visible ? mTextSlotPos[count] : TVec2());
                }
                ++count;
            }
            break;
        }
        case 1:
            for (auto& entry : MakeGreenList(record)) {
                entry->RefreshTexture();
                bool const visible = count < mPictureSlots;
                Place(std::move(entry), visible, visible ? mPictureSlotPos[count] : TVec2());
                ++count;
            }
            break;
        case 2:
            for (auto& entry : MakeRedList(record)) {
                bool const visible = count < mPartSlots;
                // The first group the record names is the one shown, which need not be the first
                // cell, since the cells are sorted by group value.
                Place(std::move(entry), visible, mPartSlotPos[0]);
                ++count;
            }
            break;
        default:
            break;
    }
}

void TCardView::AddToVisibleList(str name, boost::shared_ptr<TSprite> sprite, TCardViewElement* element) {
    auto component = std::make_unique<cv_component>();
    component->mName = name;
    component->mSprite = sprite;
    component->mElement = element;
    if (sprite) mSprite->AddChild(sprite);
    mVisible.push_back(std::move(component));
    // The chooser's mark follows the entry that takes the slot, so its cell must exist by now.
    if (mChooser) mChooser->Select(name);
}

void TCardView::AddToInvisibleList(str name, boost::shared_ptr<TSprite> sprite, TCardViewElement* element) {
    auto component = std::make_unique<cv_component>();
    component->mName = name;
    component->mSprite = sprite;
    component->mElement = element;
    if (element) element->DisappearNow();
    mQueue.push_back(std::move(component));
}

cv_component* TCardView::GetFromVisibleList(str name) {
    for (auto const& component : mVisible) {
        if (component->mName == name) return component.get();
    }
    return nullptr;
}

cv_component* TCardView::GetFromInvisibleList(str name) {
    for (auto const& component : mQueue) {
        if (component->mName == name) return component.get();
    }
    return nullptr;
}

TCardViewElement* TCardView::GetFromList(str name) {
    for (auto const& element : mElements) {
        if (element->GetName() == name) return element.get();
    }
    return nullptr;
}

void TCardView::RemoveFromVisibleList(str name) {
    // With nothing waiting a finished entry keeps its slot, struck through or faded.
    if (mQueue.empty()) return;
    auto retired = mVisible.begin();
    while (retired != mVisible.end() && (*retired)->mName != name) ++retired;
    if (retired == mVisible.end()) return;
    // Read before the erase, which destroys the component that leads to the sprite.
    TVec2 const slot = CardViewTranslation(*(*retired)->mSprite);
    mSprite->RemoveChild((*retired)->mSprite);
    mVisible.erase(retired);

    // The entry queued last comes first.
    cv_component const& next = *mQueue.back();
    // Copied out because the queue's component is destroyed below, once AddToVisibleList has made
    // a new one for the slot.
    str const incoming = next.mName;
    boost::shared_ptr<TSprite> const sprite = next.mSprite;
    TCardViewElement* const element = next.mElement;
    SetCardViewTranslation(*sprite, slot);
    AddToVisibleList(incoming, sprite, element);
    if (TCardViewElement* shown = GetFromList(incoming)) shown->Appear();
    for (auto it = mQueue.begin(); it != mQueue.end(); ++it) {
        if ((*it)->mName == incoming) {
            mQueue.erase(it);
            break;
        }
    }
}

void TCardView::SwapToVisible(str name) {
    // One swap runs at a time, so further clicks are ignored until the fade-out is reported. A
    // name that is not queued, such as the group already shown, changes nothing.
    if (mSwapPending || mQueue.empty() || mVisible.empty()) return;
    cv_component* queued = GetFromInvisibleList(name);
    if (!queued) return;
    mVisible.back()->mElement->DisappearAndNotify();
    mSwapPending = true;
    mIncomingName = queued->mName;
}

void TCardView::ChildNotifyDisappeared(str) {
    if (!mSwapPending) return;
    mSwapPending = false;
    SwapToVisibleNow(mIncomingName);
}

// The outgoing component goes to the back of the queue. With A shown and B, C queued, choosing B
// leaves B shown and C, A queued, so A is the next to return when B is finished.
void TCardView::SwapToVisibleNow(str name) {
    auto incoming = mQueue.begin();
    while (incoming != mQueue.end() && (*incoming)->mName != name) ++incoming;
    if (incoming == mQueue.end() || mVisible.empty()) return;
    std::unique_ptr<cv_component> in = std::move(*incoming);
    mQueue.erase(incoming);
    std::unique_ptr<cv_component> out = std::move(mVisible.back());
    mVisible.pop_back();
    mSprite->RemoveChild(out->mSprite);
    mSprite->AddChild(in->mSprite);
    out->mElement->DisappearNow();
    in->mElement->Appear();
    SetCardViewTranslation(*in->mSprite, CardViewTranslation(*out->mSprite));
    str const shown = in->mName;
    mQueue.push_back(std::move(out));
    mVisible.push_back(std::move(in));
    if (mChooser) mChooser->Select(shown);
}

bool TCardView::FoundClue(str object, bool silent) {
    mSilent = silent;
    for (auto const& element : mElements) {
        // Entries get false whatever the caller passed; the flag stays in mSilent, which
        // ChildNotify reads later. Queued entries are searched too, unlike in ClueInList.
        if (element->FoundClue(object, false)) return true;
    }
    return false;
}

void TCardView::HoldTextUpdates(bool hold) {
    mHoldText = hold;
    if (hold) return;
    for (auto const& element : mElements) element->FlushTexture();
}

bool TCardView::ClueInList(str object) {
    for (auto const& component : mVisible) {
        if (component->mElement && component->mElement->InList(object)) return true;
    }
    return false;
}

void TCardView::Update(float seconds) {
    // An entry that calls ChildNotify from its Update changes mVisible and mQueue but not
    // mElements, so this loop stays valid.
    for (auto const& element : mElements) element->Update(seconds);
}

bool TCardView::OnMouseDown(TPoint const& point) {
    if (!mChooser) return false;
    TVec2 const origin = CardViewTranslation(*mSprite);
    // The view sits at (0, -101), so a click at (-17, 105) becomes (-17, 206) here and (52, 20)
    // inside the chooser, the middle of the first of two cells.
    TPoint const local(static_cast<int>(point.x - origin.x), static_cast<int>(point.y - origin.y));
    str group;
    if (mChooser->OnMouseDown(local, group)) SwapToVisible(group);
    return false;
}

// Entries done earlier are met again at each call, harmlessly: a retired one no longer has a slot
// to give up, and SetDone repeats the same settings.
void TCardView::ChildNotify() {
    bool complete = true;
    for (auto const& element : mElements) {
        if (element->IsDone()) {
            RemoveFromVisibleList(element->GetName());
            if (mChooser) mChooser->SetDone(element->GetName());
        } else
            complete = false;
    }
    if (!complete) return;
    if (mOwner) mOwner->ChildNotify();
    std::list<str> names;
    for (auto const& element : mElements) {
        // Asked even when mSilent is set, so a silent finish uses up the entries' one answer and
        // no later call can open the window for them.
        if (std::unique_ptr<std::list<str>> greens = element->GetGreenItemList())
            names.splice(names.end(), *greens);
    }
    if (names.empty() || mSilent) return;
    // Each name becomes one Lua string whatever it holds; the table ends with an empty text.
    str text = "local grtable={";
    for (str const& name : names) text += LuaQuoted(name, '"') + ",";
    text += "\"\"}; ";
    // Names a and b give the count 2 with the table {"a","b",""}; the closing empty text is not
    // counted.
    text += str::getFormatted("PickUpWindowScript(%d,grtable);", static_cast<int>(names.size()));
    SuperCommanderScript::Send(text, str());
}
