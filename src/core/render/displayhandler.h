// What the renderer draws through: the back end's display, frames, render targets, 2D blocks,
// drawing state, viewports, clip rectangle, draws, fills and options. The renderer keeps the
// draw-state rules and forwards each call here.
//
// A back end (the OpenGL one: TGLDisplayHandler) installs its maker once at start-up
// (TRenderer::SetDisplayHandlerMaker); a renderer made without one draws through
// TNullDisplayHandler.
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/math/color.h"
#include "core/math/urect.h"
#include "core/render/renderer.h"

class TTexture;
class TVertexSet;

class TDisplayHandler {
public:
    virtual ~TDisplayHandler() = default;

    // Display set-up, with the platform's context current. The flags are unused.
    virtual void SetDisplay(unsigned int width, unsigned int height, bool fullscreen, bool, bool, bool) = 0;
    virtual void GetDisplaySize(unsigned int* width, unsigned int* height) const = 0;

    // Frames: the display host opens and closes them around the platform's own work;
    // PostEndDraw, after the renderer's end-of-frame work, presents the picture.
    virtual bool BeginDraw(bool keepPrevious) = 0;
    virtual void EndDraw(bool present) = 0;
    virtual void PostEndDraw(bool present) = 0;
    // Counted: while held, every frame presented is kept so that the next can start from it
    // (BeginDraw(true)). A back end may draw faster while nothing holds them.
    virtual void HoldPreviousFrames(bool hold) = 0;
    virtual bool BeginRenderTarget(boost::shared_ptr<TTexture> target, TRenderer::ERenderTargetMode mode) = 0;
    virtual void EndRenderTarget() = 0;
    virtual bool Begin2d() = 0;
    virtual void End2d() = 0;

    // Drawing state.
    virtual void SetTexture(boost::shared_ptr<TTexture> const& texture) = 0;
    virtual void SetBlendMode(TRenderer::EBlendMode mode) = 0;
    virtual void SetCullMode(TRenderer::ECullMode mode) = 0;
    // Whether draws now blend their colour over the target by its alpha (the normal mode into the
    // screen or a colour target): what a picture made ahead of time must assume.
    virtual bool BlendsOver() const { return false; }
    // Whether texture surfaces must be square (with power-of-two sides).
    virtual bool GetTextureSquareFlag() const = 0;
    virtual void SetOption(str name, str value) = 0;
    virtual str GetOption(str name) const = 0;

    // Viewports (display pixels: left, top, right, bottom) and the clip rectangle. Set
    // replaces the last viewport, or is appended while the stack is empty.
    virtual void PushViewport(int left, int top, int right, int bottom) = 0;
    virtual void SetViewport(int left, int top, int right, int bottom) = 0;
    virtual void PopViewport() = 0;
    virtual void GetViewport(int* left, int* top, int* right, int* bottom) const = 0;
    virtual void SetClipRectangle(TURect const& rect) = 0;

    // Drawing.
    virtual void DrawVertices(TRenderer::EDrawType type, TVertexSet const& vertices) = 0;
    virtual void DrawIndexedVertices(TRenderer::EDrawType type, TVertexSet const& vertices,
                                     unsigned short* indices, int indexCount) = 0;
    // Into the target texture's own pixels, or onto the frame when there is none.
    virtual void FillRect(int left, int top, int right, int bottom, TColor const& color,
                          boost::shared_ptr<TTexture> target) = 0;
    // Quads drawn between these calls (nested pairs count) may be drawn together.
    virtual void BeginQuadBatch() = 0;
    virtual void EndQuadBatch() = 0;
};
