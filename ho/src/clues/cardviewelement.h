// One entry of a card view: the line, silhouette or part picture that lists one or more
// objects of a card. The view places it in a slot or queues it, offers it every found object,
// and is told when its found animation ends (ChildNotify) or, for part pictures, when it has
// faded out after a group change (ChildNotifyDisappeared).
#pragma once

#include <boost/shared_ptr.hpp>
#include <list>
#include <memory>

#include "core/base/str.h"

class TCardView;
class TSprite;

class TCardViewElement {
public:
    TCardViewElement();
    virtual ~TCardViewElement();
    TCardViewElement(TCardViewElement const&) = delete;
    TCardViewElement& operator=(TCardViewElement const&) = delete;

    virtual boost::shared_ptr<TSprite> GetSprite() { return mSprite; }
    // No entry has a height; nothing asks.
    virtual float GetHeight() { return 0.0f; }
    virtual void SetName(str name) { mName = name; }
    virtual str GetName() { return mName; }
    // Builds the entry's texture: a text line renders its text, a silhouette loads its picture.
    virtual void RefreshTexture() {}
    // Renders what changed while the view held its text updates back (text lines only).
    virtual void FlushTexture() {}
    virtual void Update(float) {}
    // Marks the object found when the entry lists it and starts the found animation; true when
    // the entry listed it (a silhouette answers false all the same).
    virtual bool FoundClue(str, bool) { return false; }
    // Every object of the entry is found.
    virtual bool IsDone() { return false; }
    virtual void SetParent(TCardView* parent) { mParent = parent; }
    // The names of the entry's green objects, once: null when there are none, when the entry
    // is silent, or when it has answered before.
    virtual std::unique_ptr<std::list<str>> GetGreenItemList() { return nullptr; }
    // Invisible at once.
    virtual void DisappearNow() {}
    // Fades out, then tells the view (part pictures only).
    virtual void DisappearAndNotify() {}
    // Fades in from invisible.
    virtual void Appear() {}
    // The entry lists the object, found or not.
    virtual bool InList(str) { return false; }
    virtual void SetType(str type) { mType = type; }
    virtual str GetType() { return mType; }
    virtual bool IsSilentMode() { return mSilent; }
    // The entry is still playing the animation of an object found (the save records it).
    virtual bool IsFoundAnimating() const { return false; }

protected:
    // One answer of GetGreenItemList: null when silent, after the first answer, or without names.
    std::unique_ptr<std::list<str>> AnswerGreenItems(std::list<str> names);

    boost::shared_ptr<TSprite> mSprite;
    str mName;
    str mType;
    TCardView* mParent = nullptr;
    bool mNotifyOnDisappear = false;
    bool mSilent = false;
    bool mGreenListGiven = false;
};
