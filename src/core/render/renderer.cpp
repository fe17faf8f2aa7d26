/*
 * Guards the order of drawing calls and forwards the permitted ones to the display handler. Screen
 * frames go through the display host, which reaches the handler in turn, while render targets and
 * 2D blocks go to the handler directly. The flags in mData record which block is open: Begin2d
 * needs a frame or render target, and vertex draws need a 2D or 3D block. The clip stack is kept
 * here, the viewport stack in the handler.
 */
#include "core/render/renderer.h"

#include <utility>

#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/render/displayhandler.h"
#include "core/render/displayhost.h"
#include "core/render/nulldisplayhandler.h"
#include "core/render/rendererdata.h"
#include "core/render/texturelink.h"
#include "core/render/vertexset.h"

// Called at the start of EndDraw, while the frame is still open; null means no hook.
void (*gPostDrawFunc)() = nullptr;

TRenderer* TRenderer::mInstance = nullptr;

namespace {
// Frames open and close on the back end directly until the platform installs its host.
TDisplayHost gDefaultHost;
// Read once, when the renderer is constructed, so a maker installed later does not change an
// existing renderer.
TRenderer::TDisplayHandlerMaker gDisplayHandlerMaker = nullptr;
}  // namespace

void TRenderer::SetDisplayHandlerMaker(TDisplayHandlerMaker maker) {
    gDisplayHandlerMaker = maker;
}

TRenderer* TRenderer::GetInstance() {
    // mInstance stays null until the constructor returns, so a display handler maker must not call
    // GetInstance.
    if (!mInstance) mInstance = new TRenderer();
    return mInstance;
}

void TRenderer::ShutDown() {
    delete mInstance;
    mInstance = nullptr;
}

TRenderer::TRenderer()
    : mData(new TRendererData()),
      mHandler(gDisplayHandlerMaker ? gDisplayHandlerMaker() : new TNullDisplayHandler()) {
    mData->mHost = &gDefaultHost;
}

TRenderer::~TRenderer() {
    // The handler is owned and goes first, while mData still exists. The display host is not owned
    // and is left alone.
    delete mHandler;
    delete mData;
}

void TRenderer::SetDisplayHost(TDisplayHost* host) {
    // Null brings back the default host, so mHost can be used without a check. An installed host
    // must outlive its use here.
    mData->mHost = host ? host : &gDefaultHost;
}

TDisplayHost* TRenderer::GetDisplayHost() const {
    return mData->mHost;
}

bool TRenderer::BeginDraw(bool keepPrevious) {
    mData->mInFrame = mData->mHost->BeginDraw(keepPrevious);
    return mData->mInFrame;
}

void TRenderer::HoldPreviousFrames(bool hold) {
    mHandler->HoldPreviousFrames(hold);
}

void TRenderer::EndDraw(bool present) {
    if (gPostDrawFunc) gPostDrawFunc();
    mData->mHost->EndDraw(present);
    mData->mFrameTimes.Add(TPlatform::Timer());
    // mInFrame is still set at this point, so Begin2d would still be accepted. The overlay has to
    // come before PostEndDraw, which presents the picture.
    if (mData->mOverlayShown) mData->mOverlay.Draw(mData->mFrameTimes.GetRate());
    mData->mInFrame = false;
    mHandler->PostEndDraw(present);
}

bool TRenderer::BeginRenderTarget(boost::shared_ptr<TTexture> target, ERenderTargetMode mode) {
    // Render targets neither nest nor open inside a screen frame, because EndRenderTarget clears
    // both flags without restoring an earlier state.
    if (!target || texturelink::IsSimple(*target) || mData->mInFrame || mData->mInRenderTarget) return false;
    bool const opened = mHandler->BeginRenderTarget(target, mode);
    mData->mInFrame = opened;
    mData->mInRenderTarget = opened;
    return opened;
}

// Call this only after BeginRenderTarget returned true: it does not check, and it would also mark
// an open screen frame as closed.
void TRenderer::EndRenderTarget() {
    mHandler->EndRenderTarget();
    mData->mInFrame = false;
    mData->mInRenderTarget = false;
}

bool TRenderer::Begin2d() {
    if (mData->mIn2d) {
        WriteDbg("Begin2d called when already in Begin2d state");
        // Refusing a nested block lets TBegin2d leave the outer one open, since it closes only
        // what it opened.
        return false;
    }
    if (!mData->mInFrame && !mData->mInRenderTarget) {
        WriteDbg("ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!");
        return false;
    }
    mData->mIn2d = mHandler->Begin2d();
    return mData->mIn2d;
}

void TRenderer::End2d() {
    if (!mData->mIn2d) {
        WriteDbg("End2d called when not in Begin2d state");
        return;
    }
    // Only a warning: the block is still closed below, otherwise mIn2d would stay set and every
    // later Begin2d would be refused.
    if (!mData->mInFrame && !mData->mInRenderTarget)
        WriteDbg("ERROR: Calling End2d after EndDraw or EndRenderTarget!");
    mHandler->End2d();
    mData->mIn2d = false;
}

bool TRenderer::In2d() const {
    return mData->mIn2d;
}
bool TRenderer::In3d() const {
    return mData->mIn3d;
}
bool TRenderer::InDraw() const {
    return mData->mInFrame || mData->mInRenderTarget;
}

void TRenderer::SetTexture(boost::shared_ptr<TTexture> texture) {
    // A simple texture is never drawn: the following draws go untextured.
    if (texture && texturelink::IsSimple(*texture)) texture.reset();
    // The shared pointer kept here holds the texture alive while it is selected.
    mData->mCurrentTexture = std::move(texture);
    mHandler->SetTexture(mData->mCurrentTexture);
}

