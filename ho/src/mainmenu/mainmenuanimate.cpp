// The main menu's frame (run by its 13 ms window animation) and its moth.
#include <cmath>

#include "base/vecangle.h"
#include "core/anim/animatedsprite.h"
#include "core/base/debug.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "mainmenu/mainmenu.h"
#include "soundsystem/soundsystem.h"

namespace {

float const kMainMenuPi = 3.14159265358979f;
double const kMainMenuPiD = 3.14159265358979323846;

// Does nothing, without a message, when there is no window manager or it has no script state, so
// the caller gets no sign of whether the text ran.
void MainMenuRunLuaText(str const& text) {
    TWindowManager* windows = TWindowManager::GetInstance();
    if (TWindowScript* script = windows ? windows->GetScript() : nullptr) script->DoLuaString(text);
}

}  // namespace

// Runs one frame: time step first, then the one-time user script, the transition or opening move
// if active, and last the idle animations. Scripts run from inside this frame, and the steps after
// them go on using the menu's members and sprites, so those must outlive the script call.
bool TMainMenu::OnTaskAnimate() {
    uint32_t const now = AnimationTime();
    float const dt = static_cast<float>(now - mLastFrameTime) / 1000.0f;  // unsigned: wraps right
    mLastFrameTime = now;
    TWindowManager::InvalidateCurrentScreen();

    if (!mCheckUserDone) {
        // Set before the call, so a script that fails is not tried again on the next frame.
        mCheckUserDone = true;
        RunMenuScript("scripts/check_user.lua");
    }
    if (mNewGame) AnimateNewGame(dt);
    if (mIntroRunning) AnimateIntro(dt);
    AnimateLights(dt);
    AnimateEntries(dt);
    if (mFading) AnimateOverlay(dt);
    // The factor stretches or slows the moth's clock alone; at 1 it flies in real time.
    Moth_process(dt * mMothTimeFactor);
    mFog.Process(dt);
    return true;
}

// Plays the transition in overlapping phases, keeping its progress in the sprites' own alphas. The
// curtain rises by 0.9 a second; from 0.5 on the red rises by 0.7 a second, then falls while the
// spot rises, both by 0.8. Starting from zero alphas this takes about 0.56 + 1.43 + 1.25 = 3.2 s,
// and the play sound may hold the end back longer.
void TMainMenu::AnimateNewGame(float dt) {
    float c = mCurtain->mDrawSpec.mAlpha;
    float r = mRed->mDrawSpec.mAlpha;
    float p = mRedSpot->mDrawSpec.mAlpha;
    bool curtainDone = c == 1.0f;
    bool spotDone = false;
    if (c >= 0.5f) {
        if (!mRedDone) {
            if (r < 1.0f) r += 0.7f * dt;
            if (r > 1.0f) {
                // A latch, needed because the red fades out again afterwards; without it the
                // falling alpha would be taken for an unfinished rise.
                mRedDone = true;
                r = 1.0f;
            }
        }
        // Not an else: in the frame where the red peaks, it already begins to fall and the spot to
        // rise.
        if (mRedDone) {
            // spotDone is local and starts false each frame, so a spot that is already full has to
            // report itself again while the curtain or the sound is still awaited.
            if (p == 1.0f) {
                spotDone = true;
            } else {
                if (p < 1.0f) p += 0.8f * dt;
                if (p > 1.0f) {
                    spotDone = true;
                    p = 1.0f;
                }
            }
            if (r > 0.0f) r -= 0.8f * dt;
            if (r < 0.0f) r = 0.0f;
            mRedSpot->mDrawSpec.mAlpha = p;
        }
        mRed->mDrawSpec.mAlpha = r;
    }
    if (c < 1.0f) c += 0.9f * dt;
    if (c > 1.0f) {
        curtainDone = true;
        c = 1.0f;
    }
    mCurtain->mDrawSpec.mAlpha = c;
    // Once: the script is expected to leave the menu, and running it again would start the
    // game a second time.
    if (curtainDone && spotDone && mRedDone && mPlaySoundFinished && !mPlayScriptRun) {
        mPlayScriptRun = true;
        if (!RunMenuScript("scripts/mm_play_press.lua")) CancelNewGame();
    }
}

