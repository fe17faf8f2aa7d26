// Display set-up, viewports, scissor boxes, projections and blending of the OpenGL back
// end, read back from a headless context.
#include <memory>

#include "gl/support/gltestfixture.h"

namespace {

TColor32 const kWhite(255, 255, 255, 255);

TEST_F(GLTest, SetDisplayState) {
    EXPECT_EQ(Get4(GL_VIEWPORT), (Box{0, 0, 1024, 768}));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    // With this test a fragment at the same depth as the stored one passes, so later drawing at
    // equal depth still shows.
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    TRect v;
    R()->GetViewport(&v);
    EXPECT_EQ(v.right, 1024);
    EXPECT_EQ(v.bottom, 768);
    EXPECT_TRUE(H()->HasBackBufferObject());
    // Popping the last remaining entry has no effect, so there is still a viewport to draw with.
    R()->PopViewport();  // the display's entry stays
    R()->GetViewport(&v);
    EXPECT_EQ(v.right, 1024);
}

TEST_F(GLTest, ViewportStartingLeftOfTheDisplayKeepsVertexCoordinatesRelative) {
    R()->BeginDraw(false);
    mGL.ClearTo(0, 0, 0, 1);
    R()->PushViewport(TRect(-10, 20, 90, 120));
    // OpenGL counts rows from the bottom, so the lower edge is 768 - 120 = 648. The 10 columns
    // left of the display are cut off, which leaves a width of 90.
    EXPECT_EQ(Get4(GL_VIEWPORT), (Box{0, 648, 90, 100}));
    {
        TBegin2d block;
        // Vertices still count from the uncut left edge at -10, so x 10 to 20 falls on columns 0
        // to 9. Counting from the cut edge would start the quad at column 10.
        DrawQuad(10, 0, 20, 10, kWhite);  // (10, 0) lands on the display's left edge
    }
    EXPECT_EQ(Pixel(0, 20), RGBA(255, 255, 255, 255));
    EXPECT_EQ(Pixel(9, 29), RGBA(255, 255, 255, 255));
    EXPECT_EQ(Pixel(10, 20), RGBA(0, 0, 0, 255));
    EXPECT_EQ(Pixel(0, 19), RGBA(0, 0, 0, 255));
    R()->PopViewport();
    R()->EndDraw(true);
}

TEST_F(GLTest, ViewportAndScissorRowsOnScreenAndInARenderTarget) {
    R()->PushClippingRectangle(TURect(0, 0, 100, 50));
    // On screen the rows are flipped: 768 - 50 = 718.
    EXPECT_EQ(Get4(GL_SCISSOR_BOX), (Box{0, 718, 100, 50}));
    R()->PopClippingRectangle();

    boost::shared_ptr<TTexture> target = MakeFakeTexture(128, 256, kWhite, true);
    ASSERT_TRUE(R()->BeginRenderTarget(target, TRenderer::kTargetWithAlpha));
    // The target's 256 rows lie at the top of the display's 768, so they begin at OpenGL row 768 -
    // 256 = 512.
    EXPECT_EQ(Get4(GL_VIEWPORT), (Box{0, 512, 128, 256}));
    R()->PushViewport(TRect(10, 20, 110, 120));
    // Inside a target rows are not flipped: the top edge 20 is added to 512, giving 532. A flipped
    // viewport would begin at 512 + 256 - 120 = 648.
    EXPECT_EQ(Get4(GL_VIEWPORT), (Box{10, 532, 100, 100}));
    R()->PopViewport();
    R()->PushClippingRectangle(TURect(0, 0, 100, 50));
    EXPECT_EQ(Get4(GL_SCISSOR_BOX), (Box{0, 512, 100, 50}));
    R()->PopClippingRectangle();
    R()->EndRenderTarget();
    // Ending the target must bring back both boxes of the display, not just the viewport.
    EXPECT_EQ(Get4(GL_VIEWPORT), (Box{0, 0, 1024, 768}));
    EXPECT_EQ(Get4(GL_SCISSOR_BOX), (Box{0, 0, 1024, 768}));
}

TEST_F(GLTest, ClipRectangleOfNegativeSizeClipsEverything) {
    R()->BeginDraw(false);
    mGL.ClearTo(0, 0, 1, 1);
    // The right edge 10 lies left of the left edge 50. OpenGL rejects a negative scissor size and
    // keeps the old box, so the rectangle has to become an empty box for the clip to take effect.
    R()->PushClippingRectangle(TURect(50, 50, 10, 10));
    EXPECT_EQ(Get4(GL_SCISSOR_BOX), (Box{0, 0, 0, 0}));
    R()->FillRect(TURect(0, 0, 1024, 768), TColor(1, 0, 0, 1), boost::shared_ptr<TTexture>());
    EXPECT_EQ(Pixel(30, 30), RGBA(0, 0, 255, 255));
    EXPECT_EQ(Pixel(0, 767), RGBA(0, 0, 255, 255));
    R()->PopClippingRectangle();
    R()->EndDraw(true);
}

TEST_F(GLTest, TransformedVerticesAreRelativeToTheViewport) {
    R()->BeginDraw(false);
    mGL.ClearTo(0, 0, 0, 1);
    R()->PushViewport(TRect(100, 100, 200, 200));
    {
        TBegin2d block;
        DrawQuad(0, 0, 64, 32, kWhite);
    }
    uint32_t const white = RGBA(255, 255, 255, 255);
    uint32_t const black = RGBA(0, 0, 0, 255);
    EXPECT_EQ(Pixel(100, 100), white);
    // The quad covers columns 100 to 163 and rows 100 to 131; its right and bottom edges are
    // exclusive. This is the last pixel inside, and the next ones right and below must stay black.
    EXPECT_EQ(Pixel(163, 131), white);
    EXPECT_EQ(Pixel(164, 131), black);
    EXPECT_EQ(Pixel(163, 132), black);
    EXPECT_EQ(Pixel(99, 100), black);
    EXPECT_EQ(Pixel(100, 99), black);
    R()->PopViewport();
    R()->EndDraw(true);
}

TEST_F(GLTest, PreScaledVerticesUseTargetPixelsCutByViewportAndClip) {
    R()->BeginDraw(false);
    mGL.ClearTo(0, 0, 0, 1);
    R()->PushViewport(TRect(20, 10, 200, 200));
    // The clip rectangle counts in target pixels, not from the viewport: its right edge stays at
    // 50 and does not become 20 + 50 = 70.
    R()->PushClippingRectangle(TURect(0, 0, 50, 1024));
    Box const viewport = Get4(GL_VIEWPORT);
    Box const scissor = Get4(GL_SCISSOR_BOX);
    TPreScaledTransformedLitVert q[4] = {};
    float const xy[4][2] = {{0, 0}, {64, 0}, {64, 32}, {0, 32}};
    for (int i = 0; i < 4; ++i) {
        q[i].x = xy[i][0];
        q[i].y = xy[i][1];
        q[i].diffuse = kWhite;
    }
    {
        TBegin2d block;
        R()->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(q, 4));
    }
    uint32_t const white = RGBA(255, 255, 255, 255);
    uint32_t const black = RGBA(0, 0, 0, 255);
    EXPECT_EQ(Pixel(20, 10), white);  // the viewport's corner, not shifted by it
    // The quad runs from (0, 0) to (64, 32). Cut by the viewport's corner (20, 10) and the clip's
    // edge at 50, it leaves columns 20 to 49 and rows 10 to 31.
    EXPECT_EQ(Pixel(49, 31), white);
    EXPECT_EQ(Pixel(50, 20), black);  // cut by the clip rectangle
    EXPECT_EQ(Pixel(19, 20), black);  // cut by the viewport
    EXPECT_EQ(Pixel(30, 9), black);
    // Drawing this vertex type must leave both boxes as they were for whatever is drawn next.
    EXPECT_EQ(Get4(GL_VIEWPORT), viewport);
    EXPECT_EQ(Get4(GL_SCISSOR_BOX), scissor);
    R()->PopClippingRectangle();
    R()->PopViewport();
    R()->EndDraw(true);
}

