/*
 * Keeps a tree of layered sprites, and draws, measures and hit-tests it. Each walk down the tree
 * turns the parent's draw spec into the sprite's own with GetRelative and hands that to the
 * children. Draw and AddCoverage rely on mChildren being sorted by layer, which AddChild and
 * SetLayer see to through ResortSprites. HitTest goes from cheap to dear: the rectangle, then
 * coverage from memory, then a real draw into the shared gPickTarget.
 */
#include "core/sprite/sprite.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "core/base/debug.h"
#include "core/base/str.h"
#include "core/platform/platform.h"
#include "core/render/renderer.h"
#include "core/render/texturelink.h"
#include "core/sprite/pixelcoverage.h"
#include "core/sprite/spritetextureaccess.h"

int gSpriteCount = 0;
boost::shared_ptr<TTexture> gPickTarget;

namespace {

void StoreSpriteCount() {
    TPlatform::SetConfig("current_sprite_count", str::getFormatted("%d", gSpriteCount));
}

// The depth of the next level down: negative depths never reach 0.
int ChildDepth(int depth) {
    // A limit of 2 goes 2, 1, 0 and stops there, while -1 stays -1 all the way down.
    return depth < 0 ? depth : depth - 1;
}

// Truncation toward zero, kept inside the range of the rectangle's fields.
int32_t TruncateToInt(float v) {
    // Only NaN differs from itself. It must go first, since every later comparison with it is
    // false and the cast would be undefined.
    if (!(v == v)) return 0;
    // 2147483520 is the largest float below 2^31, so anything from there up is pinned to the int32
    // maximum before the cast could overflow.
    if (v >= 2147483520.0f) return 2147483647;
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int32_t>(v);
}

// Inverted on purpose: a union by min and max with it gives back the other rectangle, as long as
// coordinates stay within ten million of 0.
TRect const kNoRect(10000000, 10000000, -10000000, -10000000);

// Each walk over a sprite's children has its own number, which marks the children drawn.
uint32_t NextWalk() {
    static uint32_t walk = 0;
    if (++walk == 0) ++walk;  // 0 is "never drawn"
    return walk;
}

}  // namespace

boost::shared_ptr<TSprite> TSprite::Create(int layer, boost::shared_ptr<TTexture> texture) {
    boost::shared_ptr<TSprite> sprite(new TSprite(layer));
    if (texture) sprite->SetTexture(texture);
    return sprite;
}

TSprite::TSprite(int layer) : mParent(nullptr), mVisible(true), mLayer(layer) {
    ++gSpriteCount;
    StoreSpriteCount();
}

// Children may outlive this sprite through other owners, so their mParent is cleared before it
// would dangle.
TSprite::~TSprite() {
    RemoveChildren();
    if (--gSpriteCount == 0) gPickTarget.reset();
    StoreSpriteCount();
}

namespace {
// The quads of a tree go to the back end in a batch: drawn as the tree ends, or earlier
// when something else is drawn.
class TQuadBatchScope {
public:
    // The renderer is fetched once, so the begin and the end reach the same object on each way out
    // of Draw.
    TQuadBatchScope() : mRenderer(TRenderer::GetInstance()) { mRenderer->BeginQuadBatch(); }
    ~TQuadBatchScope() { mRenderer->EndQuadBatch(); }
    TQuadBatchScope(TQuadBatchScope const&) = delete;
    TQuadBatchScope& operator=(TQuadBatchScope const&) = delete;

private:
    TRenderer* mRenderer;
};
}  // namespace

void TSprite::Draw(TDrawSpec const& parentSpec, int depth) {
    if (!mVisible) return;
    TQuadBatchScope const batch;
    TDrawSpec const local = mDrawSpec.GetRelative(parentSpec);
    uint32_t walk = 0;
    if (depth != 0) {
        // Both DrawChildren calls share one number, so a child drawn beneath the texture is not
        // drawn again above it, even if its layer rose to 0 or more meanwhile.
        walk = NextWalk();
        DrawChildren(walk, true, local, ChildDepth(depth));
    }
    if (mTexture) texturelink::DrawSprite(*mTexture, local);
    if (depth == 0) return;
    DrawChildren(walk, false, local, ChildDepth(depth));
}

// For a derived class that draws its children itself: take one number per Draw and use it for both
// the lower and the upper children.
uint32_t TSprite::NewDrawWalk() {
    return NextWalk();
}

