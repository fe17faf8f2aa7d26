/*
 * Holds the sprites and knobs of the telescope's play field and keeps the view and finder pointing
 * where the knobs do. A mouse move goes to the knobs first, then Aim caches their fractions in
 * mFractions and moves both windows. The owner must call Aim once after setting the knobs and
 * before the first draw.
 */
#include "puzzles/telescope/telescopeoptics.h"

#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "puzzles/frame/coordprovider.h"
#include "puzzles/telescope/telescopeart.h"

TTelescopeOptics::TTelescopeOptics(str const& puzzle, TVec2 crosshair)
    : mProvider(std::make_unique<TCoordProvider>(TVec2(100.0f, 0.0f))) {
    mFractions = TTelescopeArt::Fractions(mProvider->GetCoord());
    mView = TTelescopeArt::Window(0, TTelescopeArt::Picture(puzzle, "telescope.bg.jpg"), TVec2(0, 0));
    mFinder =
        TTelescopeArt::Window(0, TTelescopeArt::Picture(puzzle, "telescope.falsebg.jpg"), TVec2(275, 142));
    // The finder's corner lies at (275 - 141, 142 - 100) = (134, 42) inside this picture.
    mTelescope =
        TTelescopeArt::Corner(0, TTelescopeArt::Picture(puzzle, "telescope.telescope.png"), TVec2(141, 100));
    mCover = TTelescopeArt::Corner(0, TTelescopeArt::Picture(puzzle, "telescope.cover3.png"), TVec2(0, 0));
    mCrosshair = TTelescopeArt::Corner(666, TTelescopeArt::Picture(puzzle, "puzzle.pricel.png"), crosshair);
}

// Defined here, where TCoordProvider is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
TTelescopeOptics::~TTelescopeOptics() = default;

void TTelescopeOptics::AddTo(TSprite& root) {
    for (auto const& sprite : {mView, mFinder, mTelescope, mProvider->GetRoot(), mCover})
        root.AddChild(sprite);
}

void TTelescopeOptics::Aim() {
    mFractions = TTelescopeArt::Fractions(mProvider->GetCoord());
    TTelescopeArt::AimView(*mView, mFractions);
    TTelescopeArt::AimFinder(*mFinder, mFractions);
}

void TTelescopeOptics::AimView() {
    // Uses the fractions of the last Aim and does not read the knobs, so a coordinate set directly
    // shows only after Aim.
    TTelescopeArt::AimView(*mView, mFractions);
}

bool TTelescopeOptics::HitsView(TPoint const& point) const {
    // The texture test comes first, so a view without a picture is not hit-tested.
    return mView->mTexture && mView->HitTest(point, TDrawSpec(), 10, -1);
}

void TTelescopeOptics::OnMouseUp(TPoint const& point) {
    mProvider->OnMouseUp(point);
}

void TTelescopeOptics::OnMouseMove(TPoint const& point) {
    mProvider->OnMouseMove(point);
    Aim();
}

void TTelescopeOptics::OnMouseHover() {
    mProvider->StopTheRock();
}

void TTelescopeOptics::OnSoundControl(float seconds) {
    mProvider->OnSoundControl(seconds);
}
