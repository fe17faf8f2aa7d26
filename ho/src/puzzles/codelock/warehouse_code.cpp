/*
 * Runs a keypad lock that judges the entry on the animation tick, not on the key press. A press
 * pushes a digit into mEntered; the next Play shows the digits and, once four are in, CheckWin
 * compares them with mCode and sets mBlinkState. Blink_Manager then steps that state through a
 * light's fade in and out and wipes the entry, while mBlinking keeps the keys dead and the window
 * from closing.
 */
#include "puzzles/codelock/warehouse_code.h"

#include "base/resourcemanager.h"
#include "base/supercommanderscript.h"
#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/base/debug.h"
#include "core/math/vec3.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "core/window/windowanim.h"
#include "puzzles/frame/puzzle_gui.h"
#include "puzzles/frame/puzzleart.h"
#include "puzzles/frame/puzzleregistry.h"

namespace {

boost::shared_ptr<TTexture> CodeLockPicture(str const& name) {
    return TPuzzleArt::Picture("Code lock", name);
}

char const* const kCodeLockSolvedReport = "SetGlobalState('puzzle.warehouse_code.condition','solved')";

}  // namespace

// The window's corner is the field's place less the field's offset in the window: 288 - 34 = 254
// and 144 - 29 = 115.
TWarehouse_code::TWarehouse_code(str code)
    : TPuzzleWindow("warehouse_code", TPoint(288 - 34, 144 - 29), TPoint(714, 552), TVec2(34.0f, 29.0f)) {
    UseZoom(TVec2(11.0f, 120.0f));
    // The report half a second after the solve, while the green light still blinks.
    UsePlayStates(kCodeLockSolvedReport, 0.5f);
    // A short code reads as 0 where characters are missing, as a non-digit does.
    for (int i = 0; i < kDigits; ++i) mCode[i] = code.substr(static_cast<unsigned>(i), 1).to_int();
    GenerateLevel();

    mBackground = TPuzzleArt::Corner(1, CodeLockPicture("mayor_safe_back"), 0.0f, 0.0f);
    Root()->AddChild(mBackground);
    AddFrame(true, 30.0f, "code_war.help", 0);

    // Blink_Manager rests on exactly this word; any other text is read as a phase of a blink.
    mBlinkState = "Off";
}

void TWarehouse_code::CInit() {
    StartOnBackdrop();

    TResourceManager* resources = TResourceManager::GetInstance();
    TWindowAnim* anim = GetWindowAnim();
    for (int i = 0; i < kKeys; ++i) {
        str const name = str::getFormatted("button_anim_%i", i);
        boost::shared_ptr<TAnimatedSprite> key = TAnimatedSprite::Create(4);
        boost::shared_ptr<TAnimatedTexture> animation =
            resources ? resources->GetAnimatedTexture(name) : boost::shared_ptr<TAnimatedTexture>();
        if (animation)
            key->SetTexture(animation);
        else
            WriteDbg("Code lock: no animation \"%s\" in the loaded resource groups", name.c_str());
        // Placed where its animation puts the frame: the sample keys by their top-left corner.
        key->mDrawSpec.mMatrix[2] =
            TVec3(static_cast<float>(mKeyPlaces[i].x), static_cast<float>(mKeyPlaces[i].y), 1.0f);
        key->mDrawSpec.mCenter = TVec2(0, 0);
        key->mDrawSpec.mFlags = 0;
        if (anim) key->SetClock(anim->GetClock());
        if (animation) key->Play("DoAnim");
        Root()->AddChild(key);
        mKeys[i] = key;
    }
    for (int k = 0; k < kDigits; ++k) {
        mDisplay[k] =
            TPuzzleArt::Corner(3, boost::shared_ptr<TTexture>(), static_cast<float>(mDisplayPlaces[k].x),
                               static_cast<float>(mDisplayPlaces[k].y));
        Root()->AddChild(mDisplay[k]);
    }
    // These sprites are never added to the root: they hold the ten digit textures that Digitize
    // hands to the display.
    for (int i = 0; i < kKeys; ++i) {
        mDigitPictures[i] = TSprite::Create(0, CodeLockPicture(str::getFormatted("num%d", i)));
        mDigitPictures[i]->SetVisible(false);
    }
    // The extra entry at index kKeys has no picture and stands for an empty place.
    mDigitPictures[kKeys] = TSprite::Create(0);
    mDigitPictures[kKeys]->SetVisible(false);

    mRedLight = TPuzzleArt::Corner(4, CodeLockPicture("red_light"), 216.0f, 98.0f);
    mGreenLight = TPuzzleArt::Corner(4, CodeLockPicture("green_light"), 216.0f, 98.0f);
    // Both lights lie on the same spot, fully transparent until Blink_Manager raises the alpha of
    // one.
    for (auto const& light : {mRedLight, mGreenLight}) {
        light->mDrawSpec.mAlpha = 0.0f;
        Root()->AddChild(light);
    }
    Digitize();
}

