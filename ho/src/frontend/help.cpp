/*
 * Keeps the pages as children of one background sprite and each text as a child of its page, so
 * turning a page is a matter of visibility alone. A press changes mPage or asks for the close; the
 * next tick turns that into visible pages, enabled buttons and a new cover alpha. The cover starts
 * at alpha 1 and fades to 0 to reveal the screen; CloseMe runs the fade the other way, and
 * "CloseWindow()" goes out when it arrives.
 */
#include "frontend/help.h"

#include "base/gametime.h"
#include "base/resourcemanager.h"
#include "base/texturerefreshtask.h"
#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/text/stringtable.h"
#include "core/text/textsprite.h"
#include "core/texture/texture.h"
#include "core/window/windowanim.h"
#include "core/window/windowmanager.h"
#include "frontend/dialogmotion.h"
#include "soundsystem/soundsystem.h"
#include "ui/puzzle_button.h"

VELMORA_WINDOW_FACTORY(THelp)

namespace {

// The page counts from 1 and must not pass kPageCount, because the constructor uses page - 1 as
// the index into mPages.
struct THelpTextRow {
    int page;
    char const* label;
    float x, y;
    int width, height;
    int lineHeight;
    int red, green, blue;  // of 255
};

// The pages' texts in window coordinates, page by page.
THelpTextRow const kHelpTextRows[] = {
    {1, "help_page_1_text_1", 445, 143, 130, 21, 21, 255, 255, 255},
    {1, "help_page_1_text_2", 232, 172, 600, 19, 18, 255, 255, 255},
    {1, "help_page_1_text_3", 186, 253, 73, 18, 18, 93, 104, 255},
    {1, "help_page_1_text_4", 152, 273, 142, 37, 18, 255, 255, 255},
    {1, "help_page_1_text_5", 757, 254, 85, 19, 18, 81, 221, 54},
    {1, "help_page_1_text_6", 729, 273, 145, 38, 18, 255, 255, 255},
    {1, "help_page_1_text_7", 476, 439, 69, 19, 18, 233, 36, 36},
    {1, "help_page_1_text_8", 248, 460, 527, 98, 18, 255, 255, 255},
    {1, "help_page_1_text_9", 284, 597, 579, 37, 18, 255, 255, 255},
    {2, "help_page_2_text_1", 226, 146, 52, 22, 21, 255, 255, 255},
    {2, "help_page_2_text_2", 386, 184, 428, 38, 18, 255, 255, 255},
    {2, "help_page_2_text_3", 655, 301, 114, 22, 21, 255, 255, 255},
    {2, "help_page_2_text_4", 117, 340, 405, 58, 18, 255, 255, 255},
    {2, "help_page_2_text_5", 241, 482, 108, 22, 21, 255, 255, 255},
    {2, "help_page_2_text_6", 394, 523, 418, 37, 18, 255, 255, 255},
    {3, "help_page_3_text_1", 416, 151, 188, 21, 21, 255, 255, 255},
    {3, "help_page_3_text_2", 201, 290, 182, 22, 18, 255, 255, 255},
    {3, "help_page_3_text_3", 624, 271, 209, 39, 18, 255, 255, 255},
    {3, "help_page_3_text_4", 289, 373, 448, 38, 18, 255, 255, 255},
    {3, "help_page_3_text_5", 394, 443, 234, 27, 21, 255, 255, 255},
    {3, "help_page_3_text_6", 350, 502, 392, 19, 18, 255, 255, 255},
    {3, "help_page_3_text_7", 350, 553, 500, 38, 18, 255, 255, 255},
    {3, "help_page_3_text_8", 350, 621, 134, 20, 18, 255, 255, 255},
};

char const* const kHelpFont = "fonts/georgia.mvec";

boost::shared_ptr<TTexture> HelpTexture(char const* name) {
    TResourceManager* resources = TResourceManager::GetInstance();
    boost::shared_ptr<TTexture> texture =
        resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
    if (!texture) WriteDbg("Help: the picture \"%s\" is missing; it stays empty", name);
    return texture;
}

// Places a sprite by its top-left corner, with a zero centre and the flag that makes it count. The
// flags are assigned, not added, so any others wanted have to be set afterwards.
void HelpPlaceCorner(TSprite& sprite, float x, float y) {
    sprite.mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    sprite.mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    sprite.mDrawSpec.mMatrix[2].x = x;
    sprite.mDrawSpec.mMatrix[2].y = y;
}

}  // namespace

