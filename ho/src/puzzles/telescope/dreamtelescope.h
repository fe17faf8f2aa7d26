// The dream telescope ("Dream_Telescope"): the telescope's view and knobs over a panorama in
// which every direction shows an eye, except the target, the view's top-left corner (the knobs
// at 90 and 270 degrees). A press there, within 4 degrees, or the skip, solves it: the room
// "bg4" shows up behind the crosshair, the frame fades away, and after a 2 s wait the room
// zooms towards the player; on the way the game is sent to "bg4" ("FadeAndSetScene('bg4');"),
// and the window closes reporting "Telescope_puzzle_solved" = "solved". The close button
// closes it without a report.
//
// The window fills the screen; its play field sits at (288, 144) and grows from and shrinks to
// the screen point (593, 310) in half a second, fading its black backdrop (its parent).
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
class TImage;
class TPuzzle_Gui;
class TSprite;

class TPuzzleRegistry;

class TDreamTelescope : public TPuzzleWindow {
    VELMORA_IDENTITY(TDreamTelescope, TPuzzleWindow)

public:
    // Adds the puzzle "Dream_Telescope" to the registry: the states it reads, how it is made and started.
    static void Register(TPuzzleRegistry& registry);

    TDreamTelescope();
    ~TDreamTelescope() override;

    void CInit() override;
    // Sends the game to the room seen; once.
    void Teleport();

    bool OnTaskAnimate() override;
    bool OnMouseDown(TPoint const& point) override;
    bool OnMouseUp(TPoint const& point) override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseHover(TPoint const& point) override;

    static constexpr float kTargetX = 90.0f;
    static constexpr float kTargetY = 270.0f;
    static constexpr float kTargetRadius = 4.0f;

    // What tests look at.
    TCoordProvider* GetProvider() const { return mOptics->GetProvider(); }
    boost::shared_ptr<TSprite> const& GetRoot() const { return Root(); }
    boost::shared_ptr<TSprite> const& GetRoom() const { return mRoom; }
    boost::shared_ptr<TSprite> const& GetCrosshair() const { return mOptics->GetCrosshair(); }
    boost::shared_ptr<TSprite> const& GetShownPicture() const { return mShownPicture; }
    bool IsPictureShown() const { return mPictureShown; }
    bool IsOpen() const { return Zoom()->IsOpen() && !mFrameFading && !mZooming; }
    bool IsFrameFading() const { return mFrameFading; }
    bool IsZooming() const { return mZooming; }
    bool IsFadingOut() const { return Zoom()->IsClosing(); }
    float GetRoomScale() const { return mRoomScale; }
    float GetCrosshairAlpha() const { return mCrosshairAlpha; }
    float GetWaitTimer() const { return mWaitTimer; }

private:
    void ReportResults() override;
    void DrawPuzzle() override;
    // The skip shows the room as a solve does.
    void Skip() override;
    void Solve();
    void ZoomIntoRoom(float seconds);

    float mFadeSpeed = 2.0f;
    TImage* mBackdrop = nullptr;
    boost::shared_ptr<TSprite> mRoom;
    bool mZooming = false;
    bool mFrameFading = false;
    float mFrameAlpha = 1.0f;
    bool mTeleported = false;
    float mCrosshairAlpha = 1.0f;
    float mWaitTimer = 0.0f;
    float mBackdropLevel = 0.7f;
    float mCrosshairScale = 1.0f;
    float mCrosshairBase = 0.625f;
    float mRoomScale = 0.625f;
    float mZoomSpeed = 0.2f;
    std::unique_ptr<TBinocular> mBinocular;
    std::unique_ptr<TTelescopeOptics> mOptics;
    boost::shared_ptr<TSprite> mShownPicture;
    bool mPictureShown = false;
};