// Undoes the transition from within its own last step. The alphas return to the saved start values
// and the latches are cleared, so another press of play can run the whole sequence and its script
// again.
void TMainMenu::CancelNewGame() {
    WriteDbg("Main menu: the game did not start; the menu lifts its curtain and takes input again");
    mNewGame = false;
    mRedDone = false;
    mPlayScriptRun = false;
    mPlaySoundFinished = false;
    mCurtain->mDrawSpec.mAlpha = mCurtainStartAlpha;
    mRed->mDrawSpec.mAlpha = mRedStartAlpha;
    mRedSpot->mDrawSpec.mAlpha = mSpotStartAlpha;
    mInputEnabled = true;
    if (TSoundSystem* sounds = TSoundSystem::GetInstance()) sounds->PlayMusic(mMusicName);
}

// Advances each opening move and drops the finished ones. A move that ends in one frame is removed
// in the next, so input comes back one frame after the last layer has arrived. An empty list ends
// the opening at once.
void TMainMenu::AnimateIntro(float dt) {
    bool anyDone = false;
    for (sBG_task& task : mIntroTasks) {
        if (task.mDone) {
            anyDone = true;
            continue;
        }
        task.mElapsed += dt;
        TVec2 value;
        if (task.mElapsed >= task.mDuration) {
            task.mElapsed = task.mDuration;
            // The end value is taken as it is, so no rounding of the easing remains in the layer's
            // final place.
            value = task.mEnd;
            task.mDone = true;
        } else {
            float const t = task.mElapsed / task.mDuration;
            float const q = Interp(&t, 61);
            value = TVec2(task.mStart.x + (task.mEnd.x - task.mStart.x) * q,
                          task.mStart.y + (task.mEnd.y - task.mStart.y) * q);
        }
        // Scale and translation use different matrix elements and leave the others alone, so one
        // sprite can have a task of each type running together.
        TMat3& matrix = task.mSprite->mDrawSpec.mMatrix;
        if (task.mType == mScaleTaskName) {
            matrix[0].x = value.x;
            matrix[1].y = value.y;
        } else if (task.mType == mMoveTaskName) {
            matrix[2].x = value.x;
            matrix[2].y = value.y;
        }
    }
    if (anyDone) {
        std::vector<sBG_task> running;
        for (sBG_task& task : mIntroTasks)
            if (!task.mDone) running.push_back(task);
        mIntroTasks.swap(running);
    }
    if (mIntroTasks.empty()) {
        mIntroRunning = false;
        mInputEnabled = true;
    }
}

// Swings each city light between 0.5 and 1 at its own rate, so they drift out of step: at 0.6 a
// second one way takes about 0.83 s, at 0.3 about 1.67 s. The lantern moves only between 0.95 and
// 1, about 0.06 s one way, which reads as a flicker.
void TMainMenu::AnimateLights(float dt) {
    static float const kRates[3] = {0.6f, 0.5f, 0.3f};
    for (int i = 0; i < 3; ++i) {
        float a = mCityLights[i]->mDrawSpec.mAlpha;
        if (mLightsRising[i]) {
            if (a < 1.0f) a += kRates[i] * dt;
            if (a > 1.0f) {
                a = 1.0f;
                mLightsRising[i] = false;
            }
        } else {
            if (a > 0.5f) a -= kRates[i] * dt;
            if (a < 0.5f) {
                a = 0.5f;
                mLightsRising[i] = true;
            }
        }
        mCityLights[i]->mDrawSpec.mAlpha = a;
    }
    float a = mLanternLight->mDrawSpec.mAlpha;
    if (mLanternRising) {
        if (a < 1.0f) a += 0.9f * dt;
        if (a > 1.0f) {
            a = 1.0f;
            mLanternRising = false;
        }
    } else {
        // Compared as doubles: 0.95f is slightly less than 0.95, so an alpha resting on the stored
        // lower bound counts as below it and turns upwards.
        if (static_cast<double>(a) > 0.95) a -= 0.9f * dt;
        if (static_cast<double>(a) < 0.95) {
            a = 0.95f;
            mLanternRising = true;
        }
    }
    mLanternLight->mDrawSpec.mAlpha = a;
}

