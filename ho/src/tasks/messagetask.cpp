/*
 * Runs a message board as a small state machine: it slides in, shows, and slides out, with a click
 * replacing the rest of the showing time by one second. Animate changes position, alpha and state,
 * and Draw copies them into the sprite and the text. The text comes from a shared list of layouts
 * prepared ahead when one is still alive, and is laid out in the constructor otherwise.
 */
#include "tasks/messagetask.h"

#include <utility>
#include <vector>

#include "core/math/rect.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/sprite/sprite.h"
#include "core/text/stringtable.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "core/window/modalwindow.h"
#include "core/window/windowmanager.h"
#include "cursor/overlaycursor.h"

char const* const TMessageTask::kBoardTexture = "images/gui/game/tip_board";

namespace {

// The texts laid out ahead, for as long as whoever prepared them keeps them.
std::vector<std::pair<str, std::weak_ptr<TTextGraphic>>>& PreparedBoardTexts() {
    static std::vector<std::pair<str, std::weak_ptr<TTextGraphic>>> prepared;
    return prepared;
}

std::shared_ptr<TTextGraphic> LayOutBoardText(str const& text) {
    // The graphic is released through TTextGraphic::Destroy, so the shared pointer carries that as
    // its deleter. The wrap width is 847 - 48 = 799.
    return std::shared_ptr<TTextGraphic>(
        TTextGraphic::Create(
            text, static_cast<unsigned>(TMessageTask::kBoardWidth - 2.0f * TMessageTask::kTextMargin),
            static_cast<unsigned>(TMessageTask::kBoardHeight), TTextGraphic::kCenter | TTextGraphic::kVCenter,
            "fonts/times.mvec", 18, TColor(1.0f, 1.0f, 1.0f, 1.0f)),
        [](TTextGraphic* graphic) { TTextGraphic::Destroy(graphic); });
}

// Looks up a live layout for the text and clears out dead entries on the way. The walk goes on
// after a match so that the whole list is cleaned; the first match is the one returned.
std::shared_ptr<TTextGraphic> PreparedBoardText(str const& text) {
    auto& prepared = PreparedBoardTexts();
    std::shared_ptr<TTextGraphic> found;
    for (auto entry = prepared.begin(); entry != prepared.end();) {
        std::shared_ptr<TTextGraphic> graphic = entry->second.lock();
        if (!graphic) {
            entry = prepared.erase(entry);
            continue;
        }
        if (!found && entry->first == text) found = graphic;
        ++entry;
    }
    return found;
}

}  // namespace

std::shared_ptr<TTextGraphic> TMessageTask::PrepareText(str const& text) {
    std::shared_ptr<TTextGraphic> graphic = PreparedBoardText(text);
    if (graphic) return graphic;
    graphic = LayOutBoardText(text);
    // The list holds a weak pointer, so the layout dies with its last owner; a caller that drops
    // the result gains nothing.
    PreparedBoardTexts().emplace_back(text, graphic);
    return graphic;
}

str TMessageTask::LabelText(str const& label) {
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    // Without a platform or string table the text becomes the same "#####" that marks a missing
    // label, so both cases end in the visible fallback below.
    str const text = strings ? strings->GetString(label, str(), str(), str(), str(), str()) : str("#####");
    if (text == str("#####")) return str("Not_String.XML_") + label;
    return text;
}

// For a board at (177, 0) this gives left 201, top 0, right 1000 and bottom 86. The size must
// match the one in LayOutBoardText.
TRect TMessageTask::TextRect(TVec2 const& board) {
    int const left = static_cast<int>(board.x + kTextMargin);
    int const top = static_cast<int>(board.y);
    return TRect(left, top, left + static_cast<int>(kBoardWidth - 2.0f * kTextMargin),
                 top + static_cast<int>(kBoardHeight));
}

TMessageTask::TMessageTask(str text, unsigned int ms, TWindow* parent)
    : mText(text), mBoardPosition(kBoardLeft, -kBoardHeight), mDuration(ms) {
    SetWindowPos(0, 0);
    SetWindowSize(1024, 768);
    TWindowManager* windows = TWindowManager::GetInstance();
    if (!parent && windows) parent = windows->GetTopModalWindow();
    if (parent) parent->AdoptChild(this, true);
    mTextGraphic = PreparedBoardText(mText);
    if (!mTextGraphic) mTextGraphic = LayOutBoardText(mText);
    // A missing picture leaves a board without texture: the text still slides.
    mBoard = TSprite::Create(0, TTexture::Get(kBoardTexture));
    mBoard->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    mBoard->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    mBoard->mDrawSpec.mAlpha = 1.0f;
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor)
        cursor->CursorChange(OverlayCursor::kCursorNormal);
}

TMessageTask::~TMessageTask() {
    mTextGraphic.reset();
    if (TWindow* parent = GetParent()) parent->OrphanChild(this);
    NotifyPapa();
}

bool TMessageTask::Animate() {
    TWindowManager::InvalidateCurrentScreen();
    uint32_t const now = GetTaskTime();
    if (!mStarted) {
        mLastTime = now;
        mStarted = true;
        return true;
    }
    float const dt = static_cast<float>(now - mLastTime) / 1000.0f;
    mLastTime = now;
    float& y = mBoardPosition.y;
    if (mFastKill) {
        // This step only changes the state; the slide starts on the next one. As mLastTime is
        // already updated, the board does not jump.
        mState = kSlidingOut;
        mFastKill = false;
        return true;
    }
    switch (mState) {
        case kSlidingIn:
            y += kSlideSpeed * dt;
            // Alpha follows the position: at y = -43 it is 43 / 86 = 0.5. A slide cut short
            // therefore fades out from the alpha it had reached. The full 86 units take about 0.29
            // seconds.
            mAlpha = (y + kBoardHeight) / kBoardHeight;
            if (y >= 0.0f) {
                y = 0.0f;
                mAlpha = 1.0f;
                mState = kShowing;
            }
            return true;
        case kShowing:
            mShownTime += dt;
            if (mShownTime >= static_cast<float>(mDuration) / 1000.0f) mState = kSlidingOut;
            return true;
        case kSlidingOut:
            y -= kSlideSpeed * dt;
            mAlpha = (y + kBoardHeight) / kBoardHeight;
            if (y > -kBoardHeight) return true;
            y = -kBoardHeight;
            mAlpha = 0.0f;
            return false;
        case kClicked:
            // OnMouseDown set the shown time back to 0, so this second counts from the click,
            // whatever mDuration is.
            mShownTime += dt;
            if (mShownTime >= 1.0f) mState = kSlidingOut;
            return true;
    }
    return true;
}

void TMessageTask::Draw() {
    TBegin2d block;
    mBoard->mDrawSpec.mMatrix[2] = TVec3(mBoardPosition.x, mBoardPosition.y, 1.0f);
    mBoard->mDrawSpec.mAlpha = mAlpha;
    mBoard->Draw(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1);
    if (mTextGraphic) mTextGraphic->Draw(TextRect(mBoardPosition), 1.0f, 0, mAlpha);
}

bool TMessageTask::OnMouseDown(TPoint const&) {
    // Clicks during a slide are ignored, and a second click does not restart the second already
    // running.
    if (mState == kShowing) {
        mState = kClicked;
        mShownTime = 0.0f;
    }
    return false;
}
