// What the two telescope puzzles show alike in their play field: the 640 x 480 view into the
// panorama, the finder (a 90 x 90 window into the small panorama inside the telescope picture),
// the telescope, the two knobs of a TCoordProvider and the cover over them all, and the crosshair
// the puzzles show over a picture. The knobs aim the view and the finder.
//
// Not a window: the owning puzzle hangs it under its root, forwards the field's mouse points
// and calls OnSoundControl every tick.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/vec2.h"

class TCoordProvider;
class TSprite;

class TTelescopeOptics {
public:
    // puzzle: the name its log lines carry; crosshair: where the crosshair's corner sits.
    TTelescopeOptics(str const& puzzle, TVec2 crosshair);
    ~TTelescopeOptics();

    // View, finder, telescope, knobs and cover under the root, in that order (the crosshair is
    // the puzzle's to show).
    void AddTo(TSprite& root);
    // View and finder aimed where the knobs point.
    void Aim();
    // The view's window set again from the last aim, as drawing wants it.
    void AimView();
    // The field's point lies on the view's picture (never without a picture).
    bool HitsView(TPoint const& point) const;

    void OnMouseUp(TPoint const& point);
    // The knobs turn and the view and finder follow.
    void OnMouseMove(TPoint const& point);
    void OnMouseHover();
    void OnSoundControl(float seconds);

    TCoordProvider* GetProvider() const { return mProvider.get(); }
    boost::shared_ptr<TSprite> const& GetView() const { return mView; }
    boost::shared_ptr<TSprite> const& GetFinder() const { return mFinder; }
    boost::shared_ptr<TSprite> const& GetCrosshair() const { return mCrosshair; }

private:
    std::unique_ptr<TCoordProvider> mProvider;
    boost::shared_ptr<TSprite> mView;
    boost::shared_ptr<TSprite> mFinder;
    boost::shared_ptr<TSprite> mTelescope;
    boost::shared_ptr<TSprite> mCover;
    boost::shared_ptr<TSprite> mCrosshair;
    TVec2 mFractions;
};