// Drives each entry's glow by its state name. Gain climbs to full and becomes big glow, which
// pulses; loose falls to the floor and becomes small glow, which rests there. Gain and loose are
// never entered here, they have to be set from outside.
void TMainMenu::AnimateEntries(float dt) {
    // Swings between about 0.8 and 1, some 0.4 s each way. The bounds only turn the direction and
    // do not clamp, so the glow can pass them by one step.
    auto pulse = [dt](sButtonAlpha& entry) {
        if (entry.mRising) {
            entry.mGlowAlpha += 0.5f * dt;
            if (entry.mGlowAlpha > 1.0f) entry.mRising = false;
        } else {
            entry.mGlowAlpha -= 0.5f * dt;
            if (entry.mGlowAlpha < 0.8f) entry.mRising = true;
        }
    };
    for (EEntry const index : kEntryOrder) {
        sButtonAlpha& e = mButtonGlow[index];
        float& g = e.mGlowAlpha;
        if (index != kProfiles) {
            // The play entry stays partly lit at rest: from full it drops to 0.6 in about 0.13 s,
            // while the others need 0.33 s to go dark.
            float const floor = index == kPlay ? 0.6f : 0.0f;
            if (e.mState == mBigGlowName) {
                pulse(e);
            } else if (e.mState == mSmallGlowName) {
                if (g > floor) g -= 3.0f * dt;
                if (g <= floor) g = floor;
            } else if (e.mState == mLooseName) {
                if (g > floor) g -= 3.0f * dt;
                e.mBaseAlpha += dt;
                if (g <= floor) {
                    g = floor;
                    e.mState = mSmallGlowName;
                    e.mRising = false;
                }
            } else if (e.mState == mGainName) {
                g += dt;
                if (g > 1.0f) {
                    g = 1.0f;
                    e.mState = mBigGlowName;
                    // The glow is at its top here, so the pulse has to begin by falling.
                    e.mRising = false;
                }
            } else {
                continue;
            }
            mEntryNormal[index]->mDrawSpec.mAlpha = e.mBaseAlpha;
            mEntryGlow[index]->mDrawSpec.mAlpha = g;
            continue;
        }
        // For the profiles entry this field is a scale, not an alpha: the welcome holder grows to
        // 1 when lit and shrinks to 0.9 otherwise, 0.1 s either way.
        float& w = e.mBaseAlpha;
        auto shrink = [&w, dt]() {
            if (static_cast<double>(w) > 0.9) w -= dt;
            if (static_cast<double>(w) < 0.9) w = 0.9f;
        };
        if (e.mState == mBigGlowName) {
            if (w < 1.0f) w += dt;
            if (w > 1.0f) w = 1.0f;
            pulse(e);
        } else if (e.mState == mSmallGlowName) {
            if (g > 0.0f) g -= 3.0f * dt;
            if (g <= 0.0f) g = 0.0f;
            shrink();
        } else if (e.mState == mLooseName) {
            if (g > 0.0f) g -= dt;
            if (g <= 0.0f) {
                g = 0.0f;
                e.mState = mSmallGlowName;
                e.mRising = false;
            }
            shrink();
        } else if (e.mState == mGainName) {
            if (w < 1.0f) w += dt;
            if (w > 1.0f) w = 1.0f;
            g += dt;
            if (g > 1.0f) {
                g = 1.0f;
                e.mState = mBigGlowName;
                e.mRising = false;
            }
        } else {
            continue;
        }
        mProfilesGlow->mDrawSpec.mAlpha = g;
        mWelcomeHolder->mDrawSpec.mMatrix[0].x = w;
        mWelcomeHolder->mDrawSpec.mMatrix[1].y = w;
    }
}

