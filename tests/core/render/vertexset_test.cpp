/*
 * Checks how CreateVertsFromRect turns four corners, two texture points, a matrix, an offset and a
 * colour into four vertices, and how TVertexSet describes a vertex array it does not copy. The
 * corner array is both input and output: it is transformed in place, so each call here starts from
 * a new Quad.
 */
#include "core/render/vertexset.h"

#include <gtest/gtest.h>

namespace {

// A 10 by 20 rectangle with its corners in order around the edge, and the whole texture given by
// two opposite points.
struct Quad {
    TTransformedLitVert verts[4];
    TVec2 corners[4] = {TVec2(0, 0), TVec2(10, 0), TVec2(10, 20), TVec2(0, 20)};
    TVec2 uv[2] = {TVec2(0, 0), TVec2(1, 1)};
};

TEST(CreateVertsFromRect, CornersTakeTextureCoordinatesInOrder) {
    Quad q;
    CreateVertsFromRect(TVec2(), q.verts, q.corners, q.uv, TMat3(), 1.0f, TColor(1, 1, 1, 1));
    // Columns are x, y, u and v. The two texture points are spread over four corners: the second
    // corner takes u from the second point and v from the first.
    float const expected[4][4] = {{0, 0, 0, 0}, {10, 0, 1, 0}, {10, 20, 1, 1}, {0, 20, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q.verts[i].x, expected[i][0]) << i;
        EXPECT_EQ(q.verts[i].y, expected[i][1]) << i;
        EXPECT_EQ(q.verts[i].u, expected[i][2]) << i;
        EXPECT_EQ(q.verts[i].v, expected[i][3]) << i;
        EXPECT_FLOAT_EQ(q.verts[i].z, 0.1f);
        EXPECT_FLOAT_EQ(q.verts[i].rhw, 0.5f);
        EXPECT_EQ(q.verts[i].specular.argb, 0xFF000000u);
        EXPECT_EQ(q.verts[i].diffuse.argb, 0xFFFFFFFFu);
    }
}

TEST(CreateVertsFromRect, TransformsCornersInPlaceThenAddsOffset) {
    Quad q;
    TMat3 t(2, 0, 0, 0, 2, 0, 5, 6, 1);  // scale by 2, move by (5, 6)
    CreateVertsFromRect(TVec2(100, 200), q.verts, q.corners, q.uv, t, 1.0f, TColor(1, 1, 1, 1));
    // Corner (10, 20) doubles to (20, 40) and moves to (25, 46). The offset (100, 200) goes only
    // into the vertices, giving (125, 246), so the corners stay without it.
    EXPECT_EQ(q.corners[2].x, 25.0f);
    EXPECT_EQ(q.corners[2].y, 46.0f);
    EXPECT_EQ(q.verts[2].x, 125.0f);
    EXPECT_EQ(q.verts[2].y, 246.0f);
}

TEST(CreateVertsFromRect, ColourBytesTable) {
    struct Case {
        float alpha;
        TColor color;
        uint32_t argb;
    };
    // Alpha is limited to 0..1 before scaling, so 1.2 gives FF and -0.1 gives 00. Colour channels
    // are not limited: 1.2 * 255 = 306 is 0x132, and only 0x32 is kept. Halves give 127.5, cut to
    // 7F.
    Case const cases[] = {
        {1.2f, TColor(1, 1, 1, 1), 0xFFFFFFFFu},
        {-0.1f, TColor(1, 1, 1, 1), 0x00FFFFFFu},
        {0.5f, TColor(1, 0.5f, 0, 0), 0x7FFF7F00u},  // truncated; the colour's own alpha unused
        {1.0f, TColor(1.2f, 0, 0, 1), 0xFF320000u},  // 306 keeps its low eight bits: 50
    };
    for (Case const& c : cases) {
        Quad q;
        CreateVertsFromRect(TVec2(), q.verts, q.corners, q.uv, TMat3(), c.alpha, c.color);
        EXPECT_EQ(q.verts[0].diffuse.argb, c.argb) << c.alpha;
        EXPECT_EQ(q.verts[3].diffuse.argb, c.argb) << c.alpha;
    }
}

TEST(VertexSet, ViewsTheCallersArrayByKind) {
    TTransformedLitVert lit[3];
    TPreScaledTransformedLitVert scaled[2];
    TVertexSet a(lit, 3);
    TVertexSet b(scaled, 2);
    EXPECT_EQ(a.GetKind(), 2u);
    EXPECT_EQ(b.GetKind(), 3u);
    EXPECT_EQ(a.GetVertices(), static_cast<void*>(lit));
    // The count belongs to the view, so lowering it makes a draw use fewer vertices without
    // touching the array.
    a.SetCount(1);
    EXPECT_EQ(a.GetCount(), 1u);
    EXPECT_EQ(b.GetCount(), 2u);
}

}  // namespace
