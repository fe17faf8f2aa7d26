// A display handler that draws nothing: the renderer's back end until a real one is
// installed (tools, headless tests, a core built without OpenGL). It keeps the display size,
// the viewport stack, the clip rectangle and the options as a back end would, opens every
// frame, render target and 2D block asked for, and counts what reaches it. A presented frame
// is handed to the display host's SwapBuffers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/math/rect.h"
#include "core/render/displayhandler.h"

class TNullDisplayHandler : public TDisplayHandler {
public:
    void SetDisplay(unsigned int width, unsigned int height, bool fullscreen, bool, bool, bool) override;
    void GetDisplaySize(unsigned int* width, unsigned int* height) const override;

    bool BeginDraw(bool) override { return true; }
    void EndDraw(bool) override {}
    void PostEndDraw(bool present) override;
    bool BeginRenderTarget(boost::shared_ptr<TTexture>, TRenderer::ERenderTargetMode) override {
        return true;
    }
    void EndRenderTarget() override {}
    bool Begin2d() override { return true; }
    void End2d() override {}

    void SetTexture(boost::shared_ptr<TTexture> const&) override {}
    void SetBlendMode(TRenderer::EBlendMode) override {}
    void SetCullMode(TRenderer::ECullMode) override {}
    bool GetTextureSquareFlag() const override;
    void SetOption(str name, str value) override;
    str GetOption(str name) const override;

    void PushViewport(int left, int top, int right, int bottom) override;
    void SetViewport(int left, int top, int right, int bottom) override;
    void PopViewport() override;
    void GetViewport(int* left, int* top, int* right, int* bottom) const override;
    void SetClipRectangle(TURect const& rect) override { mClip = rect; }

    void DrawVertices(TRenderer::EDrawType, TVertexSet const&) override { ++mDrawCount; }
    void DrawIndexedVertices(TRenderer::EDrawType, TVertexSet const&, unsigned short*, int) override {
        ++mDrawCount;
    }
    void FillRect(int, int, int, int, TColor const&, boost::shared_ptr<TTexture>) override { ++mFillCount; }
    void HoldPreviousFrames(bool) override {}
    void BeginQuadBatch() override {}
    void EndQuadBatch() override {}

    // What reached the handler: vertex draws, rectangle fills and presented frames.
    unsigned int GetDrawCount() const { return mDrawCount; }
    unsigned int GetFillCount() const { return mFillCount; }
    unsigned int GetPresentCount() const { return mPresentCount; }
    TURect GetClipRectangle() const { return mClip; }

private:
    unsigned int mWidth = 0;
    unsigned int mHeight = 0;
    std::vector<TRect> mViewports;
    TRect mViewport;
    TURect mClip;
    std::map<std::string, std::string> mOptions;
    unsigned int mDrawCount = 0;
    unsigned int mFillCount = 0;
    unsigned int mPresentCount = 0;
};