void THelp::sHelpText::Create(str text, TVec2 position, TRect box, int lineHeight, TColor colour,
                              unsigned int flags, bool opaque) {
    mString = text;
    // The text becomes a child of a page sprite lying at (71, 128), so its window coordinates are
    // made relative to that: the first row's (445, 143) becomes (374, 15).
    mPosition = TVec2(position.x - kPageX, position.y - kPageY);
    mBox = box;
    mLineHeight = lineHeight;
    mColour = colour;
    mFlags = flags;

    mHolder = TSprite::Create(0);
    HelpPlaceCorner(*mHolder, mPosition.x, mPosition.y);
    if (opaque) mHolder->mDrawSpec.mBlendMode = 1;

    unsigned const width = static_cast<unsigned>(box.right - box.left);
    unsigned const height = static_cast<unsigned>(box.bottom - box.top);
    mText = TTextSprite::Create(width, height, 0, kHelpFont, static_cast<unsigned>(lineHeight), colour, 0);
    mText->SetText(text);
    boost::shared_ptr<TTextSprite> shadow = TTextSprite::Create(
        width, height, 0, kHelpFont, static_cast<unsigned>(lineHeight), TColor(0, 0, 0, 1), -1);
    // Relative to the text, its parent, so the shadow falls two units right and down wherever the
    // text lies.
    HelpPlaceCorner(*shadow, 2.0f, 2.0f);
    if (flags != 0) shadow->SetFlags(flags);
    shadow->SetText(text);
    mText->AddChild(shadow);
    HelpPlaceCorner(*mText, mPosition.x, mPosition.y);
}

THelp::THelp() : mGlobals("the help screen") {
    mPage = 1;
    mClose = std::make_unique<TPuzzle_Button>(TPoint(925, 74), "bh_close_0", "bh_close_1",
                                              TPuzzle_Button::kNoText);
    mNext =
        std::make_unique<TPuzzle_Button>(TPoint(915, 662), "bh_next_0", "bh_next_1", TPuzzle_Button::kNoText);
    mBack =
        std::make_unique<TPuzzle_Button>(TPoint(33, 662), "bh_back_0", "bh_back_1", TPuzzle_Button::kNoText);

    mBackground = TSprite::Create(0, HelpTexture("help"));
    HelpPlaceCorner(*mBackground, 0.0f, 0.0f);
    char const* const pageNames[kPageCount] = {"p01", "p02", "p03"};
    for (int i = 0; i < kPageCount; ++i) {
        mPages[i] = TSprite::Create(0, HelpTexture(pageNames[i]));
        HelpPlaceCorner(*mPages[i], kPageX, kPageY);
        mPages[i]->SetVisible(i == 0);
        mBackground->AddChild(mPages[i]);
    }

    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    for (THelpTextRow const& row : kHelpTextRows) {
        // Without a platform or a string table the rows still get their sprites, all showing the
        // placeholder.
        str const text = strings ? strings->GetString(row.label) : str("#####");
        sHelpText record;
        record.Create(text, TVec2(row.x, row.y), TRect(0, 0, row.width, row.height), row.lineHeight,
                      TColor(row.red / 255.0f, row.green / 255.0f, row.blue / 255.0f, 1.0f), 0, false);
        mTexts.push_back(record);
        mPages[row.page - 1]->AddChild(record.mText);
    }

    mTargetAlpha = 0.0f;
    mFading = true;
    mCloseWhenFaded = false;
    mLastTime = 0;
    mCover = TSprite::Create(0, HelpTexture("blackbg"));
    HelpPlaceCorner(*mCover, 0.0f, 0.0f);
    SetAlpha(1.0f);

    mGlobals.Bind("ChangeHelpAlpha", this, &THelp::ChangeAlpha);
    mGlobals.Bind("CloseMe", this, &THelp::CloseMe);

    mRefreshTask = std::make_unique<TTextureRefreshTask>(this);
    // The platform gets a plain pointer while mRefreshTask keeps the ownership. The destructor
    // therefore withdraws it before resetting the task; the other order would leave the platform
    // with a dangling pointer.
    if (platform) platform->AdoptTextureRefreshListener(mRefreshTask.get());
}