TEST_F(GLTest, IndexedTrianglesShareTheQuadsVertices) {
    R()->BeginDraw(false);
    mGL.ClearTo(0, 0, 0, 1);
    auto q = Quad(10, 10, 20, 20, kWhite);
    // Two triangles that share the edge between vertices 0 and 2. The two white pixels checked
    // below lie on opposite sides of the quad's diagonal, so one triangle alone cannot cover both.
    unsigned short indices[6] = {0, 1, 2, 0, 2, 3};
    {
        TBegin2d block;
        R()->DrawIndexedVertices(TRenderer::kDrawTriangles, TVertexSet(q.data(), 4), indices, 6);
    }
    EXPECT_EQ(Pixel(11, 18), RGBA(255, 255, 255, 255));
    EXPECT_EQ(Pixel(18, 11), RGBA(255, 255, 255, 255));
    EXPECT_EQ(Pixel(20, 20), RGBA(0, 0, 0, 255));
    R()->EndDraw(true);
}

TEST_F(GLTest, BlendModesTable) {
    struct Case {
        TRenderer::EBlendMode mode;
        uint32_t expected;  // red at half alpha over grey (128, 128, 128, 255)
    };
    // With alpha 128 / 255, about 0.5, normal blending gives red 255 * 0.5 + 128 * 0.5 = 191 and
    // green 128 * 0.5 = 64. Additive reaches 255 in red. Subtractive keeps the screen times one
    // minus the source, so red drops to 0 and green stays 128. Multiplicative is screen times
    // source, so only red remains.
    Case const cases[] = {
        {TRenderer::kBlendNormal, RGBA(191, 64, 64, 191)},
        {TRenderer::kBlendOpaque, RGBA(255, 0, 0, 128)},
        {TRenderer::kBlendAdditiveAlpha, RGBA(255, 128, 128, 255)},
        {TRenderer::kBlendSubtractive, RGBA(0, 128, 128, 128)},
        {TRenderer::kBlendMultiplicative, RGBA(128, 0, 0, 128)},
    };
    for (Case const& c : cases) {
        R()->BeginDraw(false);
        mGL.ClearTo(0.5f, 0.5f, 0.5f, 1.0f);
        {
            TBegin2d block;
            // Set inside the block, because Begin2d puts the mode back to normal.
            R()->SetBlendMode(c.mode);
            DrawQuad(0, 0, 8, 8, TColor32(255, 0, 0, 128));
        }
        // The tolerance allows for rounding of the half-grey clear and of the blend itself.
        ExpectNear(Pixel(4, 4), c.expected, 2, "blend mode");
        R()->EndDraw(true);
    }
}

