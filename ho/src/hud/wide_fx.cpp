/*
 * Runs two state machines kept as strings, one for the sliding bands and one for the line of text.
 * Update moves the slide first, lets TextControl run once the bands are in, and ends with
 * PannelControl, which starts a requested slide-out when no line is showing. mSlideTime counts up
 * on the way in and down on the way out, so a slide can turn round halfway without a jump. SetText
 * stores the line and its script id, and OnMouseDown gives that id to mResume when the line may be
 * clicked.
 */
#include "hud/wide_fx.h"

#include "base/resourcemanager.h"
#include "commander/supercommander.h"
#include "core/math/rect.h"
#include "core/math/vec3.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "core/texture/texture.h"
#include "hud/gui.h"

namespace {

char const* const kWideFxBand = "gui_black_pannel";
char const* const kWideFxStrip = "gui_ui_black";
// Text alpha per second while a line fades in or out.
float const kWideFxFadeSpeed = 2.0f;

// A centre of (0, 0) makes a sprite's position its top left corner, which the on and off places in
// Init rely on.
boost::shared_ptr<TSprite> MakeWideFxSprite() {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(0);
    sprite->mDrawSpec.mFlags |= TDrawSpec::kUseCenter;
    sprite->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    return sprite;
}

void PlaceWideFxSprite(TSprite& sprite, TVec2 const& at) {
    sprite.mDrawSpec.mMatrix[2] = TVec3(at.x, at.y, 1.0f);
}

TVec2 WideFxSpritePosition(TSprite const& sprite) {
    return TVec2(sprite.mDrawSpec.mMatrix[2].x, sprite.mDrawSpec.mMatrix[2].y);
}

boost::shared_ptr<TTexture> WideFxTexture(char const* name) {
    TResourceManager* resources = TResourceManager::GetInstance();
    return resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
}

}  // namespace

TWide_FX::TWide_FX()
    : mResume([](unsigned id) {
          // The commander is looked up at each click and not kept, so a click without one does
          // nothing.
          if (SuperCommander* commander = SuperCommander::GetExisting()) commander->Resume(id);
      }),
      mBottomBand(MakeWideFxSprite()),
      mTopBand(MakeWideFxSprite()),
      mLeftStrip(MakeWideFxSprite()) {
    mText = TTextGraphic::Create(str(), 0, 0, 5, "fonts/times.mvec", 18, TColor(1.0f, 1.0f, 1.0f, 1.0f));
}

TWide_FX::~TWide_FX() {
    TTextGraphic::Destroy(mText);
}

str TWide_FX::GetShownText() const {
    return mText ? mText->mText : str();
}

void TWide_FX::SetActive(bool on) {
    if (on) {
        if (mPanelState == "OFF_wait") {
            Init();
            mStarted = true;
        } else if (mPanelState == "Going_OFF") {
            // Back in from wherever the slide-out has got to.
            ResetText();
            mPanelState = "Going_ON";
        }
        return;
    }
    // Only a request: PannelControl acts on it at the end of an Update. During the slide-in the
    // text is "NotSeen", so the bands turn back on the next Update from where they are.
    if (mPanelState == "Going_ON" || mPanelState == "ON_wait") mRequestedState = "Going_OFF";
}

void TWide_FX::SetText(str text, unsigned scriptId) {
    // The id now belongs to the new line, so mClickable is dropped until a line has reached full
    // alpha again.
    mScriptId = scriptId;
    mClickable = false;
    mTextWaiting = true;
    mPendingText = text;
}

bool TWide_FX::OnMouseDown() {
    if (!mTextWaiting || !mClickable) return false;
    // Both flags are cleared before the call, so one SetText resumes its script at most once.
    // Cleared afterwards, they would wipe out a line that the resumed script sets during the call.
    mTextWaiting = false;
    mClickable = false;
    if (mResume) mResume(mScriptId);
    return true;
}

// Works out the off and on places from the picture sizes on a screen 768 high. With a band 100
// high the top one goes from -100 to 0 and the bottom one from 768 to 668, giving distances of 100
// and -100.
void TWide_FX::Init() {
    mPanelState = "Init";
    boost::shared_ptr<TTexture> const band = WideFxTexture(kWideFxBand);
    boost::shared_ptr<TTexture> const strip = WideFxTexture(kWideFxStrip);
    mTopBand->SetTexture(band);
    mBottomBand->SetTexture(band);
    mLeftStrip->SetTexture(strip);
    float const h = band ? static_cast<float>(band->GetHeight()) : 0.0f;
    float const w = strip ? static_cast<float>(strip->GetWidth()) : 0.0f;
    mTopOff = TVec2(0.0f, -h);
    mTopOn = TVec2(0.0f, 0.0f);
    mBottomOff = TVec2(0.0f, 768.0f);
    mBottomOn = TVec2(0.0f, 768.0f - h);
    mLeftOff = TVec2(-w, 0.0f);
    mLeftOn = TVec2(0.0f, 0.0f);
    mTopDistance = mTopOn.y - mTopOff.y;
    mBottomDistance = mBottomOn.y - mBottomOff.y;
    mLeftDistance = mLeftOn.x - mLeftOff.x;
    PlaceWideFxSprite(*mTopBand, mTopOff);
    PlaceWideFxSprite(*mBottomBand, mBottomOff);
    PlaceWideFxSprite(*mLeftStrip, mLeftOff);
    mSlideTime = 0.0f;
    mPanelState = "Going_ON";

    mTextWidth = band ? band->GetWidth() : 0;
    mTextHeight = band ? band->GetHeight() : 0;
    mTextPosition = WideFxSpritePosition(*mBottomBand);
    if (mText) mText->SetTextRect(mTextWidth, mTextHeight);
    // This also drops a line set before the panel was switched on, so SetText has to come after
    // SetActive(true).
    ResetText();
}