// Moves the overlay towards its target by 2.5 a second, a full fade in 0.4 s. The exact comparison
// works because each step is clamped onto the target itself; arrival is noticed one frame later,
// and only then does the pending text run.
void TMainMenu::AnimateOverlay(float dt) {
    float a = mOverlayAlpha;
    if (a == mOverlayTarget) {
        mFading = false;
        if (mRunPending) {
            mRunPending = false;
            // Copied, with the flag cleared and the fade back to 0 set up before the call, so the
            // script can ask for another fade with new text without being overwritten by these
            // lines.
            str const text = mPendingText;
            mFading = true;
            mOverlayTarget = 0.0f;
            MainMenuRunLuaText(text);
        }
    } else if (mOverlayTarget > a) {
        a += 2.5f * dt;
        if (a > mOverlayTarget) a = mOverlayTarget;
    } else {
        a -= 2.5f * dt;
        if (a < mOverlayTarget) a = mOverlayTarget;
    }
    SetAlpha(a);
}

// ---- The moth.

void TMainMenu::Moth_init() {
    mTitleLayerPos = TVec2(0.0f, 0.0f);
    mTitlePos = TVec2(604.0f, 50.0f);
    mMothCentre = TVec2(788.0f, 159.0f);
    mMothRadius = 35.0f;
    mMothPos = mMothCentre;
    mMothHeading = 0.0f;
    mMothTimeFactor = 1.0f;
    mMothSmallest = 0.4f;
    // Holds only until Moth_attack_init below, which derives the duration from the flight's
    // radius.
    mMothAttackDuration = 8.0f;
    mMothBackDuration = 0.4f;
    // Must come last: it reads the position, heading, centre and radius set above.
    Moth_attack_init();
}

// Alternates attack and back flights. The frame that finds a flight complete only sets up the next
// one; the moth moves again a frame later.
void TMainMenu::Moth_process(float dt) {
    if (mMothAttacking) {
        if (!(mMothProgress < 1.0f)) {
            Moth_back_init();
        } else {
            Moth_attack_process(dt);
        }
    } else if (!(mMothProgress < 1.0f)) {
        Moth_attack_init();
    } else {
        Moth_back_process(dt);
    }
}

void TMainMenu::Moth_attack_init() {
    mMothProgress = 0.0f;
    mMothStart = mMothPos;
    float const u1 = static_cast<float>(mRandom.Rand32() / 4294967296.0);
    // Between 0.3 and 1 of the radius, so 10.5 to 35 pixels from the centre; at 50 pixels a second
    // the flight lasts 0.21 to 0.7 s.
    mMothTargetRadius = (0.7f * u1 + 0.3f) * mMothRadius;
    float const u2 = static_cast<float>(mRandom.Rand32() / 4294967296.0);
    // Up to a quarter turn to either side of the previous heading, which is why the heading is
    // replaced only after the target is known.
    float const angle = (u2 - 0.5f) * kMainMenuPi + mMothHeading;
    mMothAttackDuration = mMothTargetRadius / 50.0f;
    Moth_RAToXY(mMothTargetRadius, angle, &mMothTarget.x, &mMothTarget.y);
    mMothHeading =
        Moth_GetAlpha(mMothStart.x, mMothStart.y, mMothTarget.x, mMothTarget.y) + kMainMenuPi / 2.0f;
    // Made once: a flight starts every second or so.
    static str const attack("DoAttack");
    if (mMoth->GetAnimatedTexture()) mMoth->Play(attack);
    mMothAttacking = true;
}

void TMainMenu::Moth_back_init() {
    mMothProgress = 0.0f;
    mMothStart = mMothPos;
    (void)mRandom.Rand32();  // drawn and not used: the sequence of later attacks depends on it
    // With a radius of 35 the moth settles 1.75 pixels nearer the centre than the attack's radius,
    // on the line of its heading. The heading stays, so it does not turn on the way.
    Moth_RAToXY(mMothTargetRadius - 0.05f * mMothRadius, mMothHeading, &mMothTarget.x, &mMothTarget.y);
    static str const back("DoBack");
    if (mMoth->GetAnimatedTexture()) mMoth->Play(back);
    mMothAttacking = false;
}