// Finds its place again by the marks, not by the index. With children A, B, C, if B removes A
// while drawing, index 1 then holds C instead of B, so the scan restarts at 0, skips the marked B
// and draws C.
void TSprite::DrawChildren(uint32_t walk, bool belowZeroOnly, TDrawSpec const& spec, int depth) {
    size_t i = 0;
    while (i < mChildren.size()) {
        // Held here while it draws, whatever it does to this list.
        boost::shared_ptr<TSprite> const child = mChildren[i];
        if (!child || child->mDrawnInWalk == walk) {
            ++i;
            continue;
        }
        // The list is sorted, so no child after this one is below 0 either.
        if (belowZeroOnly && child->mLayer >= 0) return;
        // Marked before drawing, so that a restart caused by this very child does not draw it
        // again.
        child->mDrawnInWalk = walk;
        child->Draw(spec, depth);
        // When the list changed under the child, start over: the children drawn are marked.
        i = (i < mChildren.size() && mChildren[i] == child) ? i + 1 : 0;
    }
}

bool TSprite::RemoveChild(boost::shared_ptr<TSprite> child) {
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it) {
        if (it->get() != child.get()) continue;
        // The entry is taken out before it is dropped, so that a sprite dying here finds
        // this list whole.
        boost::shared_ptr<TSprite> entry;
        entry.swap(*it);
        mChildren.erase(it);
        if (entry) entry->mParent = nullptr;
        return true;
    }
    return false;
}

// The list is emptied first and the children are released only when the local copy goes, after
// their parent pointers are cleared. A child destroyed here thus finds no half-cleared list.
void TSprite::RemoveChildren() {
    TChildList children;
    children.swap(mChildren);
    for (auto const& child : children)
        if (child && child->mParent == this) child->mParent = nullptr;
}

void TSprite::AddChild(boost::shared_ptr<TSprite> child) {
    if (!child || child->mParent == this) return;
    // A sprite under itself would draw for ever and never be freed.
    if (IsSelfOrAncestor(child.get())) {
        WriteDbg("TSprite::AddChild: refused to add a sprite under itself or its own child");
        return;
    }
    // The by-value parameter keeps the child alive while the old parent drops its entry.
    // RemoveChild also clears mParent, so the new parent is set after it.
    if (child->mParent) child->mParent->RemoveChild(child);
    mChildren.push_back(child);
    ResortSprites();
    child->mParent = this;
}

// The climb starts at this sprite itself, so adding a sprite to itself is caught too.
bool TSprite::IsSelfOrAncestor(TSprite const* sprite) const {
    for (TSprite const* s = this; s; s = s->mParent)
        if (s == sprite) return true;
    return false;
}

void TSprite::SetLayer(int layer) {
    if (layer == mLayer) return;
    mLayer = layer;
    // The new layer must be stored before this, as the sort reads it.
    if (mParent) mParent->ResortSprites();
}

void TSprite::SetTexture(boost::shared_ptr<TTexture> texture) {
    mTexture = texture;
}

void TSprite::ResortSprites() {
    // Stability keeps siblings of one layer in the order they were added, which is also their
    // drawing order. An empty entry sorts as layer 0.
    std::stable_sort(mChildren.begin(), mChildren.end(),
                     [](boost::shared_ptr<TSprite> const& a, boost::shared_ptr<TSprite> const& b) {
                         return (a ? a->mLayer : 0) < (b ? b->mLayer : 0);
                     });
}

TRect TSprite::GetRect(TDrawSpec const& parentSpec, int depth) {
    TDrawSpec const local = mDrawSpec.GetRelative(parentSpec);
    TRect rect = kNoRect;
    if (mTexture) {
        float width, height;
        if (local.mFlags & TDrawSpec::kUseSourceRect) {
            width = static_cast<float>(local.mSourceRect.right - local.mSourceRect.left);
            height = static_cast<float>(local.mSourceRect.bottom - local.mSourceRect.top);
        } else {
            width = static_cast<float>(texturelink::GetWidth(*mTexture));
            height = static_cast<float>(texturelink::GetHeight(*mTexture));
        }
        // Without a set centre the quad is centred on the sprite's origin. A 10 by 4 texture
        // starts at (-5, -2), and a matrix that only moves by (100, 50) gives the rectangle 95,
        // 48, 105, 52.
        TVec2 const offset =
            (local.mFlags & TDrawSpec::kUseCenter) ? -local.mCenter : TVec2(-width * 0.5f, -height * 0.5f);
        TVec2 const corners[4] = {offset * local.mMatrix, (offset + TVec2(width, 0)) * local.mMatrix,
                                  (offset + TVec2(0, height)) * local.mMatrix,
                                  (offset + TVec2(width, height)) * local.mMatrix};
        float minX = corners[0].x, minY = corners[0].y, maxX = corners[0].x, maxY = corners[0].y;
        // All four corners count, because a rotation or a mirroring can make any of them the
        // extreme one.
        for (TVec2 const& c : corners) {
            minX = std::min(minX, c.x);
            minY = std::min(minY, c.y);
            maxX = std::max(maxX, c.x);
            maxY = std::max(maxY, c.y);
        }
        rect = TRect(TruncateToInt(minX), TruncateToInt(minY), TruncateToInt(maxX), TruncateToInt(maxY));
    }
    if (depth == 0) return rect;
    for (size_t i = 0; i < mChildren.size(); ++i) {
        boost::shared_ptr<TSprite> const child = mChildren[i];
        if (!child) continue;
        TRect const r = child->GetRect(local, ChildDepth(depth));
        rect = TRect(std::min(rect.left, r.left), std::min(rect.top, r.top), std::max(rect.right, r.right),
                     std::max(rect.bottom, r.bottom));
    }
    return rect;
}