TEST_F(GLTest, Begin2dResetsTheBlendModeAndAlphaTargetsChangeFactors) {
    R()->SetBlendMode(TRenderer::kBlendAdditiveAlpha);
    R()->BeginDraw(false);
    R()->Begin2d();
    EXPECT_EQ(H()->GetBlendMode(), TRenderer::kBlendNormal);
    R()->SetBlendMode(TRenderer::kBlendSubtractive);
    // Nothing is drawn here, so the mode is pushed to OpenGL by hand before its factors are read
    // back.
    H()->ApplyBlendMode();
    GLint src = 0;
    GLint dst = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(src, GL_ZERO);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_COLOR);
    R()->End2d();
    R()->EndDraw(true);

    boost::shared_ptr<TTexture> target = MakeFakeTexture(16, 16, kWhite, true);
    // In an alpha-only target the same subtractive mode has other factors: one and one, which adds
    // source and target.
    ASSERT_TRUE(R()->BeginRenderTarget(target, TRenderer::kTargetAlphaOnly));
    R()->Begin2d();
    R()->SetBlendMode(TRenderer::kBlendSubtractive);
    H()->ApplyBlendMode();
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(src, GL_ONE);
    EXPECT_EQ(dst, GL_ONE);
    R()->End2d();
    R()->EndRenderTarget();
}

