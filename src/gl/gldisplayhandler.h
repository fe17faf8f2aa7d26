// The OpenGL back end of the renderer (OpenGL 1.x fixed function, vertex arrays). It holds
// the whole drawing state (display size, viewport stack, clip rectangle, blend, cull,
// filtering and wrap modes, matrices, current texture, render target, software cursor,
// options) and sets the matching OpenGL state when a draw arrives.
//
// Coordinates: the display is W x H pixels with rows counted downwards from the top;
// OpenGL counts rows upwards. A render target of height h uses the top-left corner of the
// back buffer with its rows kept top-down: target row y is OpenGL row H - h + y.
#pragma once

#include <boost/shared_ptr.hpp>
#include <vector>

#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/color32.h"
#include "core/math/mat4.h"
#include "core/math/point.h"
#include "core/math/rect.h"
#include "core/math/urect.h"
#include "core/render/displayhandler.h"
#include "core/render/frametimering.h"
#include "core/render/renderer.h"
#include "core/render/vertices.h"
#include "gl/glbackbuffer.h"
#include "gl/glframefences.h"
#include "gl/gllighting.h"
#include "gl/glstatecache.h"
#include "gl/gltargetbuffer.h"

class TTexture;
class TVertexSet;
class TDisplayHost;

struct TGLViewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class TGLDisplayHandler : public TDisplayHandler {
public:
    static TGLDisplayHandler* CreateInstance();
    static TGLDisplayHandler* GetInstance() { return mTheHandler; }
    ~TGLDisplayHandler() override;
    TGLDisplayHandler(TGLDisplayHandler const&) = delete;
    TGLDisplayHandler& operator=(TGLDisplayHandler const&) = delete;

    // Display set-up, with the platform's OpenGL context current. The flags are unused.
    void SetDisplay(unsigned int width, unsigned int height, bool fullscreen, bool, bool, bool) override;
    void RebuildDisplay() {}
    bool IsFullscreen() const;
    void GetDisplay(unsigned int* width, unsigned int* height, bool* fullscreen) const;
    void GetDisplaySize(unsigned int* width, unsigned int* height) const override;
    TPoint GetMouse() const;

    // Frames.
    bool BeginDraw(bool keepPrevious) override;
    void EndDraw(bool present) override;
    void PostEndDraw(bool present) override;
    void HoldPreviousFrames(bool hold) override;
    // Whether the frame being drawn goes straight to the window's back buffer.
    bool DrawsDirect() const { return mBackBuffer.IsDirect(); }

    // Modes.
    bool Begin2d() override;
    void End2d() override;
    bool Begin3d();
    void End3d();

    // Viewports (left, top, right, bottom) and the clip rectangle.
    void PushViewport(int left, int top, int right, int bottom) override;
    void SetViewport(int left, int top, int right, int bottom) override;
    void PopViewport() override;
    void GetViewport(int* left, int* top, int* right, int* bottom) const override;
    void SetClipRectangle(TURect const& rect) override;

    // Drawing state.
    void SetBlendMode(TRenderer::EBlendMode mode) override { mBlendMode = mode; }
    int GetBlendMode() const { return mBlendMode; }
    bool BlendsOver() const override { return mBlendMode == TRenderer::kBlendNormal && !InAlphaTarget(); }
    void ApplyBlendMode();
    void SetCullMode(TRenderer::ECullMode mode) override;
    void SetFilteringMode(int mode) { mFilteringMode = mode; }
    void SetTextureMapMode(int wrapS, int wrapT) {
        mWrapS = wrapS;
        mWrapT = wrapT;
    }
    void ApplyFilteringMode(bool linearMagnification, bool mipmapped);
    void ApplyTextureMapMode();
    void SetTexture(boost::shared_ptr<TTexture> const& texture) override;

    // Matrices and lighting of the 3D path.
    void SetWorldMatrix(TMat4* matrix);
    void SetViewMatrix(TMat4* matrix);
    void SetProjectionMatrix(TMat4* matrix);
    void SetPerspectiveProjection(float zNear, float zFar, float fieldOfView, float aspect);
    void ApplyOrthogonalProjection();
    void SetMaterial(TMaterial* material);
    void SetLight(int slot, TLight* light);
    void ApplyLighting();

