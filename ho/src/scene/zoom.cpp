/*
 * Runs a close-up window as a sprite tree driven by a small state machine. SetActive(true),
 * reached by a click or item use on the room zone, arms the opening; Update then moves the scale
 * between 0 and 1, and Draw turns it into a matrix on the top sprite, so that the whole tree grows
 * or shrinks together. Closing starts from the button, ZoomShow or ZoomForceClose, and once the
 * shrink has ended a later Update calls SetActive(false) to publish it. Mouse points come in room
 * coordinates and are shifted into the window's or the border's frame before they are tested.
 */
#include "scene/zoom.h"

#include "base/gamewindowmessage.h"
#include "base/resourcemanager.h"
#include "core/render/drawspec.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "core/texture/texture.h"
#include "cursor/overlaycursor.h"
#include "scene/clickzone.h"
#include "scene/clickzonemarkers.h"
#include "scene/pic.h"
#include "ui/puzzle_button.h"

TPoint const TZoom::kCloseButtonPos(638, 14);
TVec2 const TZoom::kBorderOffset(-34.0f, -29.0f);

namespace {

// A textureless or textured sprite placed by its top-left corner, drawn in normal blend.
boost::shared_ptr<TSprite> MakeZoomSprite(boost::shared_ptr<TTexture> texture, TVec2 position) {
    boost::shared_ptr<TSprite> sprite = TSprite::Create(0, texture);
    sprite->mDrawSpec = TDrawSpec(position, 1.0f, 1.0f, TDrawSpec::kUseCenter);
    // With kUseCenter, a zero centre makes the position the top-left corner.
    sprite->mDrawSpec.mCenter = TVec2(0.0f, 0.0f);
    sprite->mDrawSpec.mBlendMode = TRenderer::kBlendNormal;
    return sprite;
}

void FlushHoveredZone() {
    if (OverlayCursor* cursor = OverlayCursor::overlayCursor) cursor->FlushZones();
}

}  // namespace

TZoom::TZoom(str name, boost::shared_ptr<TTexture> background, TVec2 position)
    : TObject(str(), str()),
      mBorderOffset(kBorderOffset),
      mZoomName(name),
      mAppearPoint(400.0f, 300.0f),
      mPosition(position) {
    mContentRoot = TSprite::Create(0);
    mContentRoot->mDrawSpec.mBlendMode = TRenderer::kBlendNormal;
    mFrame = MakeZoomSprite(background, position);
    mBorder = MakeZoomSprite(TResourceManager::GetInstance()->GetTexture("zoom_border"), mBorderOffset);
    // The tree is top, frame, then content root and border, with the close button held by the
    // border. Moving the frame moves all of these, and a matrix on the top sprite scales them
    // about one point.
    mFrame->AddChild(mContentRoot);
    mFrame->AddChild(mBorder);
    mTop = TSprite::Create(0);
    mTop->mDrawSpec.mBlendMode = TRenderer::kBlendNormal;
    mTop->AddChild(mFrame);
    mCloseButton =
        std::make_unique<TPuzzle_Button>(kCloseButtonPos, "b_close_0", "b_close_1", TPuzzle_Button::kNoText);
    mCloseButton->AddToSpriteHolder(&mBorder);
}

TZoom::~TZoom() {
    // Zones first: a hovered one lets the cursor overlay go before it dies.
    mClickZones.clear();
    mPics.clear();
    // The border must let go of the button's sprites before the button is destroyed.
    if (mCloseButton) mCloseButton->RemoveFromSpriteHolder(&mBorder);
    mCloseButton.reset();
}

void TZoom::SetActive(bool open) {
    mOpen = open;
    FlushHoveredZone();
    if (open) {
        StartOpening();
        // Starts from nothing; at speed 2 the scale reaches 1 after half a second. ZoomShow leaves
        // the scale alone, so a window turned back while closing grows on from its present size.
        mScale = 0.0f;
        mSpeed = 2.0f;
    }
    GameWindowMessage::Send("Action", "Chapter", "SetGlobalState", str("zoom.") + mZoomName,
                            open ? "open" : "close", "");
    FlushHoveredZone();
}

// At most one of the four phase flags is set after this or StartClosing. All four are clear once
// the window is fully open.
void TZoom::StartOpening() {
    mStartOpening = true;
    mOpening = mClosing = mClosed = false;
}

void TZoom::StartClosing() {
    mClosing = true;
    mStartOpening = mOpening = mClosed = false;
}

void TZoom::ZoomShow(bool show) {
    if (show || mClosing)
        StartOpening();
    else
        StartClosing();
}

// Unlike ZoomShow(false), a repeated call while closing keeps closing instead of turning back to
// opening.
void TZoom::ZoomForceClose() {
    StartClosing();
}

void TZoom::Update(float seconds) {
    if (mStartOpening) {
        mStartOpening = false;
        mOpening = true;
    }
    if (mOpening) {
        mScale += seconds * mSpeed;
        if (mScale >= 1.0f) {
            mScale = 1.0f;
            mOpening = false;
            // Draw stops rebuilding the matrix once mOpening is clear, so the last partial scale
            // has to be replaced by full size here. The new spec also replaces the blend mode,
            // which is why it is set again.
            mTop->mDrawSpec = TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f);
            mTop->mDrawSpec.mBlendMode = TRenderer::kBlendNormal;
        }
    } else if (mClosing) {
        mScale -= seconds * mSpeed;
        if (mScale <= 0.0f) {
            mScale = 0.0f;
            mClosing = false;
            mClosed = true;
            // As with opening, Draw no longer sets the matrix after this phase, so the zero scale
            // is stored here.
            mTop->mDrawSpec.mMatrix.Scale(0.0f);
        }
    } else if (mClosed) {
        // Reached one Update after the shrink ended; mOpen stays true until then, so clicks on the
        // room zone do not reopen the window during the animation.
        SetActive(false);
    }
}