TEST_F(GLTest, LinesAreNeverTexturedAndMipmappedSurfacesGetTrilinearFiltering) {
    boost::shared_ptr<TTexture> red = MakeFakeTexture(4, 4, TColor32(255, 0, 0, 255), true);
    // Marked before the texture is set, so the renderer sees a mipmapped surface when it picks the
    // filter.
    Fake(*red).mipmapped = true;
    R()->BeginDraw(false);
    mGL.ClearTo(0, 0, 0, 1);
    {
        TBegin2d block;
        R()->SetTexture(red);
        TTransformedLitVert line[2] = {};
        line[0].x = 0;
        // The half puts the line through the centres of pixel row 5, so it does not fall on the
        // border between two rows.
        line[0].y = 5.5f;
        line[1].x = 40;
        line[1].y = 5.5f;
        line[0].diffuse = line[1].diffuse = kWhite;
        R()->DrawVertices(TRenderer::kDrawLines, TVertexSet(line, 2));
        // The red texture is still set; white shows that the line took only its vertex colour.
        EXPECT_EQ(Pixel(20, 5), RGBA(255, 255, 255, 255));

        auto q = Quad(100, 100, 104, 104, kWhite);
        // A textured triangle makes the renderer set the texture's filter, which is then read from
        // the texture object.
        R()->DrawVertices(TRenderer::kDrawTriangles, TVertexSet(q.data(), 3));
        GLint minFilter = 0;
        glBindTexture(GL_TEXTURE_2D, Fake(*red).name);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
        // The texture was bound behind the renderer's back, so its record of the bound state no
        // longer holds and must be dropped.
        H()->InvalidateStateCache();
    }
    R()->EndDraw(true);
}

TEST_F(GLTest, SimpleTexturesAreNotDrawn) {
    boost::shared_ptr<TTexture> red = MakeFakeTexture(4, 4, TColor32(255, 0, 0, 255), true);
    R()->BeginDraw(false);
    mGL.ClearTo(0, 0, 0, 1);
    {
        TBegin2d block;
        R()->SetTexture(red);
        DrawQuad(0, 0, 8, 8, kWhite);
        Fake(*red).simple = true;
        // Set again after the flag changes, so that the renderer looks at the texture anew. The
        // quad itself still appears, in plain white instead of red.
        R()->SetTexture(red);
        DrawQuad(8, 0, 16, 8, kWhite);
    }
    EXPECT_EQ(Pixel(4, 4), RGBA(255, 0, 0, 255));
    EXPECT_EQ(Pixel(12, 4), RGBA(255, 255, 255, 255));
    R()->EndDraw(true);
}

TEST_F(GLTest, CullModesKeepTheirWindingOnScreen) {
    struct Case {
        TRenderer::ECullMode mode;
        bool ccwShown;
        bool cwShown;
    };
    Case const cases[] = {
        {TRenderer::kCullNone, true, true},
        {TRenderer::kCullKeepCounterClockwise, true, false},
        {TRenderer::kCullKeepClockwise, false, true},
    };
    for (Case const& c : cases) {
        R()->BeginDraw(false);
        mGL.ClearTo(0, 0, 0, 1);
        {
            TBegin2d block;
            R()->SetCullMode(c.mode);
            // Counter-clockwise as seen (y down): top-left, bottom-left, top-right.
            TTransformedLitVert ccw[3] = {};
            TTransformedLitVert cw[3] = {};
            float const a[3][2] = {{0, 0}, {0, 20}, {20, 0}};
            // Top-left, top-right, bottom-left: the opposite winding, 40 pixels further right so
            // the two triangles do not overlap.
            float const b[3][2] = {{40, 0}, {60, 0}, {40, 20}};
            for (int i = 0; i < 3; ++i) {
                ccw[i].x = a[i][0];
                ccw[i].y = a[i][1];
                cw[i].x = b[i][0];
                cw[i].y = b[i][1];
                ccw[i].diffuse = cw[i].diffuse = kWhite;
            }
            R()->DrawVertices(TRenderer::kDrawTriangles, TVertexSet(ccw, 3));
            R()->DrawVertices(TRenderer::kDrawTriangles, TVertexSet(cw, 3));
            // Put back to no culling so that later drawing does not lose triangles by their
            // winding.
            R()->SetCullMode(TRenderer::kCullNone);
        }
        // Both probes lie 3 pixels in and 3 down from a right-angled corner, well inside triangles
        // with sides of 20.
        EXPECT_EQ(Pixel(3, 3) == RGBA(255, 255, 255, 255), c.ccwShown) << c.mode;
        EXPECT_EQ(Pixel(43, 3) == RGBA(255, 255, 255, 255), c.cwShown) << c.mode;
        R()->EndDraw(true);
    }
}

