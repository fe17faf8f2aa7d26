// A non-owning view of an array of vertices of one kind: the argument of every vertex draw.
// Made for every quad drawn, so it holds its descriptor inline and never allocates.
#pragma once

#include <cstdint>

#include "core/math/color.h"
#include "core/math/mat3.h"
#include "core/render/vertices.h"

class TVertexSet {
public:
    enum EKind : uint32_t { kMeshVertex = 0, kUntransformedLit = 1, kTransformedLit = 2, kPreScaled = 3 };

    TVertexSet(TTransformedLitVert* vertices, unsigned int count);
    TVertexSet(TPreScaledTransformedLitVert* vertices, unsigned int count);
    TVertexSet(TMeshVertex* vertices, unsigned int count);
    ~TVertexSet() = default;
    TVertexSet(TVertexSet const&) = delete;
    TVertexSet& operator=(TVertexSet const&) = delete;

    // The vector-font rasteriser reuses one set over a growing buffer.
    void SetCount(unsigned int count) { mDesc.count = count; }

    uint32_t GetKind() const { return mDesc.kind; }
    void* GetVertices() const { return mDesc.vertices; }
    uint32_t GetCount() const { return mDesc.count; }

private:
    struct TDescriptor {
        uint32_t kind;
        void* vertices;  // owned by the caller
        uint32_t count;
    };
    TDescriptor mDesc;
};

// Makes the four vertices of a textured, coloured quad. The corners are transformed in
// place; uv holds the texture points of the top-left and bottom-right corners.
void CreateVertsFromRect(TVec2 const& offset, TTransformedLitVert* vertices, TVec2* corners, TVec2 const* uv,
                         TMat3 const& transform, float alpha, TColor const& color);