void TMainMenu::Moth_attack_process(float dt) {
    mMothProgress += dt / mMothAttackDuration;
    // The clamp keeps the easing within its range, and reaching 1 is what makes Moth_process
    // switch flights.
    if (mMothProgress > 1.0f) mMothProgress = 1.0f;
    mMothEased = Moth_Interp(mMothProgress, 52);
    mMothScale = 1.0f - (1.0f - mMothSmallest) * mMothEased;
    Moth_common_process();
}

void TMainMenu::Moth_back_process(float dt) {
    mMothProgress += dt / mMothBackDuration;
    if (mMothProgress > 1.0f) mMothProgress = 1.0f;
    mMothEased = Interp(&mMothProgress, 1);
    // The attack's shrinking reversed: an eased value of 0 gives scale 0.4, and 1 gives full size.
    mMothScale = 1.0f - (1.0f - mMothSmallest) * (1.0f - mMothEased);
    Moth_common_process();
}

void TMainMenu::Moth_common_process() {
    float const k = mMothEased;
    mMothPos = TVec2(mMothStart.x + (mMothTarget.x - mMothStart.x) * k,
                     mMothStart.y + (mMothTarget.y - mMothStart.y) * k);
    // Brightness follows the scale plus one sine wave per flight: at the start of an attack it is
    // 0.1 + 0.2 = 0.3.
    float const highlight =
        static_cast<float>((0.1f * mMothScale + 0.2f) + 0.1 * std::sin(2.0 * kMainMenuPiD * k));

    TDrawSpec moth;
    moth.mCenter = TVec2(0.0f, 0.0f);
    moth.mAlpha = 1.0f;
    moth.mFlags = 0;
    moth.mBlendMode = -1;
    moth.mMatrix.Rotate(mMothHeading);
    moth.mMatrix[2] = TVec3(mMothPos.x, mMothPos.y, 1.0f);
    moth.mMatrix.Scale(mMothScale);
    // The whole draw spec is replaced each frame, so an alpha or matrix set on the moth elsewhere
    // does not last; the same goes for its glow.
    mMoth->mDrawSpec = moth;

    TDrawSpec glow;
    glow.mMatrix.Rotate(mMothHeading);
    glow.mMatrix[2] = TVec3(mMothPos.x, mMothPos.y, 1.0f);
    glow.mAlpha = highlight;
    mMothGlow->mDrawSpec = glow;
    mTitleHighlight->mDrawSpec.mAlpha = highlight;
}

// Polar to screen around the moth's centre, with angle 0 pointing to smaller y: radius 10 gives
// (788, 149) at angle 0 and (798, 159) at a quarter turn.
void TMainMenu::Moth_RAToXY(float r, float a, float* x, float* y) const {
    *x = mMothCentre.x + r * std::cos(a - kMainMenuPi / 2.0f);
    *y = mMothCentre.y + r * std::sin(a - kMainMenuPi / 2.0f);
}

float TMainMenu::Moth_GetAlpha(float x1, float y1, float x2, float y2) {
    return GetVecAngle(TVec2(x2 - x1, y2 - y1));
}

// Eases progress from 0 to 1 by mode; an unknown mode gives it back unchanged.
float TMainMenu::Moth_Interp(float x, int mode) {
    switch (mode) {
        case 2:
            return x * x;
        case 52:
            // A quick dash: the first fifth of the time covers 17.5 * 0.04 = 0.7 of the way. After
            // it a slow line carries three full sine waves, which make the moth flutter.
            if (x <= 0.2f) return 17.499998f * x * x;
            return static_cast<float>((0.375f * x + 0.625f) +
                                      0.075f * (std::sin(6.0 * kMainMenuPiD * (x - 0.2f) / 0.8f) + 1.0));
        case -2:
            return std::sqrt(x);
        default:
            return x;
    }
}
