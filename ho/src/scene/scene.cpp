/*
 * Owns what a room is made of and routes drawing, updates and mouse events to it. An update runs
 * the objects, then the effects, then the open zoom windows. A mouse event goes to the first open
 * zoom window; only when none is open do the room's active zones get it, in list order, until one
 * takes it. The Add calls append, so the zones have to be sorted after the last one is added.
 * Look-ups by name stop at the first match, and SetZoom changes the order they see for zoom
 * windows.
 */
#include "scene/scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/vecangle.h"
#include "core/render/drawspec.h"
#include "core/render/renderer.h"
#include "core/sprite/sprite.h"
#include "cursor/overlaycursor.h"
#include "effects/fx_scene.h"
#include "hints/hintitem.h"
#include "hints/shineitem.h"
#include "scene/clickzone.h"
#include "scene/clickzonemarkers.h"
#include "scene/grayobject.h"
#include "scene/object.h"
#include "scene/pic.h"
#include "scene/savedinfo.h"
#include "scene/scriptedobject.h"
#include "scene/zoom.h"

namespace {

TDrawSpec SceneNeutralSpec() {
    return TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0);
}

// Top-left placement as the room's backdrop and the swing holder use it.
void PlaceSceneSprite(TSprite& sprite, TVec2 position, TVec2 centre) {
    sprite.mDrawSpec.mMatrix[2].x = position.x;
    sprite.mDrawSpec.mMatrix[2].y = position.y;
    sprite.mDrawSpec.mMatrix[2].z = 1.0f;
    sprite.mDrawSpec.mCenter = centre;
    sprite.mDrawSpec.mFlags = TDrawSpec::kUseCenter;
}

}  // namespace

TScene::TScene(TModalWindow* owner) : mOwner(owner) {
    mRoot = TSprite::Create(0);
    mRoot->mDrawSpec.mBlendMode = TRenderer::kBlendNormal;
    mBackdrop = TSprite::Create(0);
    PlaceSceneSprite(*mBackdrop, TVec2(0.0f, 0.0f), TVec2(0.0f, 0.0f));
    // The effects are handed the root sprite, so the root has to exist before they are made.
    mEffects = std::make_unique<TFX_Scene>(owner, mRoot);
}

TScene::~TScene() {
    // Zones first: a hovered zone lets the cursor overlay go before it dies.
    mClickZones.clear();
    mZoomWindows.clear();
    mObjects.clear();
    mPics.clear();
    mHintItems.clear();
    mShineItems.clear();
    mEffects.reset();
    mSavedInfo.reset();
}

bool TScene::AddObject(TObject* object) {
    if (!object) return false;
    mObjects.emplace_back(object);
    return true;
}

bool TScene::AddClickZone(TClickZone* zone) {
    if (!zone) return false;
    mClickZones.emplace_back(zone);
    return true;
}

bool TScene::AddZoomWindow(TZoom* zoom) {
    if (!zoom) return false;
    mZoomWindows.emplace_back(zoom);
    return true;
}

bool TScene::AddPic(TPic* pic) {
    if (!pic) return false;
    mPics.emplace_back(pic);
    // Picture and root share the sprite. A picture without one is still listed and found by name,
    // but draws nothing.
    if (pic->GetSpriteRef()) mRoot->AddChild(pic->GetSpriteRef());
    return true;
}

void TScene::AddHintItem(THintItem* item) {
    if (item) mHintItems.emplace_back(item);
}

void TScene::AddShineItem(TShineItem* item) {
    if (item) mShineItems.emplace_back(item);
}

void TScene::SortClickZones() {
    // std::list::sort is stable, which the zone order needs.
    mClickZones.sort([](std::unique_ptr<TClickZone> const& a, std::unique_ptr<TClickZone> const& b) {
        return compare_clickzoneptr(a.get(), b.get());
    });
}

void TScene::SetBackdrop(boost::shared_ptr<TSprite> backdrop) {
    // Null is ignored: the sprite made in the constructor stays, and Draw can use the backdrop
    // without a test.
    if (!backdrop) return;
    PlaceSceneSprite(*backdrop, TVec2(0.0f, 0.0f), TVec2(0.0f, 0.0f));
    mBackdrop = backdrop;
}

void TScene::SetSavedInfo(TSavedInfo* info) {
    mSavedInfo.reset(info);
}

void TScene::Init() {
    for (auto const& object : mObjects) object->Init();
}

void TScene::Update(float seconds) {
    for (auto const& object : mObjects) object->Update(seconds);
    mEffects->OnTaskAnimate(seconds);
    for (auto const& zoom : mZoomWindows)
        if (zoom->IsOpen()) zoom->Update(seconds);
}

