// The telescope ("Telescope"): a 640 x 480 view into a larger panorama, aimed by the two knobs
// of a TCoordProvider, with a finder view in the telescope picture that moves with it. A press
// on the view shows what the telescope is aimed at: one of four sights or one of four wide
// wrong areas. Aimed within 3 degrees of the target (100, 190) on both axes, and once the
// chapter allows it (the skip is allowed under the same condition), the press solves it:
// "Telescope_puzzle_solved" = "solved" goes out at once, and the next press hides the picture
// and closes the window. Every close stores the view in "bg4.telescope.x" and
// "bg4.telescope.y" (two decimals), from which the next opening starts.
//
// The window is 714 x 552 at (254, 115) with its play field at (34, 29); it zooms in and out in
// half a second from the field's point (305, 166), fading its black backdrop (its parent).
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

#include "core/math/vec2.h"
#include "puzzles/frame/puzzlewindow.h"
#include "puzzles/frame/puzzlezoom.h"
#include "puzzles/telescope/telescopeoptics.h"

class TBinocular;
class TCoordProvider;
class TPuzzle_Gui;
class TSprite;

class TPuzzleRegistry;

class TTelescopePuzzle : public TPuzzleWindow {
    VELMORA_IDENTITY(TTelescopePuzzle, TPuzzleWindow)

public:
    // Adds the puzzle "Telescope" to the registry: the states it reads, how it is made and started.
    static void Register(TPuzzleRegistry& registry);

    // The stored view (degrees). A value that is not a number starts at 180; others are kept
    // within the knobs' limits.
    TTelescopePuzzle(float x, float y, bool skipAllowed);
    ~TTelescopePuzzle() override;

    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseHover(TPoint const& point) override;

    // What tests look at.
    TCoordProvider* GetProvider() const { return mOptics->GetProvider(); }
    boost::shared_ptr<TSprite> const& GetRoot() const { return Root(); }
    boost::shared_ptr<TSprite> const& GetView() const { return mOptics->GetView(); }
    boost::shared_ptr<TSprite> const& GetFinder() const { return mOptics->GetFinder(); }
    boost::shared_ptr<TSprite> const& GetShownPicture() const { return mShownPicture; }
    boost::shared_ptr<TSprite> const& GetCrosshair() const { return mOptics->GetCrosshair(); }
    bool IsPictureShown() const { return mPictureShown; }
    bool IsFadingOut() const { return Zoom()->IsClosing(); }

    static constexpr float kTargetX = 100.0f;
    static constexpr float kTargetY = 190.0f;

private:
    void ReportResults() override;
    void Skip() override;
    void DrawPuzzle() override;
    void ShowPicture(boost::shared_ptr<TSprite> picture);
    void HidePicture();
    void ReportSolved();

    bool mSkipAllowed;
    std::unique_ptr<TBinocular> mBinocular;
    std::unique_ptr<TTelescopeOptics> mOptics;
    boost::shared_ptr<TSprite> mShownPicture;
    bool mPictureShown = false;
};