TEST_F(GLTest, FillRectIsRelativeToTheViewportAndCutToIt) {
    R()->BeginDraw(false);
    mGL.ClearTo(1, 1, 1, 1);
    R()->PushViewport(TRect(100, 50, 200, 150));
    R()->FillRect(TURect(0, 0, 10, 10), TColor(1, 0, 0, 0.5f), boost::shared_ptr<TTexture>());
    // On the display this runs from (190, 140) to (250, 200). The viewport ends at (200, 150), so
    // (199, 149) is the last pixel filled.
    R()->FillRect(TURect(90, 90, 150, 150), TColor(0, 1, 0, 1), boost::shared_ptr<TTexture>());
    R()->FillRect(TURect(200, 200, 300, 300), TColor(0, 0, 1, 1), boost::shared_ptr<TTexture>());  // outside
    R()->PopViewport();
    // The fill replaces the pixel instead of blending: over white, the half alpha is stored as 128
    // and green and blue drop to 0.
    ExpectNear(Pixel(100, 50), RGBA(255, 0, 0, 128), 1, "replaced, alpha included");
    ExpectNear(Pixel(109, 59), RGBA(255, 0, 0, 128), 1, "inside");
    EXPECT_EQ(Pixel(110, 59), RGBA(255, 255, 255, 255));
    EXPECT_EQ(Pixel(99, 50), RGBA(255, 255, 255, 255));
    EXPECT_EQ(Pixel(199, 149), RGBA(0, 255, 0, 255));
    EXPECT_EQ(Pixel(200, 149), RGBA(255, 255, 255, 255));
    EXPECT_EQ(Pixel(199, 150), RGBA(255, 255, 255, 255));
    EXPECT_EQ(Pixel(250, 200), RGBA(255, 255, 255, 255));  // an empty cut fills nothing
    R()->EndDraw(true);
}