THelp::~THelp() {
    // Done first, so that no script can reach the object through a global while the rest is taken
    // apart.
    mGlobals.Release();
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->OrphanTextureRefreshListener(mRefreshTask.get());
    mRefreshTask.reset();
}

void THelp::Init(TWindowStyle&) {
    StartWindowAnimation(kGameTickMs, true, true, false);
    // The constructor left mLastTime at 0; without this line the first tick would take all the
    // time on the clock as one step and could end the fade-in at once.
    mLastTime = dialogmotion::AnimationTime(this);
}

// Retargets the cover only: a close asked for earlier stays pending and goes out once the new
// target is reached.
void THelp::ChangeAlpha(float alpha) {
    mTargetAlpha = alpha;
    mFading = true;
}

void THelp::CloseMe() {
    mTargetAlpha = 1.0f;
    mFading = true;
    mCloseWhenFaded = true;
}

void THelp::SetAlpha(float alpha) {
    mCoverAlpha = alpha;
    mCover->mDrawSpec.mAlpha = alpha;
}

void THelp::PlayButtonSound() {
    if (TSoundSystem* sounds = TSoundSystem::GetInstance()) sounds->PlaySoundA("coolbutton", false);
}

bool THelp::OnTaskAnimate() {
    float const dt = dialogmotion::TickSeconds(this, mLastTime);
    TWindowManager::InvalidateCurrentScreen();

    for (int i = 0; i < kPageCount; ++i) mPages[i]->SetVisible(i + 1 == mPage);
    mBack->mEnabled = mPage != 1;
    mNext->mEnabled = mPage != kPageCount;

    if (mFading) {
        // A tick of 16 ms moves the cover by 0.016 x 2.5 = 0.04, so a full fade takes about 0.4 s.
        // MoveTowards returns the target itself on arrival, which is why the exact comparison in
        // CoverFadeEnds works.
        float const alpha = dialogmotion::MoveTowards(mCoverAlpha, mTargetAlpha, dt * kFadeSpeed);
        if (dialogmotion::CoverFadeEnds(alpha, mTargetAlpha, mFading, mCloseWhenFaded))
            TDialogGlobals::Run("CloseWindow()");
        SetAlpha(alpha);
    }
    return true;
}

bool THelp::OnMouseDown(TPoint const& point) {
    if (mNext->OnMouseDown(point)) {
        PlayButtonSound();
        // The page is checked here because mEnabled changes only with the tick: two presses
        // between ticks on page 2 still stop at page 3.
        if (mPage < kPageCount) ++mPage;
    }
    if (mBack->OnMouseDown(point)) {
        PlayButtonSound();
        if (mPage > 1) --mPage;
    }
    if (mClose->OnMouseDown(point)) {
        PlayButtonSound();
        CloseMe();
    }
    return false;
}

bool THelp::OnMouseUp(TPoint const& point) {
    mNext->OnMouseUp(point);
    mBack->OnMouseUp(point);
    mClose->OnMouseUp(point);
    return false;
}

bool THelp::OnMouseMove(TPoint const& point) {
    mNext->OnMouseMove(point);
    mBack->OnMouseMove(point);
    mClose->OnMouseMove(point);
    return false;
}

void THelp::Draw() {
    TBegin2d scope;
    mBackground->Draw(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f), -1);
    mClose->Draw();
    mNext->Draw();
    mBack->Draw();
}

void THelp::PostDraw() {
    TBegin2d scope;
    // Drawn from PostDraw, so the cover lies over the buttons as well as the pages and a fade
    // darkens the whole screen.
    mCover->Draw(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f), -1);
}
