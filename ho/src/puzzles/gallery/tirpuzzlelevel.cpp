// The shooting gallery's level: 26 ducks, 22 planes and 12 clouds from a generator re-seeded
// with 1880, so every attempt gets the same targets at the same times. Each draw is its own
// statement: the order of the draws fixes the layout.
#include "core/base/random.h"
#include "core/sprite/sprite.h"
#include "puzzles/gallery/cloud.h"
#include "puzzles/gallery/duck.h"
#include "puzzles/gallery/plane.h"
#include "puzzles/gallery/tirpuzzle.h"

namespace {

constexpr int kGalleryDucks = 26;
constexpr int kGalleryPlanes = 22;
constexpr int kGalleryClouds = 12;

// Ducks and planes: the same seven draws each.
void InitGalleryRider(TPoleTarget& target, TRandom& random, TVec2 origin, int score) {
    float const delayDraw = random.RandFloat();
    float const startDraw = random.RandFloat();
    float const endDraw = random.RandFloat();
    float const durationDraw = random.RandFloat();
    double const directionDraw = random.RandDouble();
    double const kindDraw = random.RandDouble();
    double const motionDraw = random.RandDouble();
    int const direction = static_cast<int>(directionDraw * 2.0);
    int const kind = static_cast<int>(kindDraw * 3.0);
    int const motion = static_cast<int>(motionDraw * 2.0);
    float const startX = direction == 0 ? -100.0f : 800.0f;
    float const endX = direction == 0 ? 800.0f : -100.0f;
    TVec2 const from = origin + TVec2(startX, startDraw * 59.0f + 141.0f);
    TVec2 const to = origin + TVec2(endX, endDraw * 59.0f + 141.0f);
    target.Init(delayDraw * 57.0f + 3.0f, from, to, motion, kind, durationDraw * 2.25f + 3.75f);
    target.SetScore(score);
}

}  // namespace

void TTirPuzzle::GenerateLevel() {
    mTargetsLayer->RemoveChildren();
    ClearTargets();

    TRandom random;
    random.Seed(1880);
    for (int i = 0; i < kGalleryDucks; ++i) {
        auto* duck = new TDuck;
        InitGalleryRider(*duck, random, mFieldOrigin, 1);
        mTargetsLayer->AddChild(duck->GetSprite());
        mTargets.push_back(duck);
    }
    for (int i = 0; i < kGalleryPlanes; ++i) {
        auto* plane = new TPlane;
        InitGalleryRider(*plane, random, mFieldOrigin, -2);
        mTargetsLayer->AddChild(plane->GetSprite());
        mTargets.push_back(plane);
    }
    for (int i = 0; i < kGalleryClouds; ++i) {
        auto* cloud = new TCloud;
        float const delayDraw = random.RandFloat();
        float const startDraw = random.RandFloat();
        float const endDraw = random.RandFloat();
        float const durationDraw = random.RandFloat();
        double const directionDraw = random.RandDouble();
        int const direction = static_cast<int>(directionDraw * 2.0);
        float const startX = direction == 0 ? -300.0f : 800.0f;
        float const endX = direction == 0 ? 800.0f : -300.0f;
        cloud->Init(delayDraw * 57.0f + 3.0f, mFieldOrigin + TVec2(startX, startDraw * 200.0f),
                    mFieldOrigin + TVec2(endX, endDraw * 200.0f), 0, 0, 5.0f + durationDraw * 5.0f);
        cloud->SetScore(0);
        mTargetsLayer->AddChild(cloud->GetSprite());
        mTargets.push_back(cloud);
    }
    // Front to back: a shot is tested against the clouds first, the first duck last.
    mTargets.reverse();
}