// A frame fill clears its rectangle inside the clip: the same bytes as drawing the rectangle
// unblended in that colour.
TEST_F(GLTest, FrameFillsGiveTheBytesOfAnUnblendedRectangle) {
    // The thirds and tenths test rounding to bytes, the near-zero and near-one values its ends,
    // and the last colour the clamping of values outside 0 to 1.
    TColor const colours[] = {TColor(0.5f, 0.5f, 0.5f, 0.5f), TColor(1 / 3.0f, 2 / 3.0f, 0.1f, 0.7f),
                              TColor(0.2f, 0.4f, 0.6f, 1.0f), TColor(0.999f, 0.001f, 0.0039f, 0.0f),
                              TColor(1.5f, -0.5f, 0.25f, 2.0f)};
    // Reads the top-left 300 by 200 pixels of the display. OpenGL returns rows from the bottom up,
    // so the first row in the buffer is display row 199.
    auto const region = [] {
        std::vector<unsigned char> rgba(300 * 200 * 4);
        glFinish();
        glReadPixels(0, kHeight - 200, 300, 200, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    };
    for (int pass = 0; pass < 2 * 5; ++pass) {
        TColor const& c = colours[pass % 5];
        bool const in2d = pass >= 5;  // the scissor test is on in a 2D block
        SCOPED_TRACE(pass);
        // The fill, clipped (the clip holds where the scissor test is on).
        R()->BeginDraw(false);
        mGL.ClearTo(1, 1, 1, 1);
        // Held by pointer because only half the passes want a 2D block, and because it must end
        // before EndDraw.
        std::unique_ptr<TBegin2d> block(in2d ? new TBegin2d() : nullptr);
        R()->PushClippingRectangle(TURect(30, 20, 250, 170));
        R()->FillRect(TURect(10, 10, 200, 150), c, boost::shared_ptr<TTexture>());
        R()->PopClippingRectangle();
        std::vector<unsigned char> const filled = region();
        block.reset();
        R()->EndDraw(true);
        // The rectangle drawn, unblended and untextured, under the same clip.
        R()->BeginDraw(false);
        mGL.ClearTo(1, 1, 1, 1);
        block.reset(in2d ? new TBegin2d() : nullptr);
        R()->PushClippingRectangle(TURect(30, 20, 250, 170));
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // One unit is one display pixel, with y pointing up, which is why the rectangle below
        // takes its rows from kHeight.
        glOrtho(0, kWidth, 0, kHeight, 1.0, -1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        // The projection spans the whole display, so the viewport has to as well, or the rectangle
        // would be scaled and moved.
        glViewport(0, 0, kWidth, kHeight);
        glColor4f(c.r, c.g, c.b, c.a);
        glRecti(10, kHeight - 10, 200, kHeight - 150);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        // Leaves the model-view matrix selected, as the pushes and pops above changed the matrix
        // mode.
        glMatrixMode(GL_MODELVIEW);
        std::vector<unsigned char> const drawn = region();
        R()->PopClippingRectangle();
        block.reset();
        R()->EndDraw(true);
        // Counts all differing bytes but remembers only the first. With no difference first stays
        // 0, still a valid index for the message.
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < filled.size(); ++i)
            if (filled[i] != drawn[i] && differing++ == 0) first = i;
        EXPECT_EQ(0u, differing) << "first at byte " << first << ": " << int(filled[first]) << " filled, "
                                 << int(drawn[first]) << " drawn";
        // Green of a pixel inside both the clip and the fill. The clear left it at 255 and no
        // colour in the table has a green above 2/3, so 255 would mean that two empty pictures
        // were compared.
        EXPECT_NE(filled[(100 * 300 + 100) * 4 + 1], 255) << "nothing filled";
    }
}

// Takes y in OpenGL's rows, counted from the bottom, without a flip. The starting value -1 lies
// outside the depth range, so a read that failed stands out.
float DepthAt(int x, int y) {
    float depth = -1.0f;
    glFinish();
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
}

TEST_F(GLTest, DepthBufferIsClearedOnceSomethingInTheFrameTestsDepth) {
    GLboolean const scissor = glIsEnabled(GL_SCISSOR_TEST);
    // Depth left by an earlier frame's 3D drawing.
    R()->BeginDraw(false);
    // glClear obeys both the scissor box and the depth mask. The first is turned off and the
    // second on, so 0.25 reaches the whole buffer.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The clear value is lasting state; back at 1.0, a later depth clear gives the far plane
    // again.
    glClearDepth(1.0);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    R()->EndDraw(false);
    // A 2D-only frame leaves the depth buffer alone; the first 3D block clears it.
    R()->BeginDraw(false);
    {
        TBegin2d block;
        DrawQuad(0, 0, 32, 32, kWhite);
    }
    EXPECT_FLOAT_EQ(DepthAt(100, 100), 0.25f);
    // The clear waits for the first 3D block, so 2D-only frames do not pay for it.
    ASSERT_TRUE(H()->Begin3d());
    EXPECT_FLOAT_EQ(DepthAt(100, 100), 1.0f);
    // The far corner shows that the clear covered the whole buffer.
    EXPECT_FLOAT_EQ(DepthAt(1023, 767), 1.0f);
    H()->End3d();
    R()->EndDraw(true);
}

}  // namespace
