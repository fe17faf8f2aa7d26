// A line of a text-list card: one object's list text, or a group's text with the count still
// to find (" x 3"). When the last object is found a hand-drawn stroke is revealed over the
// line from left to right in 0.5 s and the line turns grey.
#pragma once

#include <list>
#include <memory>

#include "base/texturerefreshlistenerinterface.h"
#include "clues/cardviewelement.h"
#include "clues/cdb_element.h"

class TTextureRefreshTask;

class TCardBlueElement : public TCardViewElement, public TTextureRefreshListenerInterface {
public:
    TCardBlueElement();
    ~TCardBlueElement() override;

    // Whether the text shows whole on a line: one line inside the line's box, at the line's font
    // and size, in the italics the line draws it in. A longer text wraps and is cut.
    static bool FitsLine(str const& text);

    // Appends a copy of the object's name, texts and kind, not found.
    void AddElement(cdb_Element const* record);

    // Renders the line's text; nothing when the text sprite already shows the same text in the
    // same colour.
    void RefreshTexture() override;
    void FlushTexture() override;
    void Update(float seconds) override;
    bool FoundClue(str object, bool silent) override;
    bool IsDone() override { return mDone; }
    std::unique_ptr<std::list<str>> GetGreenItemList() override;
    bool IsFoundAnimating() const override { return mStriking; }
    void DisappearNow() override;
    void Appear() override;
    bool InList(str object) override;
    // The platform rebuilt its textures: the line is rendered again whatever it showed.
    void RefreshTextures() override { RenderText(mDone, true); }

    // What the save and the tests read.
    std::list<std::unique_ptr<cdb_Element>> const& GetRecords() const { return mRecords; }
    // The text last rendered, with its markup, and whether it was drawn grey.
    str const& GetShownText() const { return mShownText; }
    bool IsShownGrey() const { return mShownGrey; }
    float GetStrikeProgress() const { return mStrikeProgress; }
    bool IsStriking() const { return mStriking; }
    float GetAlpha() const { return mAlpha; }
    boost::shared_ptr<TSprite> GetTextSprite() const { return mTextSprite; }
    boost::shared_ptr<TSprite> GetStrikeSprite() const { return mStrikeSprite; }

private:
    // The text of the records found so far in black, or grey; forced renders even when the
    // text sprite shows that already.
    void RenderText(bool grey, bool forced);

    std::list<std::unique_ptr<cdb_Element>> mRecords;
    boost::shared_ptr<TSprite> mTextSprite;
    boost::shared_ptr<TSprite> mStrikeSprite;
    bool mDirty = false;
    bool mDone = false;
    float mStrikeWidth = 0.0f;
    float mStrikeHeight = 0.0f;
    float mStrikeProgress = 0.0f;
    float mStrikeSpeed = 2.0f;
    bool mStriking = false;
    float mAlpha = 1.0f;
    float mFadeSpeed = 2.0f;
    bool mFadingIn = false;
    TTextureRefreshTask* mRefreshTask;  // owned; adopted by the platform's refresh list
    str mShownText;
    bool mShownGrey = false;
    // A find while the view held its text updates: the render waits for FlushTexture, in the
    // colour the line had at the find.
    bool mTextStale = false;
    bool mStaleGrey = false;
};