// Paints back to front. Once a holder exists the root is its child, so the root is drawn through
// the holder and not a second time by itself.
void TScene::Draw() {
    TDrawSpec const spec = SceneNeutralSpec();
    mBackdrop->Draw(spec, -1);
    (mHolder ? mHolder : mRoot)->Draw(spec, -1);
    for (auto const& zoom : mZoomWindows)
        if (zoom->IsOpen()) zoom->Draw();
}

// Searches from the front, where SetZoom puts the window it touched last. GetActiveZoom searches
// from the back, so with two windows open the two calls can pick different ones.
TZoom* TScene::FirstOpenZoom() const {
    for (auto const& zoom : mZoomWindows)
        if (zoom->IsOpen()) return zoom.get();
    return nullptr;
}

bool TScene::OnMouseDown(TPoint const& p) {
    TPoint const q = Point_ScreenToInside(p);
    // Zoom windows work in unturned room points.
    if (TZoom* zoom = FirstOpenZoom()) return zoom->OnMouseDown(p);
    for (auto const& zone : mClickZones) {
        if (!zone || !zone->IsActive()) continue;
        if (zone->OnMouseDown(q, false)) {
            // Tells the coming OnMouseUp that this press was already used, so an item in hand is
            // not applied to a zone a second time by the release.
            mPressTaken = true;
            return true;
        }
    }
    return false;
}

bool TScene::OnMouseUp(TPoint const& p) {
    TPoint const q = Point_ScreenToInside(p);
    if (TZoom* zoom = FirstOpenZoom()) {
        // Cleared here too, so a press taken before the window opened cannot block a later drop.
        mPressTaken = false;
        return zoom->OnMouseUp(p);
    }
    OverlayCursor* cursor = OverlayCursor::overlayCursor;
    bool const carrying = cursor && cursor->IsItemInHand();
    // A release counts only with an item in hand and no zone press before it. A click that picked
    // an item up ends here: the flag is cleared, and the next release without a taken press may
    // use the item.
    if (!carrying || mPressTaken) {
        mPressTaken = false;
        return false;
    }
    // An item dragged in (from the bag) and released over the room is used on the zone there.
    mPressTaken = false;
    for (auto const& zone : mClickZones) {
        if (!zone || !zone->IsActive()) continue;
        // The drop is played to the zone as a press, which is how a zone learns of a click.
        if (zone->OnMouseDown(q, false)) return true;
    }
    return false;
}

bool TScene::OnMouseMove(TPoint const& p) {
    TPoint const q = Point_ScreenToInside(p);
    if (TZoom* zoom = FirstOpenZoom()) return zoom->OnMouseMove(p);
    for (auto const& zone : mClickZones) {
        if (!zone || !zone->IsActive()) continue;
        if (zone->OnMouseMove(q, false)) return true;
    }
    return false;
}

TObject* TScene::GetObjectByName(str name) const {
    for (auto const& object : mObjects)
        if (object->GetName() == name) return object.get();
    return nullptr;
}

// Matching the kind as well as the name is what makes a caller's static_cast to the kind's class
// valid; an object of another kind may bear the same name.
TObject* TScene::FindObject(str const& kind, str const& name) const {
    for (auto const& object : mObjects)
        if (object->GetKind() == kind && object->GetName() == name) return object.get();
    return nullptr;
}

TZoom* TScene::GetZoomByName(str name) const {
    for (auto const& zoom : mZoomWindows)
        if (zoom->GetZoomName() == name) return zoom.get();
    return nullptr;
}

str TScene::GetActiveZoom() const {
    for (auto it = mZoomWindows.rbegin(); it != mZoomWindows.rend(); ++it)
        if ((*it)->IsOpen()) return (*it)->GetZoomName();
    return str();
}

void TScene::SetZoom(str name, bool open) {
    for (auto it = mZoomWindows.begin(); it != mZoomWindows.end(); ++it) {
        if ((*it)->GetZoomName() != name) continue;
        (*it)->SetActive(open);
        // Splicing moves the list node, so the window itself stays where it is in memory. The
        // iterator now stands at the front and going on would walk the list again, hence the
        // return. A closed window moves to the front as well.
        mZoomWindows.splice(mZoomWindows.begin(), mZoomWindows, it);
        return;
    }
}

boost::shared_ptr<TSprite> TScene::GetPic(str name) const {
    // A picture of the room ends the search even when it has no sprite; in a zoom window a null
    // result lets the search go on.
    for (auto const& pic : mPics)
        if (pic->GetName() == name) return pic->GetSpriteRef();
    for (auto const& zoom : mZoomWindows)
        if (boost::shared_ptr<TSprite> sprite = zoom->GetPic(name)) return sprite;
    return boost::shared_ptr<TSprite>();
}

str TScene::GetPicTex(str name) const {
    for (auto const& pic : mPics)
        if (pic->GetName() == name) return pic->GetTextureName();
    for (auto const& zoom : mZoomWindows) {
        str texture = zoom->GetPicTexName(name);
        if (!texture.empty()) return texture;
    }
    // ZoomClickZoneLoader compares with this exact text to learn that no picture was found, so the
    // two must change together.
    return "FlyingSausage";
}

