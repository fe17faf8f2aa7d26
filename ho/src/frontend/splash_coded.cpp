/*
 * Plays the coded logo as a chain of phases over one tree of sprites. Init lays out the tree and
 * rewinds the chain; Process moves the current phase on, and NextPhase prepares the one after it.
 * The timed phases share mProgress, which runs from 0 to 1 over mDuration, and write it into
 * sprite positions and alphas, while the star phase lasts as long as mStars reports. Draw shows
 * what the last Process call left, so Init has to come first.
 */
#include "frontend/splash_coded.h"

#include "base/vecangle.h"
#include "core/base/debug.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"

namespace {

struct TSplashCodedPicture {
    char const* name;
    float x;
    float y;
};

// The scene's pictures below the stars, in drawing order (top-left corners in the scene).
TSplashCodedPicture const kSplashCodedBackdrop[] = {
    {"back1", 0, 1024},     {"back2", 0, 0},        {"line", 0, 983},       {"grass", -1, 1850},
    {"grass_0", -12, 1891}, {"leaves1", 661, 1324}, {"leaves2", 616, 1595}, {"leaves3", 652, 1437},
    {"leaves4", 441, 1321}, {"sponsor", 15, 1377},
};

}  // namespace

TSplash_coded::TSplash_coded() = default;
TSplash_coded::~TSplash_coded() = default;

// A missing texture still yields a sprite, so the phases can set its alpha as usual. With the
// centre at (0, 0), x and y place the top-left corner.
boost::shared_ptr<TSprite> TSplash_coded::AddPicture(char const* name, float x, float y, float alpha) {
    str const file = mPath + name;
    boost::shared_ptr<TTexture> texture = TTexture::Get(file);
    if (!texture) WriteDbg("Logo: the picture %s is missing; it stays empty", file.c_str());
    boost::shared_ptr<TSprite> sprite = TSprite::Create(0, texture);
    sprite->mDrawSpec.mFlags = TDrawSpec::kUseCenter;
    sprite->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    sprite->mDrawSpec.mMatrix[2].x = x;
    sprite->mDrawSpec.mMatrix[2].y = y;
    sprite->mDrawSpec.mAlpha = alpha;
    mScene->AddChild(sprite);
    return sprite;
}

void TSplash_coded::Init() {
    for (float& duration : mDurations) duration = 0.0f;
    mDurations[kPan] = 5.0f;
    mDurations[kFlash] = 0.5f;
    mDurations[kLogo] = 1.5f;
    mDurations[kTitle] = 1.5f;
    mSceneHeight = 2048.0f;
    mPhase = kStart;
    mRunning = true;
    mDuration = 0.0f;
    mProgress = 0.0f;

    mScene = TSprite::Create(0);
    mScene->mDrawSpec.mMatrix[2].y = mSceneHeight - 1024.0f;
    for (TSplashCodedPicture const& picture : kSplashCodedBackdrop)
        AddPicture(picture.name, picture.x, picture.y, 1.0f);
    // Added between the backdrop and the logo, the stars draw above the one and below the other;
    // the light follows the logo and so lies over it.
    mStars.Init(mScene);
    mLogo = AddPicture("logo", 422, 224, 0.0f);
    mLight = AddPicture("light", 402, 177, 0.0f);
    mTitle = AddPicture("title", 356, 428, 0.0f);
}

// Adds dt as a share of the phase's length: in the 0.5 second flash a dt of 0.05 adds 0.1. The cap
// at 1 lets a fade written as 1 - mProgress end at exactly 0.
bool TSplash_coded::AdvanceProgress(float dt) {
    // A phase without time ends at once.
    mProgress = mDuration > 0.0f ? mProgress + dt / mDuration : 1.0f;
    if (mProgress >= 1.0f) mProgress = 1.0f;
    return mProgress >= 1.0f;
}

bool TSplash_coded::Process(float dt) {
    bool finished = false;
    switch (mPhase) {
        case kStart:
            finished = true;
            break;
        case kPan: {
            finished = AdvanceProgress(dt);
            // With the 2048 high scene, y is -1280 at f = 0, which shows the bottom 768 rows, and
            // 0 at f = 1, which shows the top.
            float const f = Interp(&mProgress, -5);
            if (mScene)
                mScene->mDrawSpec.mMatrix[2].y = (768.0f - mSceneHeight) + (mSceneHeight - 768.0f) * f;
            break;
        }
        case kStars:
            finished = !mStars.Process(dt);
            break;
        case kFlash:
            finished = AdvanceProgress(dt);
            if (mLight) mLight->mDrawSpec.mAlpha = mProgress;
            mStars.SetAlhpa(1.0f - mProgress);
            break;
        case kLogo:
            finished = AdvanceProgress(dt);
            if (mLight) mLight->mDrawSpec.mAlpha = 1.0f - mProgress;
            break;
        case kTitle:
            finished = AdvanceProgress(dt);
            if (mTitle) mTitle->mDrawSpec.mAlpha = mProgress;
            break;
        default:
            break;
    }
    // Time left over in dt is not carried into the next phase. When the title ends, this clears
    // mRunning, so the same call already returns false.
    if (finished) NextPhase();
    return mRunning;
}

void TSplash_coded::NextPhase() {
    if (mPhase >= kEnd) return;
    ++mPhase;
    switch (mPhase) {
        case kPan:
        case kFlash:
        case kTitle:
            mDuration = mDurations[mPhase];
            mProgress = 0.0f;
            break;
        case kLogo:
            mDuration = mDurations[mPhase];
            mProgress = 0.0f;
            // The logo goes to full alpha in one step, under the light that kFlash has just
            // brought to 1.
            if (mLogo) mLogo->mDrawSpec.mAlpha = 1.0f;
            break;
        case kStars:
            // mDuration keeps its old value here, as only mStars decides when this phase ends.
            mProgress = 0.0f;
            break;
        case kEnd:
            mRunning = false;
            break;
        default:
            break;
    }
}

void TSplash_coded::Draw() {
    if (mScene) mScene->Draw(TDrawSpec(), -1);
}