void TZoom::Draw() {
    if (mStartOpening) return;  // the first frame after opening shows nothing
    if (mOpening || mClosing) {
        // Grow out of (or shrink into) the appear point.
        float const s = mScale;
        TMat3 matrix;
        matrix.Scale(s);
        // Scaling is about the origin, so this shift keeps the appear point fixed. With x = 400
        // and s = 0.5 the shift is 200, and 400 * 0.5 + 200 is 400 again.
        matrix[2].x = mAppearPoint.x - mAppearPoint.x * s;
        matrix[2].y = mAppearPoint.y - mAppearPoint.y * s;
        mTop->mDrawSpec.mMatrix = matrix;
    }
    mCloseButton->Draw();
    mTop->Draw(TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1);
}

TPoint TZoom::ToZoomPoint(TPoint const& p) const {
    return TPoint(static_cast<int32_t>(static_cast<float>(p.x) - mPosition.x),
                  static_cast<int32_t>(static_cast<float>(p.y) - mPosition.y));
}

TPoint TZoom::ToBorderPoint(TPoint const& p) const {
    TPoint const q = ToZoomPoint(p);
    // The border's offset is negative, so subtracting it adds. With the window at (100, 50), room
    // point (700, 100) is (600, 50) in the window and (634, 79) in the border.
    return TPoint(q.x - static_cast<int32_t>(mBorderOffset.x), q.y - static_cast<int32_t>(mBorderOffset.y));
}

bool TZoom::OnFrame(TPoint const& p) const {
    return mFrame->HitTest(p, TDrawSpec(), -1, -1);
}

bool TZoom::OnMouseDown(TPoint const& p) {
    // The button is tried before the zones. During closing its answer is ignored and the press
    // goes on to the zones.
    if (mCloseButton->OnMouseDown(ToBorderPoint(p)) && !mClosing) {
        StartClosing();
        return true;
    }
    TPoint const q = ToZoomPoint(p);
    for (auto const& zone : mClickZones) {
        if (!zone || !zone->IsActive()) continue;
        // The first active zone in list order that takes the press ends the search, so where zones
        // overlap the earlier one wins.
        if (zone->OnMouseDown(q, true)) return true;
    }
    if (!OnFrame(p)) return false;
    // Pressed on nothing inside the window: a miss.
    OverlayCursor::GetInstance()->CountMiss();
    return true;
}

bool TZoom::OnMouseUp(TPoint const& p) {
    mCloseButton->OnMouseUp(ToBorderPoint(p));
    OverlayCursor* cursor = OverlayCursor::overlayCursor;
    // Letting go with an item in hand counts as a press at that point, so an item dragged onto a
    // zone is used there and one dropped on bare frame counts as a miss.
    if (cursor && cursor->IsItemInHand()) return OnMouseDown(p);
    return false;
}

bool TZoom::OnMouseMove(TPoint const& p) {
    mCloseButton->OnMouseMove(ToBorderPoint(p));
    TPoint const q = ToZoomPoint(p);
    for (auto const& zone : mClickZones) {
        if (!zone || !zone->IsActive()) continue;
        if (zone->OnMouseMove(q, true)) return true;
    }
    // True anywhere on the frame, even with no zone under the pointer.
    return OnFrame(p);
}

bool TZoom::OnMouseClick() {
    // The check keeps a second click from restarting the animation and posting "open" again.
    if (!mOpen) SetActive(true);
    return false;
}

bool TZoom::OnUseObject(str) {
    if (!mOpen) SetActive(true);
    return false;
}

bool TZoom::AddPic(TPic* pic) {
    if (!pic) return false;
    mPics.emplace_back(pic);
    // The window owns the picture, while its sprite is shared with the content root, which draws
    // it.
    mContentRoot->AddChild(pic->GetSpriteRef());
    return true;
}

bool TZoom::AddClickZone(TClickZone* zone) {
    if (!zone) return false;
    zone->SetOffset(mPosition);
    mClickZones.emplace_back(zone);
    return true;
}

boost::shared_ptr<TSprite> TZoom::GetPic(str name) const {
    for (auto const& pic : mPics)
        if (pic->GetName() == name) return pic->GetSpriteRef();
    return boost::shared_ptr<TSprite>();
}

str TZoom::GetPicTexName(str name) const {
    for (auto const& pic : mPics)
        if (pic->GetName() == name) return pic->GetTextureName();
    return str();
}

bool TZoom::ShowPic(str name) {
    for (auto const& pic : mPics) {
        if (pic->GetName() != name) continue;
        pic->Show();
        return true;
    }
    return false;
}

bool TZoom::HidePic(str name) {
    for (auto const& pic : mPics) {
        if (pic->GetName() != name) continue;
        pic->Hide();
        return true;
    }
    return false;
}

void TZoom::SetClickZoneActive(str zone, bool active) {
    // Switches every zone of that name, whereas TriggerClickZone stops at the first and clicks it
    // even when it is inactive.
    for (auto const& z : mClickZones)
        if (z && z->GetName() == zone) z->SetActive(active);
}

bool TZoom::TriggerClickZone(str zone) {
    for (auto const& z : mClickZones) {
        if (!z || z->GetName() != zone) continue;
        z->Click(true);
        return true;
    }
    return false;
}

void TZoom::ShowAllClickZones(bool show) {
    if (show) {
        // Existing markers are kept, so a repeated show does not stack a second set.
        if (!mZoneMarkers) mZoneMarkers = TClickZoneMarkers::Make(mClickZones, mContentRoot);
    } else {
        TClickZoneMarkers::Remove(mZoneMarkers, mClickZones);
    }
}
