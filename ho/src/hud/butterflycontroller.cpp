/*
 * Fills a shared holder sprite with butterflies and moves them from the task's Animate calls.
 * Spawn gives each one its sprite, scale and start point, and Animate turns the clock's
 * milliseconds into seconds and updates them all. The butterflies call back into GetPOI through a
 * raw pointer, so they must not outlive the controller, which owns them in its list.
 */
#include "hud/butterflycontroller.h"

#include "base/resourcemanager.h"
#include "core/anim/animatedsprite.h"
#include "core/anim/animatedtexture.h"
#include "core/sprite/sprite.h"
#include "hud/butterfly.h"

char const* const TButterflyController::kYellowAnimation = "bg1.yellowbutterfly.ani";
char const* const TButterflyController::kBlueAnimation = "bg1.bluebutterfly.ani";

TButterflyController::TButterflyController(boost::shared_ptr<TSprite> holder) : mHolder(std::move(holder)) {}

TButterflyController::~TButterflyController() {
    for (auto& butterfly : mButterflies) {
        // The holder is shared and may outlive the controller, so sprites left in it could stay on
        // show without anything moving them.
        if (mHolder && butterfly->GetSprite()) mHolder->RemoveChild(butterfly->GetSprite());
    }
    mButterflies.clear();
    NotifyPapa();
}

void TButterflyController::AddROI(TRect area, bool hor, bool ver, bool fly) {
    // The four vectors are parallel: index k describes one region in all of them, so they must
    // grow together.
    mRegions.push_back(area);
    mRegionsHor.push_back(hor);
    mRegionsVer.push_back(ver);
    mRegionsFly.push_back(fly);
}

bool TButterflyController::GetPOI(TVec2& point, bool& hor, bool& ver, bool& fly) {
    if (mRegions.empty()) return false;
    size_t const k = TButterfly::Rand() % mRegions.size();
    TRect const& area = mRegions[k];
    hor = mRegionsHor[k];
    ver = mRegionsVer[k];
    fly = mRegionsFly[k];
    point = TVec2(static_cast<float>(TButterfly::GetRandomRange(area.left, area.right)),
                  static_cast<float>(TButterfly::GetRandomRange(area.top, area.bottom)));
    return true;
}

void TButterflyController::Spawn(int count) {
    TResourceManager* resources = TResourceManager::GetInstance();
    for (int i = 0; i < count; ++i) {
        boost::shared_ptr<TAnimatedSprite> sprite = TAnimatedSprite::Create(mLayer);
        boost::shared_ptr<TAnimatedTexture> animation =
            resources->GetAnimatedTexture(TButterfly::Rand() % 2 ? kYellowAnimation : kBlueAnimation);
        if (animation) sprite->SetTexture(animation);
        // Animate hands out the clock on its first run only, so butterflies spawned after that
        // depend on this call.
        sprite->SetClock(GetClock());
        auto butterfly = std::make_unique<TButterfly>(this);
        // This comes before SetSprite, which scales the matrix by it. With a range of 0.5 to 1.0 a
        // draw of 50 gives 0.75, and the highest draw, 99, gives 0.995.
        butterfly->mScale =
            mSmallest + static_cast<float>(TButterfly::Rand() % 100) / 100.0f * (mLargest - mSmallest);
        butterfly->SetSprite(sprite);
        if (mHolder) mHolder->AddChild(sprite);
        TVec2 const start(static_cast<float>(TButterfly::GetRandomRange(mBoundary.left, mBoundary.right)),
                          static_cast<float>(TButterfly::GetRandomRange(mBoundary.top, mBoundary.bottom)));
        butterfly->mPosition = start;
        // With its goal at its own position, the butterfly completes its first hop at once and
        // moves on to a new goal.
        butterfly->mDestination = start;
        butterfly->mBoundary = mBoundary;
        butterfly->ApplyChanges();
        mButterflies.push_back(std::move(butterfly));
    }
}

bool TButterflyController::Animate() {
    mNow = GetTaskTime();
    // mPrevious holds no reading yet, so the first run only records the time; a step taken from it
    // would span the clock's whole value.
    if (!mStarted) {
        mStarted = true;
        mPrevious = mNow;
        for (auto& butterfly : mButterflies) butterfly->SetClock(GetClock());
        return true;
    }
    float const dt = static_cast<float>(mNow - mPrevious) / 1000.0f;
    mPrevious = mNow;
    for (auto& butterfly : mButterflies) butterfly->Update(dt);
    return mAlive;
}
