/*
 * Draws one text line of a clue card and strikes it through when its objects are found. AddElement
 * fills the record list and RenderText turns it into a text texture. FoundClue marks records and
 * renders again, or leaves that to FlushTexture while the view holds its text updates. Once no
 * record is left to find, Update widens the stroke, turns the text grey and notifies the parent
 * view; a silent find skips the animation and notifies at once.
 */
#include "clues/cardblueelement.h"

#include "base/resourcemanager.h"
#include "base/texttexture.h"
#include "base/texturerefreshtask.h"
#include "clues/cardview.h"
#include "core/math/rect.h"
#include "core/math/vec3.h"
#include "core/platform/platform.h"
#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"

namespace {

// A line's text box, line height and font: the card's design gives every line the same.
int const kCardLineWidth = 125;
int const kCardLineHeight = 20;
int const kCardLineSize = 18;
unsigned int const kCardLineFlags = 5;  // centred both ways
char const* const kCardLineFont = "fonts/georgia.mvec";

str CardLineMarkup(str const& text) {
    return "<i>" + text + "</i>";
}

}  // namespace

TCardBlueElement::TCardBlueElement()
    : mTextSprite(TSprite::Create(0)),
      mStrikeSprite(TSprite::Create(1)),
      mRefreshTask(new TTextureRefreshTask(this)) {
    mSprite->AddChild(mTextSprite);
    // Each line draws one of three strokes, so the lines of a card differ.
    TPlatform* platform = TPlatform::GetInstance();
    // The result lies between 1 and 3: a random 7 gives 7 % 3 + 1 = 2 and loads strike_2.png.
    // Without a platform the stroke is number 1.
    unsigned const stroke = (platform ? platform->Rand() : 0u) % 3 + 1;
    boost::shared_ptr<TTexture> strike = TResourceManager::GetInstance()->GetTexture(
        str::getFormatted("gui.cluesystem.strike_%u.png", stroke));
    if (strike) {
        mStrikeWidth = static_cast<float>(strike->GetWidth());
        mStrikeHeight = static_cast<float>(strike->GetHeight());
    }
    mStrikeSprite->SetTexture(strike);
    TDrawSpec& spec = mStrikeSprite->mDrawSpec;
    spec.mFlags = TDrawSpec::kUseCenter | TDrawSpec::kUseSourceRect;
    spec.mMatrix[2] = TVec3(-64.0f, -18.0f, 1.0f);
    spec.mCenter = TVec2(0.0f, 0.0f);
    // Width 0 keeps the stroke hidden until Update widens the rectangle with mStrikeProgress.
    spec.mSourceRect = TURect(0, 0, 0, static_cast<uint32_t>(mStrikeHeight));
    mSprite->AddChild(mStrikeSprite);
    if (platform) platform->AdoptTextureRefreshListener(mRefreshTask);
}

TCardBlueElement::~TCardBlueElement() {
    // The platform's list refers to the task by raw pointer, so the task has to leave the list
    // before it is deleted.
    if (TPlatform* platform = TPlatform::GetInstance()) platform->OrphanTextureRefreshListener(mRefreshTask);
    delete mRefreshTask;
}

// A null record is ignored. The order of calls matters, as RenderText takes the text from the
// record appended last.
void TCardBlueElement::AddElement(cdb_Element const* record) {
    if (!record) return;
    auto copy = std::make_unique<cdb_Element>();
    copy->mName = record->mName;
    copy->mGroup = record->mGroup;
    copy->mListName = record->mListName;
    copy->mKind = record->mKind;
    mRecords.push_back(std::move(copy));
}

void TCardBlueElement::RefreshTexture() {
    RenderText(mDone, false);
}

void TCardBlueElement::FlushTexture() {
    // Uses the colour kept at the find: mDone may have turned true since, and would show grey
    // before the stroke has run.
    if (mTextStale) RenderText(mStaleGrey, false);
}

void TCardBlueElement::RenderText(bool grey, bool forced) {
    if (mRecords.empty()) return;
    mTextStale = false;
    int remaining = 0;
    for (auto const& record : mRecords) remaining += record->mFound ? 0 : 1;
    // A finished line counts as 1, so it shows the list name and not " x 0". With three records
    // and one found, the text is the group followed by " x 2"; with two found it is the last
    // record's list name.
    if (remaining == 0) remaining = 1;
    cdb_Element const& last = *mRecords.back();
    str text = remaining == 1 ? last.mListName : last.mGroup + str::getFormatted(" x %d", remaining);
    if (text.empty()) text = "error";
    text = CardLineMarkup(text);
    // Rendering a line is a render-target pass: a find that leaves the line as it is (the last
    // object of a one-object line) keeps the picture it has.
    if (!forced && mTextSprite->mTexture && text == mShownText && grey == mShownGrey) return;
    mShownText = text;
    mShownGrey = grey;
    TColor const colour = grey ? TColor(180.0f / 255.0f, 180.0f / 255.0f, 180.0f / 255.0f, 250.0f / 255.0f)
                               : TColor(0.0f, 0.0f, 0.0f, 1.0f);
    mTextSprite->SetTexture(GetTextTexture(mShownText, TRect(0, 0, kCardLineWidth, kCardLineHeight),
                                           kCardLineSize, colour, kCardLineFlags, kCardLineFont));
}

