// A close-up panel over a room: a framed background with its own pictures and click zones, a
// border and a close button. It grows out of its appear point when opened and shrinks back
// into it when closed; while open its room hands it every press, release and move. It is a
// room object too: the room zone named like the window opens it when clicked or used.
// Opening and closing are published in the global state "zoom." + name.
#pragma once

#include <boost/shared_ptr.hpp>
#include <list>
#include <memory>

#include "core/base/str.h"
#include "core/math/point.h"
#include "core/math/vec2.h"
#include "scene/object.h"

class TClickZone;
class TPic;
class TPuzzle_Button;
class TSprite;
class TTexture;

class TZoom : public TObject {
public:
    // The close button's place in the border's frame, and the border's in the frame sprite.
    static TPoint const kCloseButtonPos;  // (638, 14)
    static TVec2 const kBorderOffset;     // (-34, -29)

    TZoom(str name, boost::shared_ptr<TTexture> background, TVec2 position);
    ~TZoom() override;

    // Opens (animated from the appear point) or hides at once; posts the global state
    // "zoom." + name as "open" or "close" either way.
    void SetActive(bool open);
    // true starts opening; false starts closing, or turns a closing window back to opening.
    void ZoomShow(bool show);
    void ZoomForceClose();

    void Init() override {}
    void Update(float seconds) override;
    void Draw();
    bool OnMouseDown(TPoint const& p);
    bool OnMouseUp(TPoint const& p);
    bool OnMouseMove(TPoint const& p);
    // A click or item use on the window's room zone opens it; neither counts as handled.
    bool OnMouseClick() override;
    bool OnUseObject(str item) override;

    // Each takes the picture or zone over; false for null. A zone gets the window's position
    // as its offset.
    bool AddPic(TPic* pic);
    bool AddClickZone(TClickZone* zone);
    boost::shared_ptr<TSprite> GetPic(str name) const;
    // "" when no picture has the name.
    str GetPicTexName(str name) const;
    bool ShowPic(str name);
    bool HidePic(str name);
    void SetClickZoneActive(str zone, bool active);
    // Posts the first zone's click (marked as from the window) untested; false when none.
    bool TriggerClickZone(str zone);
    // The room's debugging markers over this window's zones, under the content root.
    void ShowAllClickZones(bool show);

    str const& GetZoomName() const { return mZoomName; }
    bool IsOpen() const { return mOpen; }
    float GetScale() const { return mScale; }
    bool IsStartOpening() const { return mStartOpening; }
    bool IsOpening() const { return mOpening; }
    bool IsClosing() const { return mClosing; }
    bool IsClosed() const { return mClosed; }
    TVec2 const& GetAppearPoint() const { return mAppearPoint; }
    void SetAppearPoint(TVec2 point) { mAppearPoint = point; }
    TVec2 const& GetPosition() const { return mPosition; }
    std::list<std::unique_ptr<TClickZone>> const& GetClickZones() const { return mClickZones; }
    boost::shared_ptr<TSprite> const& GetTopSprite() const { return mTop; }
    boost::shared_ptr<TSprite> const& GetFrameSprite() const { return mFrame; }
    boost::shared_ptr<TSprite> const& GetContentRoot() const { return mContentRoot; }
    TPuzzle_Button* GetCloseButton() const { return mCloseButton.get(); }

private:
    void StartOpening();
    void StartClosing();
    // The room point in the window's frame, and in the border's.
    TPoint ToZoomPoint(TPoint const& p) const;
    TPoint ToBorderPoint(TPoint const& p) const;
    bool OnFrame(TPoint const& p) const;

    boost::shared_ptr<TSprite> mZoneMarkers;
    std::unique_ptr<TPuzzle_Button> mCloseButton;
    TVec2 mBorderOffset;
    std::list<std::unique_ptr<TPic>> mPics;
    std::list<std::unique_ptr<TClickZone>> mClickZones;
    boost::shared_ptr<TSprite> mContentRoot;
    boost::shared_ptr<TSprite> mFrame;
    boost::shared_ptr<TSprite> mBorder;
    str mZoomName;
    bool mOpen = false;
    boost::shared_ptr<TSprite> mTop;
    bool mStartOpening = true;
    bool mOpening = false;
    bool mClosing = false;
    bool mClosed = false;
    float mScale = 0.0f;
    float mSpeed = 2.0f;
    TVec2 mAppearPoint;
    TVec2 mPosition;
};