void TWarehouse_code::GenerateLevel() {
    // The index is the digit that a press enters, so the order matters: 0 sits alone at the
    // bottom, 1 to 9 fill three rows from the top.
    static TPoint const keys[kKeys] = {{281, 301}, {198, 138}, {282, 137}, {367, 138}, {197, 191},
                                       {282, 191}, {367, 191}, {196, 245}, {282, 245}, {367, 246}};
    for (int i = 0; i < kKeys; ++i) mKeyPlaces[i] = keys[i];
    for (int k = 0; k < kDigits; ++k) mDisplayPlaces[k] = TPoint(340 + 20 * k, 90);
}

// Finds the rightmost empty place and moves what stands right of it one step left. With 4 and 7
// entered (-1, -1, 4, 7), a 2 finds place 1 free and gives (-1, 4, 7, 2).
void TWarehouse_code::AddDigit(int digit) {
    int free = kDigits - 1;
    while (free >= 0 && mEntered[free] != kEmpty) --free;
    if (free < 0) return;
    for (int k = free; k < kDigits - 1; ++k) mEntered[k] = mEntered[k + 1];
    mEntered[kDigits - 1] = digit;
}

void TWarehouse_code::Digitize() {
    for (int k = 0; k < kDigits; ++k) {
        if (!mDisplay[k]) continue;
        // Anything outside 0 to 9, kEmpty included, picks the blank picture.
        int const picture = mEntered[k] >= 0 && mEntered[k] < kKeys ? mEntered[k] : kKeys;
        mDisplay[k]->SetTexture(mDigitPictures[picture] ? mDigitPictures[picture]->mTexture
                                                        : boost::shared_ptr<TTexture>());
    }
}

bool TWarehouse_code::CheckWin() {
    // Set once a wrong code has been judged; without it Play would judge the same four digits
    // again on each tick and restart the blink. A right code leaves it unset and relies on
    // IsSolved in Play instead.
    if (mClearOnNextDigit) return false;
    for (int k = 0; k < kDigits; ++k)
        if (mEntered[k] == kEmpty) return false;
    for (int k = 0; k < kDigits; ++k) {
        if (mEntered[k] != mCode[k]) {
            SuperCommanderScript::Send("PlaySound('code_incorrect');", "");
            mBlinking = true;
            mBlinkState = "Incorrect_Begin_Blink";
            mClearOnNextDigit = true;
            return false;
        }
    }
    SuperCommanderScript::Send("PlaySound('code_correct');", "");
    mBlinking = true;
    mBlinkState = "Correct_Begin_Blink";
    return true;
}

