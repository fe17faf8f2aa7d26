// The node of the 2D scene graph. A sprite carries an optional texture, its own draw spec
// relative to its parent, a layer that orders it among its siblings, a visibility flag
// and its children. Sprites live in boost::shared_ptr only (TSprite::Create); a parent
// owns its children, a child knows its parent by a plain pointer.
#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

#include "core/asset/classid.h"
#include "core/math/point.h"
#include "core/math/rect.h"
#include "core/render/drawspec.h"

class TTexture;
class TPixelCoverage;
class TSprite;

// The number of live sprites of all kinds; mirrored in the "current_sprite_count" setting.
extern int gSpriteCount;
// The 4x4 texture that pixel hit tests draw into: made by the first one that needs it,
// released when the last sprite goes.
extern boost::shared_ptr<TTexture> gPickTarget;

class TSprite : public boost::enable_shared_from_this<TSprite> {
public:
    typedef std::vector<boost::shared_ptr<TSprite>> TChildList;

    static int ClassId() {
        static int const id = NewClassId();
        return id;
    }
    virtual char const* GetTypeName() const { return "TSprite"; }
    virtual bool IsKindOf(int id) const { return id == ClassId(); }

    // A sprite on the layer, owned by the returned pointer; a non-empty texture goes
    // through SetTexture.
    static boost::shared_ptr<TSprite> Create(
        int layer, boost::shared_ptr<TTexture> texture = boost::shared_ptr<TTexture>());

    explicit TSprite(int layer);
    virtual ~TSprite();
    TSprite(TSprite const&) = delete;
    TSprite& operator=(TSprite const&) = delete;

    // Draws the sprite and, down to depth levels (negative: all), its children: those on
    // layers below 0 beneath its own texture, the others above it.
    virtual void Draw(TDrawSpec const& parentSpec, int depth);
    // False (and no change) when the sprite is not a child of this one.
    virtual bool RemoveChild(boost::shared_ptr<TSprite> child);
    // The bounding rectangle, in the space of parentSpec, of what Draw would draw; hidden
    // sprites are measured too. A tree without textures gives an inverted rectangle that
    // every union overrides.
    virtual TRect GetRect(TDrawSpec const& parentSpec, int depth);
    // Whether the point (in the space of parentSpec) touches the sprite: inside its
    // rectangle and, unless threshold is negative, where what it draws has at least the
    // threshold (0..255) of alpha.
    virtual bool HitTest(TPoint const& point, TDrawSpec const& parentSpec, int threshold, int depth);
    virtual void SetTexture(boost::shared_ptr<TTexture> texture);
    // Stable sort of the children by ascending layer.
    virtual void ResortSprites();
    // Adds to the coverage what Draw would leave at its pixel, from texture pixels kept in
    // memory; false when it cannot (the hit test then draws into the pick target). A class
    // that draws otherwise than a plain sprite answers false unless it overrides this.
    virtual bool AddCoverage(TPixelCoverage& coverage, TDrawSpec const& parentSpec, int depth);

    // Moves the child here (from any other parent), after the children of its layer.
    void AddChild(boost::shared_ptr<TSprite> child);
    // Lets every child go; children that others hold survive without a parent.
    void RemoveChildren();
    void SetVisible(bool visible) { mVisible = visible; }
    // Re-sorts the parent's children when the layer really changes.
    void SetLayer(int layer);

    // This sprite as a T that shares its ownership, when it is one; empty otherwise.
    template <class T>
    boost::shared_ptr<T> GetCast() {
        if (!IsKindOf(T::ClassId())) return boost::shared_ptr<T>();
        return boost::static_pointer_cast<T>(weak_from_this().lock());
    }
    // The same on a pointer that may be empty.
    template <class T>
    static boost::shared_ptr<T> GetCast(boost::shared_ptr<TSprite> const& sprite) {
        return sprite ? sprite->GetCast<T>() : boost::shared_ptr<T>();
    }

    TSprite* mParent;
    bool mVisible;
    int32_t mLayer;
    boost::shared_ptr<TTexture> mTexture;
    TDrawSpec mDrawSpec;
    TChildList mChildren;

protected:
    // The number of a new walk over a sprite's children, for DrawChildren.
    static uint32_t NewDrawWalk();
    // Draws the children not yet drawn in this walk, in list order (only while their layer
    // is below 0 when belowZeroOnly). A child that changes this list while it draws
    // (removing itself or a sibling, changing a layer, adopting) does not upset the walk:
    // every child still listed is drawn once, one that left is not drawn after it left.
    void DrawChildren(uint32_t walk, bool belowZeroOnly, TDrawSpec const& spec, int depth);

private:
    bool IsSelfOrAncestor(TSprite const* sprite) const;
    // The hit test through the pick target: draws the subtree so that the point lands on one
    // pixel of it and reads that pixel's alpha back.
    bool PickTargetAlpha(TPoint const& point, TDrawSpec const& parentSpec, int depth, int* alpha);

    // The walk of the parent's children that last drew this sprite.
    uint32_t mDrawnInWalk = 0;
};
