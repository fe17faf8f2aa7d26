// The one object through which the engine and the game draw. It keeps the draw-state
// machine (frame open, render target open, 2D block), the clip-rectangle stack, the
// current and capture textures and the frame rate, and forwards drawing to its display
// handler, which it owns: the back end's (installed at start-up), else a null one.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/rect.h"
#include "core/math/urect.h"

class TTexture;
class TVertexSet;
class TDisplayHost;
class TDisplayHandler;
class TRendererData;

// Called first by every EndDraw when set.
extern void (*gPostDrawFunc)();

class TRenderer {
public:
    enum EBlendMode {
        kBlendNormal = 0,
        kBlendOpaque = 1,
        kBlendAdditiveAlpha = 2,
        kBlendSubtractive = 3,
        kBlendMultiplicative = 4,
    };
    // Primitive of a vertex draw; 0 and every value above 6 draw points. Quads are fans.
    enum EDrawType {
        kDrawPoints = 1,
        kDrawLines = 2,
        kDrawLineStrip = 3,
        kDrawTriangles = 4,
        kDrawTriangleStrip = 5,
        kDrawTriangleFan = 6,
    };
    // Which triangles survive, by their winding as seen in the finished picture (y down).
    enum ECullMode {
        kCullNone = 1,
        kCullKeepCounterClockwise = 2,
        kCullKeepClockwise = 3,
    };
    // How a render target starts and what is copied back into its texture.
    enum ERenderTargetMode {
        kTargetOpaque = 0,         // buffer as it is; colour copied back, alpha set to 255
        kTargetWithAlpha = 1,      // buffer as it is; colour and alpha copied back
        kTargetOverOpaque = 2,     // texture drawn in first; colour back, alpha 255
        kTargetOverWithAlpha = 3,  // texture drawn in first; colour and alpha back
        kTargetAlphaOnly = 4,      // cleared; coverage copied into the texture's alpha only
    };

    static TRenderer* GetInstance();
    // The renderer when one exists; never creates it.
    static TRenderer* PeekInstance() { return mInstance; }
    static void ShutDown();
    // The back end's display handler maker, installed once at start-up; renderers made
    // from then on draw through its handler. Null: the null handler (draws nothing).
    using TDisplayHandlerMaker = TDisplayHandler* (*)();
    static void SetDisplayHandlerMaker(TDisplayHandlerMaker maker);

    TRenderer(TRenderer const&) = delete;
    TRenderer& operator=(TRenderer const&) = delete;

    // The platform's display layer; not owned. Null restores the defaults (no window).
    void SetDisplayHost(TDisplayHost* host);
    TDisplayHost* GetDisplayHost() const;

    // Frames, render targets and 2D blocks.
    bool BeginDraw(bool keepPrevious);
    void EndDraw(bool present);
    // Counted: a caller that starts frames from the previous one (BeginDraw(true)) holds the
    // previous frames while it exists, so that its first such frame has one to start from.
    void HoldPreviousFrames(bool hold);
    bool BeginRenderTarget(boost::shared_ptr<TTexture> target, ERenderTargetMode mode);
    void EndRenderTarget();
    bool Begin2d();
    void End2d();
    bool In2d() const;
    bool In3d() const;
    bool InDraw() const;

    // Drawing state.
    void SetTexture(boost::shared_ptr<TTexture> texture);
    void SetBlendMode(EBlendMode mode);
    void SetCullMode(ECullMode mode);
    // Whether draws now blend over the target by their alpha (the normal blend mode, not into an
    // alpha-only target).
    bool BlendsOver() const;
    void DrawVertices(EDrawType type, TVertexSet const& vertices);
    void DrawIndexedVertices(EDrawType type, TVertexSet const& vertices, unsigned short* indices,
                             unsigned int indexCount);
    bool GetTextureSquareFlag();
    // Between these calls (nested pairs count) the back end may draw quads that share a
    // texture and modes together; the pixels are the same. The outermost End draws what is
    // still queued. Sprite trees draw inside such a pair.
    void BeginQuadBatch();
    void EndQuadBatch();

    // Viewports (display pixels, left, top, right, bottom).
    void PushViewport(TRect const& rect);
    void PopViewport();
    void GetViewport(TRect* rect);

    // Clip rectangles: the last entry is in force.
    void PushClippingRectangle(TURect const& rect);
    void PopClippingRectangle();
    void SetClippingRectangle(TURect const& rect);
    TURect GetClippingRectangle();

    // Without a target the rectangle is relative to the viewport and cut to it.
    void FillRect(TURect const& rect, TColor const& color, boost::shared_ptr<TTexture> target);
    void SetOption(str name, str value);
    str GetOption(str name);
    bool ToggleHUD();
    float GetFrameRate() const;
    boost::shared_ptr<TTexture> GetCaptureTexture();
    void SetCaptureTexture(boost::shared_ptr<TTexture> texture);

    TDisplayHandler* GetDisplayHandler() const { return mHandler; }

private:
    TRenderer();
    ~TRenderer();
    void ApplyClip();

    static TRenderer* mInstance;
    TRendererData* mData;
    TDisplayHandler* mHandler;
};