void TRenderer::SetBlendMode(EBlendMode mode) {
    mHandler->SetBlendMode(mode);
}

bool TRenderer::BlendsOver() const {
    return mHandler->BlendsOver();
}

void TRenderer::SetCullMode(ECullMode mode) {
    mHandler->SetCullMode(mode);
}

void TRenderer::DrawVertices(EDrawType type, TVertexSet const& vertices) {
    if (!mData->mIn2d && !mData->mIn3d) {
        WriteDbg("DrawVertices called when not in Begin2d or Begin3d state");
        return;
    }
    mHandler->DrawVertices(type, vertices);
}

void TRenderer::DrawIndexedVertices(EDrawType type, TVertexSet const& vertices, unsigned short* indices,
                                    unsigned int indexCount) {
    if (!mData->mIn2d && !mData->mIn3d) {
        WriteDbg("DrawIndexedVertices called when not in Begin2d or Begin3d state");
        return;
    }
    mHandler->DrawIndexedVertices(type, vertices, indices, static_cast<int>(indexCount));
}

void TRenderer::BeginQuadBatch() {
    mHandler->BeginQuadBatch();
}

void TRenderer::EndQuadBatch() {
    mHandler->EndQuadBatch();
}

bool TRenderer::GetTextureSquareFlag() {
    return mHandler->GetTextureSquareFlag();
}

void TRenderer::PushViewport(TRect const& rect) {
    mHandler->PushViewport(rect.left, rect.top, rect.right, rect.bottom);
}

void TRenderer::PopViewport() {
    mHandler->PopViewport();
}

void TRenderer::GetViewport(TRect* rect) {
    mHandler->GetViewport(&rect->left, &rect->top, &rect->right, &rect->bottom);
}

void TRenderer::ApplyClip() {
    // Needs a non-empty stack; the callers make sure of that.
    mHandler->SetClipRectangle(mData->mClipStack.back());
}

void TRenderer::PushClippingRectangle(TURect const& rect) {
    // The rectangle applies as given and is not cut to the one below it.
    mData->mClipStack.push_back(rect);
    ApplyClip();
}

void TRenderer::PopClippingRectangle() {
    // The bottom rectangle is never popped, so there is always one to go back to.
    if (mData->mClipStack.size() < 2) return;
    mData->mClipStack.pop_back();
    ApplyClip();
}

void TRenderer::SetClippingRectangle(TURect const& rect) {
    if (mData->mClipStack.empty())
        mData->mClipStack.push_back(rect);
    else
        mData->mClipStack.back() = rect;
    ApplyClip();
}

TURect TRenderer::GetClippingRectangle() {
    return mData->mClipStack.empty() ? TURect(0, 0, 0, 0) : mData->mClipStack.back();
}

void TRenderer::FillRect(TURect const& rect, TColor const& color, boost::shared_ptr<TTexture> target) {
    if (target) {
        // With a target the coordinates are the texture's own pixels, so no viewport offset or cut
        // applies.
        mHandler->FillRect(static_cast<int>(rect.left), static_cast<int>(rect.top),
                           static_cast<int>(rect.right), static_cast<int>(rect.bottom), color, target);
        return;
    }
    TRect viewport;
    GetViewport(&viewport);
    // The rectangle is relative to the viewport's corner. With viewport (100, 50, 300, 250), the
    // rectangle (10, 20, 250, 60) moves to (110, 70, 350, 110) and is cut to (110, 70, 300, 110).
    TRect const moved(
        static_cast<int32_t>(rect.left) + viewport.left, static_cast<int32_t>(rect.top) + viewport.top,
        static_cast<int32_t>(rect.right) + viewport.left, static_cast<int32_t>(rect.bottom) + viewport.top);
    TRect cut;
    cut.Intersect(moved, viewport);
    // An empty cut fills nothing (drawn as given, its corners would span the wrong area).
    if (cut.right <= cut.left || cut.bottom <= cut.top) return;
    mHandler->FillRect(cut.left, cut.top, cut.right, cut.bottom, color, boost::shared_ptr<TTexture>());
}

void TRenderer::SetOption(str name, str value) {
    // Noted here as well as forwarded, so GetOption can still ask the handler for it.
    if (name == "fps") mData->mFpsOption = value.to_int() != 0;
    mHandler->SetOption(name, value);
}

str TRenderer::GetOption(str name) {
    return mHandler->GetOption(name);
}

bool TRenderer::ToggleHUD() {
    bool const was = mData->mOverlayShown;
    mData->mOverlayShown = !was;
    // Returns the state before the switch, not the new one.
    return was;
}

float TRenderer::GetFrameRate() const {
    // Stays 0 at least until fifteen frames have ended, as the rate is measured when the ring
    // wraps.
    return mData->mFrameTimes.GetRate();
}

boost::shared_ptr<TTexture> TRenderer::GetCaptureTexture() {
    return mData->mCaptureTexture;
}

void TRenderer::SetCaptureTexture(boost::shared_ptr<TTexture> texture) {
    // Null withdraws the request without any check. A texture must match the screen window's size
    // exactly; a refused one leaves the earlier request in place.
    if (texture) {
        unsigned int width = 0;
        unsigned int height = 0;
        if (!mData->mHost->GetScreenWindowSize(&width, &height)) {
            WriteDbg("SetCaptureTexture: no screen window to capture, texture ignored");
            return;
        }
        if (texturelink::GetWidth(*texture) != width || texturelink::GetHeight(*texture) != height) return;
    }
    mData->mCaptureTexture = texture;
}
