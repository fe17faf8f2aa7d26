/*
 * Checks how TDrawSpec builds its matrix from position and scale, and how GetRelative combines a
 * child spec with its parent. Points are row vectors multiplied from the left, so rows 0 and 1 of
 * the matrix hold the axes and row 2 holds the translation. Matrix, alpha and flips combine both
 * specs, the blend mode is inherited only when unset, and the colour, centre and source rectangle
 * stay the child's.
 */
#include "core/render/drawspec.h"

#include <gtest/gtest.h>

namespace {

void ExpectPoint(TVec2 const& p, float x, float y) {
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
}

TEST(DrawSpec, ConstructorPlacesScalesAndDefaults) {
    TDrawSpec spec(TVec2(10, 20), 0.5f, 2.0f, TDrawSpec::kUseCenter);
    // x is 1 * 2 + 10 = 12 and y is 1 * 2 + 20 = 22. Scaling the position too would give 22 and
    // 42.
    ExpectPoint(TVec2(1, 1) * spec.mMatrix, 12, 22);  // scaled, then moved; the position is not scaled
    EXPECT_EQ(spec.mMatrix[2].z, 1.0f);
    EXPECT_EQ(spec.mAlpha, 0.5f);
    EXPECT_EQ(spec.mFlags, uint32_t(TDrawSpec::kUseCenter));
    // -1 marks a blend mode that is not set, which GetRelative relies on when it decides whether
    // to inherit.
    EXPECT_EQ(spec.mBlendMode, -1);
    EXPECT_EQ(spec.mColor.r, 1.0f);
    EXPECT_EQ(spec.mColor.a, 1.0f);
    EXPECT_EQ(spec.mCenter.x, 0.0f);
    EXPECT_EQ(spec.mSourceRect.right, 0u);
}

TEST(DrawSpec, GetRelativeAppliesChildTransformFirstThenParent) {
    // Child: rotate a quarter turn; parent: scale by 2 then move by (100, 0). These do not
    // commute, so the order shows.
    TDrawSpec child(TVec2(5, 0), 1.0f, 1.0f, 0);
    // Only the two axis rows are replaced, so the translation (5, 0) from the constructor stays in
    // row 2.
    child.mMatrix[0] = TVec3(0, 1, 0);
    child.mMatrix[1] = TVec3(-1, 0, 0);
    TDrawSpec parent(TVec2(100, 0), 1.0f, 2.0f, 0);
    TDrawSpec const out = child.GetRelative(parent);
    // (1, 0) -> child: (0, 1) + (5, 0) = (5, 1) -> parent: (10, 2) + (100, 0).
    ExpectPoint(TVec2(1, 0) * out.mMatrix, 110, 2);
    // With the roles swapped, (1, 0) is first scaled and moved to (102, 0), then turned to (0,
    // 102) and moved to (5, 102).
    TDrawSpec const reversed = parent.GetRelative(child);
    ExpectPoint(TVec2(1, 0) * reversed.mMatrix, 5, 102);
}

// Parent and child differ in colour and centre, so a value taken from the wrong side would show.
// Alpha is the exception that multiplies: 0.5 * 0.4 = 0.2.
TEST(DrawSpec, GetRelativeMultipliesAlphaAndKeepsOwnColourCentreAndSource) {
    TDrawSpec child(TVec2(), 0.5f, 1.0f, TDrawSpec::kUseSourceRect);
    child.mColor = TColor(1, 0, 0, 1);
    child.mCenter = TVec2(3, 4);
    child.mSourceRect = TURect(1, 2, 3, 4);
    TDrawSpec parent(TVec2(), 0.4f, 1.0f, TDrawSpec::kUseCenter);
    parent.mColor = TColor(0, 1, 0, 1);
    parent.mCenter = TVec2(9, 9);
    TDrawSpec const out = child.GetRelative(parent);
    EXPECT_NEAR(out.mAlpha, 0.2f, 1e-6f);
    EXPECT_EQ(out.mColor.r, 1.0f);
    EXPECT_EQ(out.mColor.g, 0.0f);
    EXPECT_EQ(out.mCenter.x, 3.0f);
    EXPECT_EQ(out.mSourceRect.bottom, 4u);
    // The parent's non-flip bits are ignored.
    EXPECT_EQ(out.mFlags, uint32_t(TDrawSpec::kUseSourceRect));
}

TEST(DrawSpec, GetRelativeParentFlipsToggleChildFlips) {
    struct Case {
        uint32_t child, parent, expected;
    };
    // Flip bits combine by exclusive or, so two equal flips cancel. The child's other bits pass
    // through, while the parent's are dropped, as the last row shows with kUseSourceRect.
    Case const cases[] = {
        {0, TDrawSpec::kFlipHorizontal, TDrawSpec::kFlipHorizontal},
        {TDrawSpec::kFlipHorizontal, TDrawSpec::kFlipHorizontal, 0},
        {TDrawSpec::kFlipVertical, TDrawSpec::kFlipHorizontal,
         TDrawSpec::kFlipHorizontal | TDrawSpec::kFlipVertical},
        {TDrawSpec::kFlipHorizontal | TDrawSpec::kUseCenter,
         TDrawSpec::kFlipHorizontal | TDrawSpec::kFlipVertical,
         TDrawSpec::kFlipVertical | TDrawSpec::kUseCenter},
        {TDrawSpec::kUseCenter, TDrawSpec::kUseSourceRect, TDrawSpec::kUseCenter},
    };
    for (Case const& c : cases) {
        TDrawSpec child(TVec2(), 1.0f, 1.0f, c.child);
        TDrawSpec parent(TVec2(), 1.0f, 1.0f, c.parent);
        EXPECT_EQ(child.GetRelative(parent).mFlags, c.expected) << c.child << " under " << c.parent;
    }
}

TEST(DrawSpec, GetRelativeInheritsBlendModeOnlyWhenUnset) {
    TDrawSpec child;
    TDrawSpec parent;
    parent.mBlendMode = 2;
    EXPECT_EQ(child.GetRelative(parent).mBlendMode, 2);
    // Mode 1 on the child now wins over the parent's 2; with both at -1 the result remains unset.
    child.mBlendMode = 1;
    EXPECT_EQ(child.GetRelative(parent).mBlendMode, 1);
    parent.mBlendMode = -1;
    child.mBlendMode = -1;
    EXPECT_EQ(child.GetRelative(parent).mBlendMode, -1);
}

}  // namespace