    bool GetTextureSquareFlag() const override { return mSquareOnly; }
    bool IsSquareOnly() const { return mSquareOnly; }
    // Quads that give the same pixels without blending are drawn without it (on by default;
    // tests and benchmarks switch it off to compare with blended drawing).
    static bool mOpaqueQuadsUnblended;
    bool RenderTargetIsScreen() const { return !mRenderTarget; }

    void SetOption(str name, str value) override;
    str GetOption(str name) const override;

    // The software cursor.
    void SetCursor(boost::shared_ptr<TTexture> image, TPoint hotSpot, bool);
    void DrawCursor();

    // Drawing.
    void DrawVertices(TRenderer::EDrawType type, TVertexSet const& vertices) override;
    void DrawIndexedVertices(TRenderer::EDrawType type, TVertexSet const& vertices, unsigned short* indices,
                             int indexCount) override;
    void FillRect(int left, int top, int right, int bottom, TColor const& color,
                  boost::shared_ptr<TTexture> target) override;
    bool BeginRenderTarget(boost::shared_ptr<TTexture> target, TRenderer::ERenderTargetMode mode) override;
    void EndRenderTarget() override;
    // A new array of red, green, blue, alpha bytes from packed colours found every stride
    // bytes; the caller frees it with delete[].
    static unsigned char* MakeColorArray(TColor32* first, unsigned int stride, unsigned int count);

    // Quad batching: between BeginQuadBatch and EndQuadBatch (nested pairs count), quads drawn
    // on the screen as fans of four vertices with the same texture and modes are queued and
    // drawn together as triangles: the same triangles in the same order, so the same pixels.
    // Whatever else reaches the back end (another kind of draw, a state change, a texture
    // upload, a frame or target change) draws the queue first; the outermost EndQuadBatch
    // draws what is left.
    void BeginQuadBatch() override { ++mBatchDepth; }
    void EndQuadBatch() override;
    void FlushQuadBatch() {
        if (!mBatch.empty()) DrawQuadBatch();
    }
    size_t GetQueuedQuadVertices() const { return mBatch.size(); }

    // For texture surfaces: bind through the state cache, and report deleted names or
    // state changed behind the back end's back.
    void BindTexture(unsigned int name) {
        FlushQuadBatch();
        mState.BindTexture(name);
    }
    void ForgetTexture(unsigned int name) {
        FlushQuadBatch();
        mState.ForgetTexture(name);
    }
    void InvalidateStateCache() {
        FlushQuadBatch();
        mState.Invalidate();
    }
    // Makes the back buffer the target of drawing again (after drawing elsewhere).
    void BindBackBuffer() {
        FlushQuadBatch();
        mBackBuffer.Bind();
    }
    bool HasBackBufferObject() const { return mBackBuffer.IsValid(); }
    // Presented frames the rasteriser may still be drawing (at most two).
    int GetFramesInFlight() const { return mFrameFences.GetPending(); }

private:
    TGLDisplayHandler();