bool TCardBlueElement::FitsLine(str const& text) {
    TTextGraphic* graphic =
        TTextGraphic::Create(CardLineMarkup(text), kCardLineWidth, kCardLineHeight, kCardLineFlags,
                             kCardLineFont, kCardLineSize, TColor(0.0f, 0.0f, 0.0f, 1.0f));
    // Without the font nothing can be measured, and nothing is said.
    if (!graphic) return true;
    TRect bounds;
    graphic->GetTextBounds(&bounds, 1.0f);
    // Centred text that is too wide sticks out on both sides: 135 wide in the box of 125 runs from
    // about -5 to 130, so both edges are tested.
    bool const fits = graphic->GetLineCount() <= 1 && bounds.left >= 0 && bounds.right <= kCardLineWidth;
    TTextGraphic::Destroy(graphic);
    return fits;
}

bool TCardBlueElement::FoundClue(str object, bool silent) {
    mSilent = silent;
    bool marked = false;
    // The loop goes on after a match, so one call finds all records that share the name.
    for (auto& record : mRecords) {
        if (record->mName != object) continue;
        record->mFound = true;
        marked = true;
    }
    // A name the line does not list changes nothing: a finished line is not struck again.
    if (!marked) return false;
    if (mParent && mParent->IsHoldingTextUpdates()) {
        mTextStale = true;
        mStaleGrey = mDone;
    } else {
        // On the last find mDone is still false here, so the text stays black under the moving
        // stroke until Update redraws it.
        RenderText(mDone, false);
    }
    for (auto const& record : mRecords) {
        if (!record->mFound) return true;
    }
    mDone = true;
    if (silent) {
        mStrikeProgress = 1.0f;
        mDirty = true;
        if (mParent) mParent->ChildNotify();
    } else {
        mStriking = true;
    }
    return true;
}

void TCardBlueElement::Update(float seconds) {
    bool notify = false;
    if (mStriking) {
        mDirty = true;
        // At speed 2.0 a step of 0.1 s adds 0.2; of a stroke 120 pixels wide, 24 then show.
        mStrikeProgress += seconds * mStrikeSpeed;
        if (mStrikeProgress >= 1.0f) {
            mStrikeProgress = 1.0f;
            mStriking = false;
            // mDone is already true while a stroke runs, so this forced render draws the text
            // grey.
            RefreshTextures();
            notify = true;
        }
    }
    if (mFadingIn) {
        mDirty = true;
        mAlpha += seconds * mFadeSpeed;
        if (mAlpha >= 1.0f) {
            mAlpha = 1.0f;
            mFadingIn = false;
        }
    }
    if (!mDirty) return;
    mDirty = false;
    mStrikeSprite->mDrawSpec.mSourceRect = TURect(0, 0, static_cast<uint32_t>(mStrikeProgress * mStrikeWidth),
                                                  static_cast<uint32_t>(mStrikeHeight));
    if (notify && mParent) mParent->ChildNotify();
    mSprite->mDrawSpec.mAlpha = mAlpha;
}

std::unique_ptr<std::list<str>> TCardBlueElement::GetGreenItemList() {
    std::list<str> names;
    for (auto const& record : mRecords) {
        if (record->mKind == "green") names.push_back(record->mName);
    }
    return AnswerGreenItems(std::move(names));
}

// The sprite's alpha is written directly because mDirty is not set here and Update may return
// early. Clearing mFadingIn keeps a running fade from bringing the line back.
void TCardBlueElement::DisappearNow() {
    mAlpha = 0.0f;
    mFadeSpeed = 2.0f;
    mFadingIn = false;
    mSprite->mDrawSpec.mAlpha = 0.0f;
}

void TCardBlueElement::Appear() {
    mAlpha = 0.0f;
    mFadeSpeed = 2.0f;
    mFadingIn = true;
    mSprite->mDrawSpec.mAlpha = 0.0f;
}

bool TCardBlueElement::InList(str object) {
    for (auto const& record : mRecords) {
        if (record->mName == object) return true;
    }
    return false;
}