// Takes at most one phase per tick. Alpha changes by the seconds passed, so each fade lasts about
// a second, and the step past the limit is clamped on the following tick: 0.99 + 0.013 gives
// 1.003, then 1.
void TWarehouse_code::Blink_Manager(float seconds) {
    if (mBlinkState == "Off") return;
    bool const right = mBlinkState.c_str()[0] == 'C';
    char const* const prefix = right ? "Correct_" : "Incorrect_";
    // Cuts the prefix off by its length, 8 for "Correct_" and 10 for "Incorrect_", so both lights
    // share the phases below.
    str const phase = mBlinkState.substr(right ? 8 : 10);
    boost::shared_ptr<TSprite> const& light = right ? mGreenLight : mRedLight;
    float* alpha = light ? &light->mDrawSpec.mAlpha : nullptr;
    float ignored = 0.0f;
    if (!alpha) alpha = &ignored;

    if (phase == "Begin_Blink") {
        // The display keeps the four digits typed while the light blinks: the player sees the
        // code the light judges.
        *alpha = 0.0f;
        mBlinkState = str(prefix) + "Up_Blink";
    } else if (phase == "Up_Blink") {
        if (*alpha <= 1.0f) {
            *alpha += seconds;
        } else {
            *alpha = 1.0f;
            mBlinkState = str(prefix) + "Up_Wait_Blink";
        }
    } else if (phase == "Up_Wait_Blink") {
        mBlinkState = str(prefix) + "Down_Blink";
    } else if (phase == "Down_Blink") {
        if (*alpha >= 0.0f) {
            *alpha -= seconds;
        } else {
            *alpha = 0.0f;
            mBlinkState = str(prefix) + "Down_Wait_Blink";
        }
    } else if (phase == "Down_Wait_Blink") {
        // The entry is wiped after a right code too. Digitize is called here because Play, which
        // also calls it, is skipped while the zoom runs.
        for (int& place : mEntered) place = kEmpty;
        Digitize();
        mClearOnNextDigit = false;
        mBlinking = false;
        mBlinkState = "Off";
    }
}

bool TWarehouse_code::OnTaskAnimate() {
    float const seconds = TickClock();
    if (!StepFrame(seconds)) return true;

    // The lights blink while the lock zooms in or waits to zoom out.
    Blink_Manager(seconds);
    if (!StepZoom(seconds)) Play(seconds);
    return true;
}

void TWarehouse_code::Play(float seconds) {
    // Comes before CheckWin so that the fourth digit is on the display when the light starts.
    Digitize();
    StepPlayStates(seconds);
    if (!IsSolved() && CheckWin()) PlayStates()->Win();
}

bool TWarehouse_code::OnMouseDown(TPoint const& point) {
    TPoint const p = ToField(point);
    // Once won (by the code or a skip) the lock reports and closes by itself: a close taken
    // before the report would leave the solve unreported.
    if (!IsWon() && !IsSolved() && PressFrame(p)) return true;
    // Digits typed during a blink would be wiped at its end, so the keys ignore presses until
    // then.
    if (IsSolved() || mBlinking) return true;
    for (int i = 0; i < kKeys; ++i) {
        if (!mKeys[i] || !mKeys[i]->HitTest(p, TDrawSpec(), 10, -1)) continue;
        if (mKeys[i]->GetAnimatedTexture()) mKeys[i]->Play("DoAnim");
        SuperCommanderScript::Send("PlaySound('code_enter');", "");
        // A fifth digit pressed before the tick has judged the first four still sounds, but
        // AddDigit drops it.
        AddDigit(i);
        break;
    }
    return true;
}

bool TWarehouse_code::OnMouseUp(TPoint const& point) {
    GetFrame()->OnMouseUp(ToField(point));
    return true;
}

bool TWarehouse_code::OnMouseMove(TPoint const& point) {
    GetFrame()->OnMouseMove(ToField(point));
    return false;
}

// The reader stores the code as the first text, and the maker below takes it from that same place.
void TWarehouse_code::Register(TPuzzleRegistry& registry) {
    registry.Add("warehouse_code",
                 [](TPuzzleStateReader const& states, TPuzzleInputs& in) {
                     in.texts = {states.Text("puzzle.warehouse_code.code_digit")};
                 },
                 {[](TPuzzleInputs const& in) -> TWindow* {
                     return new TWarehouse_code(in.texts.empty() ? str() : in.texts[0]);
                 }});
}