    bool InAlphaTarget() const { return mRenderTarget && mRenderTargetMode == TRenderer::kTargetAlphaOnly; }
    int TargetHeight() const;
    void ScissorTo(int left, int top, int right, int bottom);
    void LoadWorldView();
    void DrawSet(TRenderer::EDrawType type, TVertexSet const& vertices, unsigned short* indices,
                 int indexCount);
    // The texture and modes a queued quad is drawn with.
    struct TBatchKey {
        unsigned int texture = 0;
        bool mipmapped = false;
        int blendMode = 0;
        int filteringMode = 0;
        int wrapS = 0;
        int wrapT = 0;
        bool operator==(TBatchKey const& o) const {
            return texture == o.texture && mipmapped == o.mipmapped && blendMode == o.blendMode &&
                   filteringMode == o.filteringMode && wrapS == o.wrapS && wrapT == o.wrapT;
        }
    };
    bool QueueQuad(TRenderer::EDrawType type, TVertexSet const& vertices, unsigned short* indices);
    void DrawQuadBatch();
    void ApplyTexture(unsigned int name, bool mipmapped);
    // Whether a quad of the current texture lays its texels one to one on the pixel grid.
    bool IsTexelAligned(TVertexSet const& vertices) const;
    // Whether a quad of the current texture under the current modes gives the same pixels drawn
    // without blending.
    bool CoversOpaquely(TVertexSet const& vertices, bool texelAligned) const;
    // Fills a rectangle of the frame (display pixels, rows from the top) inside the clip.
    void FillFrameRect(int left, int top, int right, int bottom, TColor const& color);
    void BindColors(unsigned char const* firstColor, unsigned int count);
    void DrawTextureQuad(TTexture& texture, int x, int y, bool opaque);
    void BindWhiteTexture();
    void FillOpaqueAlpha(TTexture& texture);
    void CopyBackAlpha(TTexture& texture);
    TDisplayHost* Host() const;
    bool FrameNeedsBufferPair(bool keepPrevious) const;
    void ClearPendingDepth();

    static TGLDisplayHandler* mTheHandler;

    int mOptionX = 0;
    int mOptionY = 0;
    std::vector<TGLViewport> mViewportStack;
    TGLViewport mViewport{0, 0, 320, 240};
    TGLViewport mDisplay{0, 0, 320, 240};
    TTexture* mCurrentSurface = nullptr;  // not owned: the renderer's current texture keeps it
    boost::shared_ptr<TTexture> mCursorTexture;
    TPoint mCursorHotSpot;
    float mDepthNear = -1.0f;
    float mDepthFar = 1.0f;
    TMat4 mWorld;
    TMat4 mView;
    TMat4 mProjection;
    TMat4 mWorldView;
    bool mSquareOnly = true;
    int mBlendMode = TRenderer::kBlendNormal;
    int mFilteringMode = 1;
    int mWrapS = 0;
    int mWrapT = 0;
    TLight* mLights[4] = {nullptr, nullptr, nullptr, nullptr};
    TURect mClip;
    boost::shared_ptr<TTexture> mRenderTarget;
    int mRenderTargetMode = 0;
    // A target larger than the display draws in a buffer of its own, which stands for the
    // display (its size in mDisplay) until the target ends.
    TGLTargetBuffer mTargetBuffer;
    bool mInTargetBuffer = false;
    TGLViewport mDisplayOutsideTarget{0, 0, 320, 240};
    TURect mClipOutsideTarget;
    bool mProjectionStale = true;
    bool mOrthoLoaded = false;  // the projection matrix holds the 2D projection of the viewport
    bool m3dMode = true;
    bool mDepthWrites = false;
    bool mDepthTest = false;
    bool mDepthClearPending = false;  // the frame's depth buffer is still to be cleared
    bool mAvoidFillRectIn16Bit = false;
    bool mHardwareCursors = false;

    // Frame-rate log switched on by the environment variable "VELMORA_SHOWFPS".
    int mShowFps = -1;  // not read yet
    TFrameTimeRing mFpsRing;
    uint32_t mLastFpsLog = 0;

    TGLBackBuffer mBackBuffer;
    TGLFrameFences mFrameFences;
    int mPreviousFrameHolds = 0;
    // Frames since the last one that started from its previous one: a caller that does so
    // without a hold keeps the buffer pair for a while.
    int mFramesSinceKeepPrevious = kKeepPreviousLinger;
    static constexpr int kKeepPreviousLinger = 120;
    TGLStateCache mState;
    bool mBgraColors = false;  // colours can be read as packed BGRA straight from the vertices
    GLuint mWhiteTexture = 0;
    std::vector<unsigned char> mColorScratch;
    int mBatchDepth = 0;
    std::vector<TTransformedLitVert> mBatch;    // four vertices a queued quad; kept between frames
    std::vector<unsigned short> mBatchIndices;  // two triangles a quad, made once
    TBatchKey mBatchKey;
};