// A sprite without a texture misses at once, children included, unless the setting is nonzero. A
// threshold of 0 accepts any point inside the rectangle whose alpha could be found, even if that
// alpha is 0.
bool TSprite::HitTest(TPoint const& point, TDrawSpec const& parentSpec, int threshold, int depth) {
    if (!mTexture && TPlatform::GetConfig(TPlatform::kSpriteAlwaysTestChildren, "").to_int() == 0)
        return false;
    if (!mVisible) return false;
    if (!GetRect(parentSpec, depth).Contains(point)) return false;
    if (threshold < 0) return true;
    // Pixels kept in memory answer at once; otherwise the subtree is drawn and read back.
    TPixelCoverage coverage(point);
    int alpha = 0;
    if (AddCoverage(coverage, parentSpec, depth)) {
        alpha = coverage.GetAlpha();
    } else if (!PickTargetAlpha(point, parentSpec, depth, &alpha)) {
        return false;
    }
    return threshold <= alpha;
}

// Follows the order of Draw, since blending depends on it: children below layer 0, the own quad,
// then the rest from where the first loop stopped. One false ends the whole walk and leaves the
// coverage half built, so the caller must drop it.
bool TSprite::AddCoverage(TPixelCoverage& coverage, TDrawSpec const& parentSpec, int depth) {
    // Only a plain sprite is known to draw nothing but its texture quad.
    if (typeid(*this) != typeid(TSprite)) return false;
    if (!mVisible) return true;
    TDrawSpec const local = mDrawSpec.GetRelative(parentSpec);
    size_t i = 0;
    if (depth != 0) {
        for (; i < mChildren.size(); ++i) {
            TSprite* child = mChildren[i].get();
            if (!child) continue;
            if (child->mLayer >= 0) break;
            if (!child->AddCoverage(coverage, local, ChildDepth(depth))) return false;
        }
    }
    if (mTexture && !coverage.AddSprite(*mTexture, local)) return false;
    if (depth == 0) return true;
    for (; i < mChildren.size(); ++i) {
        TSprite* child = mChildren[i].get();
        if (child && !child->AddCoverage(coverage, local, ChildDepth(depth))) return false;
    }
    return true;
}

bool TSprite::PickTargetAlpha(TPoint const& point, TDrawSpec const& parentSpec, int depth, int* alpha) {
    if (!gPickTarget) {
        auto create = GetSpriteTextureAccess().create;
        if (create) gPickTarget = create(4, 4, true);
        if (!gPickTarget) return false;
    }
    // This copy keeps the texture alive until the read-back, whatever the drawing does to
    // gPickTarget.
    boost::shared_ptr<TTexture> const target = gPickTarget;
    TRenderer* renderer = TRenderer::GetInstance();
    if (!renderer->BeginRenderTarget(target, TRenderer::kTargetAlphaOnly)) return false;
    // The target is reused between tests, so the pixel to be read is reset to transparent first.
    renderer->FillRect(TURect(1, 1, 2, 2), TColor(0, 0, 0, 0), boost::shared_ptr<TTexture>());
    bool const began = renderer->Begin2d();
    // Moved so that the point falls on pixel (1, 1) of the target.
    TDrawSpec spec(parentSpec);
    // For a point at (120, 80) the shift is 119 and 79, which puts it at (1, 1).
    spec.mMatrix[2].x -= static_cast<float>(point.x - 1);
    spec.mMatrix[2].y -= static_cast<float>(point.y - 1);
    Draw(spec, depth);
    if (began) renderer->End2d();
    renderer->EndRenderTarget();

    unsigned int pitch = 0;
    // The pixel pointer is indexed by pitch, so pitch counts pixels, not bytes. With a pitch of 4,
    // pixel (1, 1) is index 5.
    TColor32* pixels = texturelink::Lock(*target, &pitch);
    if (!pixels) return false;
    *alpha = pixels[pitch + 1].Alpha();
    texturelink::Unlock(*target);
    return true;
}