bool TScene::ShowPic(str name) {
    for (auto const& pic : mPics) {
        if (pic->GetName() != name) continue;
        pic->Show();
        return true;
    }
    for (auto const& zoom : mZoomWindows)
        if (zoom->ShowPic(name)) return true;
    return false;
}

bool TScene::HidePic(str name) {
    for (auto const& pic : mPics) {
        if (pic->GetName() != name) continue;
        pic->Hide();
        return true;
    }
    for (auto const& zoom : mZoomWindows)
        if (zoom->HidePic(name)) return true;
    return false;
}

bool TScene::SetState(str object, str state, bool enter) {
    TObject* found = FindObject("scripted", object);
    if (!found) return false;
    static_cast<TScriptedObject*>(found)->SetState(state, enter);
    return true;
}

void TScene::SetGrayMaster(str gray, str red) {
    for (auto const& object : mObjects)
        if (object->GetKind() == "gray" && object->GetName() == gray)
            static_cast<TGrayObject*>(object.get())->mCardOwner = red;
}

void TScene::SetClickZone(str zone, bool active) {
    // The loop does not stop at the first match: several zones may bear one object's name and all
    // are switched.
    for (auto const& z : mClickZones)
        if (z && z->GetName() == zone) z->SetActive(active);
    for (auto const& zoom : mZoomWindows) zoom->SetClickZoneActive(zone, active);
}

bool TScene::SetCursorText(str zone, str text) {
    for (auto const& z : mClickZones) {
        if (!z || z->GetName() != zone) continue;
        z->SetCursorText(text);
        return true;
    }
    return false;
}

bool TScene::TriggerClickZone(str zone) {
    for (auto it = mZoomWindows.rbegin(); it != mZoomWindows.rend(); ++it)
        if ((*it)->IsOpen() && (*it)->TriggerClickZone(zone)) return true;
    for (auto const& z : mClickZones) {
        if (!z || z->GetName() != zone) continue;
        z->Click(false);
        return true;
    }
    return false;
}

void TScene::ShowAllClickZones(bool show) {
    if (show) {
        // The marker sprite doubles as the "shown" flag, so a repeated call does not lay a second
        // set over the zones.
        if (mZoneMarkers) return;
        mZoneMarkers = TClickZoneMarkers::Make(mClickZones, mRoot);
        for (auto const& zoom : mZoomWindows) zoom->ShowAllClickZones(true);
    } else {
        if (!mZoneMarkers) return;
        TClickZoneMarkers::Remove(mZoneMarkers, mClickZones);
        for (auto const& zoom : mZoomWindows) zoom->ShowAllClickZones(false);
    }
}

int TScene::ToggleRoomBlend() {
    // A mode other than additive, not just the normal one, switches to additive.
    int const mode = mRoot->mDrawSpec.mBlendMode == TRenderer::kBlendAdditiveAlpha
                         ? TRenderer::kBlendNormal
                         : TRenderer::kBlendAdditiveAlpha;
    mRoot->mDrawSpec.mBlendMode = mode;
    return mode;
}

// Two shifts cancel out while the holder is unturned. With the pivot at (400, 300) the root moves
// by (-400, -300), which brings room point (400, 300) to the holder's origin, and the holder's own
// position puts it back at (400, 300). A turn of the holder therefore leaves that point in place.
boost::shared_ptr<TSprite> TScene::ActivatePapa(float x, float y) {
    mHolder = TSprite::Create(0);
    mPivot = TVec2(x, y);
    PlaceSceneSprite(*mHolder, mPivot, mPivot);
    mRoot->mDrawSpec.mMatrix[2].x = -x;
    mRoot->mDrawSpec.mMatrix[2].y = -y;
    mRoot->mDrawSpec.mMatrix[2].z = 1.0f;
    mHolder->AddChild(mRoot);
    return mHolder;
}

// Undoes the holder's turn around the pivot and keeps the distance from it; a scale in the holder
// would not be undone. With pivot (400, 300) and a quarter turn that carries +x onto +y, a press
// at (400, 400) is (0, 100) from the pivot, turns back to (100, 0) and gives about (500, 300). The
// casts drop the fraction.
TPoint TScene::Point_ScreenToInside(TPoint p) const {
    if (!mHolder) return p;
    // The holder's turn, read over the full circle.
    TMat3 const& m = mHolder->mDrawSpec.mMatrix;
    float const angle = std::atan2(m[0].y, m[0].x);
    TVec2 const v = TVec2(static_cast<float>(p.x), static_cast<float>(p.y)) - mPivot;
    TVec2 const turned = CreateVectorByAngle(GetVecAngle(v) - angle, v.Length());
    TVec2 const inside = mPivot + turned;
    return TPoint(static_cast<int32_t>(inside.x), static_cast<int32_t>(inside.y));
}