// Gives up the textures and returns to "OFF_wait", from where the next SetActive(true) runs Init
// and fetches them again.
void TWide_FX::DeInit() {
    mPanelState = "DeInit";
    mTopBand->SetTexture(boost::shared_ptr<TTexture>());
    mBottomBand->SetTexture(boost::shared_ptr<TTexture>());
    mLeftStrip->SetTexture(boost::shared_ptr<TTexture>());
    mTopOn = mTopOff = mBottomOn = mBottomOff = mLeftOn = mLeftOff = TVec2(0.0f, 0.0f);
    PlaceWideFxSprite(*mTopBand, mTopOff);
    PlaceWideFxSprite(*mBottomBand, mBottomOff);
    PlaceWideFxSprite(*mLeftStrip, mLeftOff);
    mTextPosition = TVec2(0.0f, 0.0f);
    mPanelState = "OFF_wait";
    if (mText) {
        mText->SetTextRect(0, 0);
        mText->SetText(str());
    }
    mStarted = false;
}

void TWide_FX::ResetText() {
    if (mText) mText->SetText(str());
    mTextAlpha = 0.0f;
    mTextState = "NotSeen";
    mPendingText = str();
    mTextWaiting = false;
    mClickable = false;
}

void TWide_FX::TintHud(float k) {
    mHudTint = TColor(k, k, k, 1.0f);
    if (mGui) mGui->SetTint(mHudTint);
}

// The HUD's brightness falls from 1.0 through 0.8 at half way to 0.6 with the bands fully in.
// mBottomDistance is negative, so the same sum that lowers the top band raises the bottom one.
void TWide_FX::PlaceBands(float fraction) {
    TintHud(1.0f - 0.4f * fraction);
    PlaceWideFxSprite(*mTopBand, TVec2(mTopOff.x, mTopOff.y + fraction * mTopDistance));
    PlaceWideFxSprite(*mBottomBand, TVec2(mBottomOff.x, mBottomOff.y + fraction * mBottomDistance));
    PlaceWideFxSprite(*mLeftStrip, TVec2(mLeftOff.x + fraction * mLeftDistance, mLeftOff.y));
}

void TWide_FX::Update(float seconds) {
    if (mPanelState == "Going_ON") {
        mSlideTime += seconds;
        float const fraction = mSlideTime / mSlideDuration;
        if (fraction <= 1.0f) {
            PlaceBands(fraction);
        } else {
            mPanelState = "ON_wait";
            // The overshoot is cut off, so a later slide-out starts from exactly the full time.
            mSlideTime = mSlideDuration;
            PlaceBands(1.0f);
        }
    } else if (mPanelState == "Going_OFF") {
        mSlideTime -= seconds;
        float const fraction = mSlideTime / mSlideDuration;
        if (fraction >= 0.0f) {
            PlaceBands(fraction);
        } else {
            DeInit();
            mSlideTime = 0.0f;
            TintHud(1.0f);
        }
    }
    if (mPanelState != "OFF_wait" && mPanelState != "Init" && mPanelState != "ON_wait")
        mTextPosition = WideFxSpritePosition(*mBottomBand);
    if (mPanelState == "ON_wait") TextControl(seconds);
    PannelControl();
}

// A fade takes half a second each way. The fade is advanced before the pending line is looked at,
// so an old line that reaches 0 makes room for the new one in the same call. A line that arrives
// while another is still fading in turns that one round early.
void TWide_FX::TextControl(float seconds) {
    if (mTextState == "AlphaUP") {
        mTextAlpha += kWideFxFadeSpeed * seconds;
        if (mTextAlpha >= 1.0f) {
            mTextState = "Seen";
            mTextAlpha = 1.0f;
            mClickable = true;
        }
    } else if (mTextState == "AlphaDOWN") {
        mTextAlpha -= kWideFxFadeSpeed * seconds;
        if (mTextAlpha <= 0.0f) {
            mTextState = "NotSeen";
            mTextAlpha = 0.0f;
        }
    }
    // A new line waits for the old one to fade out. The same line set again is shown again,
    // so that the script that set it can be clicked on.
    if (mPendingText.empty()) return;
    if (mTextState == "NotSeen") {
        if (mText) mText->SetText(mPendingText);
        mTextState = "AlphaUP";
        mPendingText = str();
    } else {
        mTextState = "AlphaDOWN";
    }
}

// Asks again on each Update until the text is "NotSeen". A line still pending does not hold the
// panel open: TextControl takes it up at alpha 0, and this turns it to "AlphaDOWN" in the same
// Update.
void TWide_FX::PannelControl() {
    if (mRequestedState != "Going_OFF") return;
    if (mTextState == "NotSeen") {
        mPanelState = "Going_OFF";
        mRequestedState = str();
    } else {
        mTextState = "AlphaDOWN";
    }
}

void TWide_FX::Draw() {
    // In these states the bands have no place or picture to show yet, or have given them up in
    // DeInit.
    if (mPanelState == "OFF_wait" || mPanelState == "Init") return;
    mLeftStrip->Draw(TDrawSpec(), -1);
    mBottomBand->Draw(TDrawSpec(), -1);
    mTopBand->Draw(TDrawSpec(), -1);
    if (!mText) return;
    TRect const box(static_cast<int>(mTextPosition.x), static_cast<int>(mTextPosition.y),
                    static_cast<int>(mTextPosition.x + static_cast<float>(mTextWidth)),
                    static_cast<int>(mTextPosition.y + static_cast<float>(mTextHeight)));
    mText->Draw(box, 1.0f, 0, mTextAlpha);
}
