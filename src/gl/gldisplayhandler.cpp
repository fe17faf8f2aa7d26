/*
 * Turns the renderer's drawing calls into fixed-function OpenGL. SetDisplay prepares a context; a
 * frame then runs through BeginDraw, 2D or 3D blocks, EndDraw and PostEndDraw, which presents and
 * swaps. Texture, blend, filter and wrap modes are only remembered, and DrawSet applies them at
 * the draw. QueueQuad gathers screen quads instead, so methods that change matrices, clips or
 * targets flush that queue first. Callers count rows from the top and OpenGL from the bottom, so
 * mDisplay.height enters the conversions; a render target uses the top rows of the bound buffer
 * with its picture upside down.
 */
#include "gl/gldisplayhandler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/debug.h"
#include "core/platform/platform.h"
#include "core/render/displayhost.h"
#include "core/render/drawspec.h"
#include "core/render/texturelink.h"
#include "core/render/vertexset.h"
#include "gl/gltexturedata.h"

// Points at the handler constructed last; the destructor clears it only when it still points at
// the handler going away.
TGLDisplayHandler* TGLDisplayHandler::mTheHandler = nullptr;
bool TGLDisplayHandler::mOpaqueQuadsUnblended = true;

namespace {
// Indexed by the value of EDrawType, so the order must follow that enum; values 0 and 1 both draw
// points.
GLenum const kDrawTypes[7] = {GL_POINTS,    GL_POINTS,         GL_LINES,       GL_LINE_STRIP,
                              GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};

GLenum PrimitiveFor(int type) {
    return (type >= 0 && type <= 6) ? kDrawTypes[type] : GL_POINTS;
}

// The vertex kinds share one size of 32 bytes: position at 0, texture coordinates at 24, and
// between them either a normal at 12 or a packed colour at 16. mBatch is drawn with this stride as
// well, so TTransformedLitVert has to keep that size.
int const kVertexStride = 32;

TRect ViewportRect(TGLViewport const& v) {
    return TRect(v.x, v.y, v.x + v.width, v.y + v.height);
}

// OpenGL takes column-major matrices for column vectors: the same sixteen numbers as a
// row-major matrix for row vectors.
void LoadMatrix(TMat4 const& m) {
    GLfloat values[16];
    // m[3][0] to m[3][2], the translation of a row-vector matrix, land in values 12 to 14, where
    // OpenGL expects it.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) values[r * 4 + c] = m[r][c];
    glLoadMatrixf(values);
}

bool HasExtension(char const* name) {
    char const* extensions = reinterpret_cast<char const*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, name) != nullptr;
}
}  // namespace

TGLDisplayHandler* TGLDisplayHandler::CreateInstance() {
    return new TGLDisplayHandler();
}

TGLDisplayHandler::TGLDisplayHandler() {
    mTheHandler = this;
}

TGLDisplayHandler::~TGLDisplayHandler() {
    mRenderTarget.reset();
    mCursorTexture.reset();
    // With no context current (it went first) these calls do nothing.
    if (mWhiteTexture) glDeleteTextures(1, &mWhiteTexture);
    mBackBuffer.Release();
    if (mTheHandler == this) mTheHandler = nullptr;
}

TDisplayHost* TGLDisplayHandler::Host() const {
    return TRenderer::GetInstance()->GetDisplayHost();
}

// ---- Display and frames ----

void TGLDisplayHandler::SetDisplay(unsigned int width, unsigned int height, bool, bool, bool, bool) {
    FlushQuadBatch();
    mDepthNear = -1.0f;
    mDepthFar = 1.0f;
    // Set before the calls below: the back buffer, the viewport and the perspective all take their
    // size from mDisplay.
    mDisplay = TGLViewport{0, 0, static_cast<int>(width), static_cast<int>(height)};
    // The context may be new: nothing the cache remembers can be trusted.
    mState.Invalidate();
    mFrameFences.Forget();
    if (!mBackBuffer.Create(mDisplay.width, mDisplay.height) && TGLBackBuffer::Supported())
        WriteDbg("Could not make the %ux%u back buffer", width, height);
    mBgraColors = HasExtension("GL_ARB_vertex_array_bgra") || HasExtension("GL_EXT_vertex_array_bgra");
    // A new context would not know the texture of an earlier one.
    if (!mWhiteTexture || !glIsTexture(mWhiteTexture)) {
        unsigned char const white[4] = {255, 255, 255, 255};
        glGenTextures(1, &mWhiteTexture);
        mState.BindTexture(mWhiteTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default minifying filter wants mipmaps, and a texture without them would be
        // incomplete and act as if texturing were off.
        mState.TexParameter(GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        mState.TexParameter(GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    PushViewport(0, 0, mDisplay.width, mDisplay.height);
    TMat4 identity;
    SetWorldMatrix(&identity);
    SetViewMatrix(&identity);
    // 0.7853982 is a quarter of pi, 45 degrees. An aspect of zero takes the ratio from the visible
    // rectangle, so the viewport has to be pushed first.
    SetPerspectiveProjection(0.1f, 1000.0f, 0.7853982f, 0.0f);
    GLfloat const ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    GLfloat const localViewer = 1.0f;
    glLightModelfv(GL_LIGHT_MODEL_LOCAL_VIEWER, &localViewer);
    TMaterial material;
    material.diffuse = TColor(1, 1, 1, 1);
    material.ambient = TColor(0.5f, 0.5f, 0.5f, 1);
    material.specular = TColor(1, 1, 1, 1);
    material.emissive = TColor(0, 0, 0, 1);
    material.shininess = 1.0f;
    SetMaterial(&material);
    glPolygonMode(GL_FRONT, GL_FILL);
    // The scissor test stays on from here: SetClipRectangle only moves the box, and code that
    // needs the whole buffer turns the test off and on again.
    glEnable(GL_SCISSOR_TEST);
    glDepthFunc(GL_LEQUAL);
}

bool TGLDisplayHandler::IsFullscreen() const {
    return Host()->IsFullscreen();
}

void TGLDisplayHandler::GetDisplay(unsigned int* width, unsigned int* height, bool* fullscreen) const {
    GetDisplaySize(width, height);
    if (fullscreen) *fullscreen = IsFullscreen();
}

void TGLDisplayHandler::GetDisplaySize(unsigned int* width, unsigned int* height) const {
    if (width) *width = static_cast<unsigned int>(mDisplay.width);
    if (height) *height = static_cast<unsigned int>(mDisplay.height);
}

TPoint TGLDisplayHandler::GetMouse() const {
    return Host()->GetMouse();
}

void TGLDisplayHandler::HoldPreviousFrames(bool hold) {
    // Holds nest: two holds and one release leave the count at 1 and the pair in use. A release
    // without a hold leaves zero.
    mPreviousFrameHolds += hold ? 1 : (mPreviousFrameHolds > 0 ? -1 : 0);
}

// The pair of framebuffer objects is needed when a frame starts from the previous one, while a
// caller holds the previous frames (or started one lately), and when the picture is scaled or
// letter-boxed on its way to the window. Otherwise frames go straight to the window.
bool TGLDisplayHandler::FrameNeedsBufferPair(bool keepPrevious) const {
    // The linger keeps the pair for kKeepPreviousLinger - 1 frames after one that kept the
    // previous picture. If another such frame comes within that time, it finds its picture in the
    // pair and need not read the window's front buffer.
    if (keepPrevious || mPreviousFrameHolds > 0 || mFramesSinceKeepPrevious < kKeepPreviousLinger)
        return true;
    TPresentArea area;
    if (!Host()->GetPresentArea(&area) || area.width <= 0 || area.height <= 0) return false;
    return area.x != 0 || area.y != 0 || area.width != mDisplay.width || area.height != mDisplay.height ||
           area.drawableWidth != mDisplay.width || area.drawableHeight != mDisplay.height;
}

bool TGLDisplayHandler::BeginDraw(bool keepPrevious) {
    FlushQuadBatch();
    // Capped at the linger value, so the counter cannot overflow in a long run of frames that do
    // not keep the previous one.
    mFramesSinceKeepPrevious = keepPrevious ? 0 : std::min(mFramesSinceKeepPrevious + 1, kKeepPreviousLinger);
    if (mBackBuffer.IsValid()) {
        // Has to be read before SetDirect, after which IsDirect tells about the new frame.
        bool const wasDirect = mBackBuffer.IsDirect();
        mBackBuffer.SetDirect(!FrameNeedsBufferPair(keepPrevious));
        mBackBuffer.Bind();
        if (keepPrevious) {
            // Straight after direct frames the pair holds no picture: the window's front
            // buffer is the best there is.
            if (wasDirect)
                mBackBuffer.TakeWindowFront();
            else
                mBackBuffer.RestoreFront();
        }
    } else if (keepPrevious) {
        glReadBuffer(GL_FRONT);
        glDrawBuffer(GL_BACK);
        // glCopyPixels writes at the raster position; glWindowPos sets it in window pixels,
        // untouched by the loaded matrices.
        glWindowPos2i(0, 0);
        glCopyPixels(0, 0, mDisplay.width, mDisplay.height, GL_COLOR);
        glReadBuffer(GL_BACK);
        glDrawBuffer(GL_BACK);
    }
    // Most frames never test depth: the depth buffer is cleared when the first thing that
    // does begins (at once when depth testing is still on).
    mDepthClearPending = true;
    if (glIsEnabled(GL_DEPTH_TEST)) ClearPendingDepth();
    return true;
}

void TGLDisplayHandler::ClearPendingDepth() {
    if (!mDepthClearPending) return;
    mDepthClearPending = false;
    GLboolean const scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask and the scissor box, so both are opened for it; the mask then
    // returns to mDepthWrites, which must already hold the wanted value.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthMask(mDepthWrites ? GL_TRUE : GL_FALSE);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

void TGLDisplayHandler::EndDraw(bool present) {
    FlushQuadBatch();
    // mShowFps is negative until the environment has been read; later frames reuse the answer.
    if (mShowFps < 0) mShowFps = std::getenv("VELMORA_SHOWFPS") != nullptr ? 1 : 0;
    if (mShowFps) {
        uint32_t const now = TPlatform::Timer();
        if (mFpsRing.Add(now) && now - mLastFpsLog > 1000) {
            mLastFpsLog = now;
            WriteDbg("fps: %f", mFpsRing.GetRate());
        }
    }
    if (!present) {
        glFlush();
        return;
    }
    TDisplayHost* host = Host();
    // The cursor is drawn into the finished frame, so it has to come before PostEndDraw copies the
    // frame to the window. Begin2d goes through the renderer because DrawSet asks it whether a 2D
    // block is open; the block is closed only if it was opened here.
    if (host->IsForeground() && host->IsCursorShown() && host->IsMouseInContent()) {
        TRenderer* renderer = TRenderer::GetInstance();
        bool const opened = renderer->Begin2d();
        DrawCursor();
        if (opened) renderer->End2d();
    }
}

void TGLDisplayHandler::PostEndDraw(bool present) {
    FlushQuadBatch();
    TRenderer* renderer = TRenderer::GetInstance();
    boost::shared_ptr<TTexture> capture = renderer->GetCaptureTexture();
    // The finished picture goes to the window and stays as the front buffer before a
    // capture draws into the back buffer (a copy of the picture), so the capture's drawing
    // is never shown nor kept as the previous frame. A frame drawn straight into the window
    // goes through the pair for this: the capture needs a picture that the swap keeps.
    if (capture) mBackBuffer.TakeWindowPicture();
    if (present) {
        TPresentArea area;
        if (!Host()->GetPresentArea(&area)) area = TPresentArea();
        mBackBuffer.Present(area.drawableWidth, area.drawableHeight, area.x, area.y, area.width, area.height);
        // A capture works on the presented picture in the new back buffer, so the picture is
        // copied there only when one is wanted.
        mBackBuffer.Flip(static_cast<bool>(capture));
    }
    if (capture) {
        // Nothing is drawn in this first pass: ending the target is what copies the top left part
        // of the frame into the texture. Screen rows run upward in OpenGL, so texture row 0
        // receives the lowest of the copied rows and the picture is upside down.
        if (renderer->BeginRenderTarget(capture, TRenderer::kTargetOpaque)) renderer->EndRenderTarget();
        if (renderer->BeginRenderTarget(capture, TRenderer::kTargetOverOpaque)) {
            bool const opened = renderer->Begin2d();
            unsigned int const width = texturelink::GetWidth(*capture);
            unsigned int const height = texturelink::GetHeight(*capture);
            unsigned int internalWidth = 0;
            unsigned int internalHeight = 0;
            texturelink::GetInternalSize(*capture, &internalWidth, &internalHeight);
            float const u = internalWidth ? float(width) / float(internalWidth) : 1.0f;
            float const v = internalHeight ? float(height) / float(internalHeight) : 1.0f;
            TVec2 corners[4] = {TVec2(0, 0), TVec2(float(width), 0), TVec2(float(width), float(height)),
                                TVec2(0, float(height))};
            // Compared with DrawTextureQuad the two v values are swapped: the second pass draws
            // the texture upside down over itself, which turns the first pass's copy the right way
            // up. For an image 800 pixels wide in a surface of 1024, u is 0.78125.
            TVec2 const uv[2] = {TVec2(0, v), TVec2(u, 0)};
            TTransformedLitVert verts[4];
            CreateVertsFromRect(TVec2(0, 0), verts, corners, uv, TMat3(), 1.0f, TColor(1, 1, 1, 1));
            renderer->SetTexture(capture);
            renderer->SetBlendMode(TRenderer::kBlendOpaque);
            renderer->DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(verts, 4));
            if (opened) renderer->End2d();
            renderer->EndRenderTarget();
        }
        // A capture is taken once: without this the next frame would be captured too.
        renderer->SetCaptureTexture(boost::shared_ptr<TTexture>());
    }
    if (present) {
        Host()->SwapBuffers();
        mFrameFences.AfterPresent();
    }
}

// ---- Modes ----

bool TGLDisplayHandler::Begin2d() {
    FlushQuadBatch();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    mState.SetEnabled(GL_LIGHTING, false);
    glDisable(GL_CULL_FACE);
    mDepthTest = false;
    mDepthWrites = false;
    mBlendMode = TRenderer::kBlendNormal;
    mFilteringMode = 1;
    mWrapS = 0;
    mWrapT = 0;
    m3dMode = false;
    TMat4 identity;
    SetWorldMatrix(&identity);
    SetViewMatrix(&identity);
    // The orthographic matrix is loaded by the first draw that needs it. That draw goes out alone,
    // because QueueQuad refuses quads while the projection is stale; those after it can be queued.
    mProjectionStale = true;
    return true;
}

void TGLDisplayHandler::End2d() {
    FlushQuadBatch();
    m3dMode = false;
    TMat4 identity;
    SetWorldMatrix(&identity);
    SetViewMatrix(&identity);
}

bool TGLDisplayHandler::Begin3d() {
    FlushQuadBatch();
    // Paired with the pop in End3d. GL_ENABLE_BIT saves which tests are on, not the depth mask or
    // the front face.
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    m3dMode = true;
    // Set before ClearPendingDepth, which puts the depth mask back from it; with the value left by
    // Begin2d the block would not write depth.
    mDepthWrites = true;
    ClearPendingDepth();
    mBlendMode = TRenderer::kBlendNormal;
    mFilteringMode = 1;
    mWrapS = 1;
    mWrapT = 1;
    mDepthTest = true;
    mDepthWrites = true;
    SetCullMode(TRenderer::kCullKeepClockwise);
    TMat4 projection = mProjection;
    // A 2D block may have loaded its own matrix over the 3D one. mProjection still holds the
    // caller's last projection, without the axis changes, so it is adjusted and loaded anew.
    SetProjectionMatrix(&projection);
    return true;
}

void TGLDisplayHandler::End3d() {
    FlushQuadBatch();
    glPopAttrib();
    // The pop restores enables behind the cache's back.
    mState.Invalidate();
}

// ---- Viewports and clipping ----

int TGLDisplayHandler::TargetHeight() const {
    return mRenderTarget ? static_cast<int>(texturelink::GetHeight(*mRenderTarget)) : mDisplay.height;
}

void TGLDisplayHandler::PushViewport(int left, int top, int right, int bottom) {
    // SetViewport writes over the top entry, so a new one is needed first; otherwise the viewport
    // to return to would be lost.
    mViewportStack.push_back(TGLViewport{left, top, right - left, bottom - top});
    SetViewport(left, top, right, bottom);
}

void TGLDisplayHandler::SetViewport(int left, int top, int right, int bottom) {
    FlushQuadBatch();
    mProjectionStale = true;
    // The loaded matrix was built from the old viewport's size, so the next 2D draw has to build
    // another.
    mOrthoLoaded = false;
    mViewport = TGLViewport{left, top, right - left, bottom - top};
    // Before the display exists the stack may be empty: the viewport is appended.
    if (mViewportStack.empty())
        mViewportStack.push_back(mViewport);
    else
        mViewportStack.back() = mViewport;
    int const W = mDisplay.width;
    int const H = mDisplay.height;
    int const r = std::min(right, W);
    int const b = std::min(bottom, H);
    int const l = std::max(left, 0);
    int const t = std::max(top, 0);
    if (r - l <= 0 || b - t <= 0) return;
    // With H = 600, top 100 and bottom 300 the screen viewport starts at y = 600 - 100 - 200 =
    // 300. A target 256 rows high fills the rows from 600 - 256 = 344 up, its row 0 lowest, which
    // is the order in which EndRenderTarget copies them into the texture.
    if (mRenderTarget)
        glViewport(l, H - TargetHeight() + t, r - l, b - t);
    else
        glViewport(l, H - t - (b - t), r - l, b - t);
}

void TGLDisplayHandler::PopViewport() {
    // The last entry stays, so there is a viewport to return to.
    if (mViewportStack.size() < 2) return;
    mViewportStack.pop_back();
    TGLViewport const v = mViewportStack.back();
    SetViewport(v.x, v.y, v.x + v.width, v.y + v.height);
}

void TGLDisplayHandler::GetViewport(int* left, int* top, int* right, int* bottom) const {
    *left = mViewport.x;
    *top = mViewport.y;
    *right = mViewport.x + mViewport.width;
    *bottom = mViewport.y + mViewport.height;
}

void TGLDisplayHandler::ScissorTo(int left, int top, int right, int bottom) {
    // A rectangle of no or negative size clips everything.
    if (right - left <= 0 || bottom - top <= 0) {
        // glScissor rejects negative sizes and would leave the old box in force, so an empty box
        // is set instead.
        glScissor(0, 0, 0, 0);
        return;
    }
    int const H = mDisplay.height;
    if (mRenderTarget)
        glScissor(left, H - TargetHeight() + top, right - left, bottom - top);
    else
        glScissor(left, H - bottom, right - left, bottom - top);
}

void TGLDisplayHandler::SetClipRectangle(TURect const& rect) {
    FlushQuadBatch();
    mProjectionStale = true;
    // Kept as given, without the clamp, so that BeginRenderTarget can compare it with the display
    // and other methods can apply it again.
    mClip = rect;
    // Coordinates beyond the int range cannot be on any display: clamp before the
    // signed arithmetic of the scissor box.
    auto clamp = [](uint32_t v) { return static_cast<int>(std::min<uint32_t>(v, 0x3FFFFFFFu)); };
    ScissorTo(clamp(rect.left), clamp(rect.top), clamp(rect.right), clamp(rect.bottom));
}

// ---- Blending, culling, filtering, wrapping, texture ----

void TGLDisplayHandler::ApplyBlendMode() {
    // In an alpha target the colour channels collect alpha and each fragment's own alpha is one,
    // so normal blending adds up: 0.25 drawn over 0.25 gives 0.5. Elsewhere it is the usual mix by
    // the source's alpha.
    bool const alphaTarget = InAlphaTarget();
    switch (mBlendMode) {
        case TRenderer::kBlendNormal:
            mState.SetEnabled(GL_BLEND, true);
            mState.BlendFunc(GL_SRC_ALPHA, alphaTarget ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            break;
        case TRenderer::kBlendOpaque:
            mState.SetEnabled(GL_BLEND, false);
            break;
        case TRenderer::kBlendAdditiveAlpha:
            mState.SetEnabled(GL_BLEND, true);
            mState.BlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case TRenderer::kBlendSubtractive:
            mState.SetEnabled(GL_BLEND, true);
            // Outside an alpha target each channel becomes dst * (1 - src): a source of 0.25 over
            // 0.8 leaves 0.6.
            if (alphaTarget)
                mState.BlendFunc(GL_ONE, GL_ONE);
            else
                mState.BlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
            break;
        case TRenderer::kBlendMultiplicative:
            mState.SetEnabled(GL_BLEND, true);
            mState.BlendFunc(GL_ZERO, GL_SRC_COLOR);
            break;
        default:
            break;
    }
}

void TGLDisplayHandler::SetCullMode(TRenderer::ECullMode mode) {
    FlushQuadBatch();
    // A target's projection mirrors y, which turns clockwise outlines into counterclockwise ones,
    // so the front face is swapped to keep the same triangles.
    bool const screen = !mRenderTarget;
    switch (mode) {
        case TRenderer::kCullNone:
            glDisable(GL_CULL_FACE);
            break;
        case TRenderer::kCullKeepCounterClockwise:
            glEnable(GL_CULL_FACE);
            glFrontFace(screen ? GL_CCW : GL_CW);
            break;
        case TRenderer::kCullKeepClockwise:
            glEnable(GL_CULL_FACE);
            glFrontFace(screen ? GL_CW : GL_CCW);
            break;
        default:
            break;
    }
}

// Filters belong to the bound texture object, so the texture is bound first, as in ApplyTexture.
// For filtering modes other than 0 and 1 the texture keeps its filters.
void TGLDisplayHandler::ApplyFilteringMode(bool linearMagnification, bool mipmapped) {
    if (mFilteringMode == 0) {
        mState.TexParameter(GL_TEXTURE_MIN_FILTER, mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
        mState.TexParameter(GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else if (mFilteringMode == 1) {
        mState.TexParameter(GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        mState.TexParameter(GL_TEXTURE_MAG_FILTER, linearMagnification ? GL_LINEAR : GL_NEAREST);
    }
}

void TGLDisplayHandler::ApplyTextureMapMode() {
    auto wrap = [](int mode) -> GLint {
        switch (mode) {
            case 0:
                return GL_CLAMP_TO_EDGE;
            case 1:
                return GL_REPEAT;
            case 2:
                return GL_MIRRORED_REPEAT;
            default:
                // None of the three GL constants is zero, so zero can mean that the wrap mode
                // stays as it is.
                return 0;
        }
    };
    if (GLint const s = wrap(mWrapS)) mState.TexParameter(GL_TEXTURE_WRAP_S, s);
    if (GLint const t = wrap(mWrapT)) mState.TexParameter(GL_TEXTURE_WRAP_T, t);
}

// Only the raw pointer is kept, and DrawSet follows it: the caller has to keep the texture alive
// until another one is set.
void TGLDisplayHandler::SetTexture(boost::shared_ptr<TTexture> const& texture) {
    mCurrentSurface = texture.get();
}

void TGLDisplayHandler::BindWhiteTexture() {
    mState.BindTexture(mWhiteTexture);
    mState.SetEnabled(GL_TEXTURE_2D, true);
}

// ---- Matrices and lighting ----

void TGLDisplayHandler::LoadWorldView() {
    FlushQuadBatch();
    mWorldView = mWorld * mView;
    TMat4 loaded = mWorldView;
    if (m3dMode) {
        // Half a turn about y negates x and z, and the scale negates z once more, so the pair
        // mirrors x: (1, 2, 3) becomes (-1, 2, 3). SetProjectionMatrix mirrors x back and
        // ApplyLighting repeats the two steps for lights, so the three must change together.
        loaded.RotateY(3.14159265f);
        loaded.Scale(1.0f, 1.0f, -1.0f);
    }
    glMatrixMode(GL_MODELVIEW);
    LoadMatrix(loaded);
}

void TGLDisplayHandler::SetWorldMatrix(TMat4* matrix) {
    mWorld = matrix ? *matrix : TMat4();
    LoadWorldView();
}

void TGLDisplayHandler::SetViewMatrix(TMat4* matrix) {
    mView = matrix ? *matrix : TMat4();
    LoadWorldView();
}

void TGLDisplayHandler::SetProjectionMatrix(TMat4* matrix) {
    FlushQuadBatch();
    // The caller's matrix is stored untouched and only the copy is adjusted, so Begin3d can pass
    // it in again without mirroring it twice.
    mProjection = matrix ? *matrix : TMat4();
    TMat4 loaded = mProjection;
    if (mRenderTarget) {
        // The y mirror writes the target upside down, as the 2D projection of a target does.
        loaded.Scale(-1.0f, -1.0f, 1.0f);
    } else {
        // x arrives negated from LoadWorldView. With a = m[0][0] and b = m[2][0], clip x is -x * a
        // - z * b after the change of sign, and the scale by -1 turns it into x * a + z * b, the
        // caller's own value. Leaving b alone would shift an off-centre picture to the wrong side.
        loaded.m[2][0] = -loaded.m[2][0];
        loaded.Scale(-1.0f, 1.0f, 1.0f);
    }
    glMatrixMode(GL_PROJECTION);
    LoadMatrix(loaded);
    mProjectionStale = true;
    mOrthoLoaded = false;
}

void TGLDisplayHandler::SetPerspectiveProjection(float zNear, float zFar, float fieldOfView, float aspect) {
    TRect const v = ViewportRect(mViewport);
    TRect r;
    r.Intersect(v, TRect(0, 0, mDisplay.width, mDisplay.height));
    TRect const clip(static_cast<int32_t>(mClip.left), static_cast<int32_t>(mClip.top),
                     static_cast<int32_t>(mClip.right), static_cast<int32_t>(mClip.bottom));
    r.Intersect(r, clip);
    // Before a clip rectangle exists (or when nothing is visible) the whole viewport counts.
    if (r.right <= r.left || r.bottom <= r.top) r = v;
    float const vw = float(v.right - v.left);
    float const vh = float(v.bottom - v.top);
    float const rw = float(r.right - r.left);
    float const rh = float(r.bottom - r.top);
    // An empty viewport would divide by zero below; the projection then stays as it was.
    if (vw <= 0.0f || vh <= 0.0f) return;
    // aspect is height over width, so it is inverted: 0.75 gives 4 / 3. Zero means the ratio of
    // the visible rectangle.
    float const ratio = aspect != 0.0f ? 1.0f / aspect : rw / rh;
    // A viewport 800 rows high on a display of 600 shows 600 of them: s = 0.75, an angle of 90
    // degrees becomes 2 * atan(0.75), about 73.7 degrees, and the vertical offset is 0 + (600 -
    // 800) / 800 = -0.25. The part in view thus keeps the scale of the whole.
    float const s = rh / vh;
    if (s != 1.0f) fieldOfView = 2.0f * std::atan(s * std::tan(fieldOfView / 2.0f));
    TVec2 const offset((float(r.left - v.left) / vw) + (float(r.right - v.right) / vw),
                       (float(r.top - v.top) / vh) + (float(r.bottom - v.bottom) / vh));
    TMat4 projection;
    projection.OffsetPerspective(zNear, zFar, fieldOfView, ratio, offset);
    SetProjectionMatrix(&projection);
}

void TGLDisplayHandler::ApplyOrthogonalProjection() {
    FlushQuadBatch();
    // A viewport that starts left of or above the display loses that part: with x = -20 and a
    // width of 100, units 20 to 100 are mapped to display columns 0 to 80, so a vertex at x = 20
    // lands on the display's edge.
    int const ox = mViewport.x < 0 ? -mViewport.x : 0;
    int const oy = mViewport.y < 0 ? -mViewport.y : 0;
    TRect r;
    r.Intersect(ViewportRect(mViewport), TRect(0, 0, mDisplay.width, mDisplay.height));
    int const w = r.right - r.left;
    int const h = r.bottom - r.top;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // glOrtho rejects an empty range, so the identity stays when nothing is visible. With the
    // depths set in SetDisplay, near is 1 and far -1, and a vertex's depth passes through
    // unchanged. A target swaps bottom and top, which stores it upside down.
    if (w > 0 && h > 0) {
        if (mRenderTarget)
            glOrtho(ox, ox + w, oy, oy + h, mDepthFar, mDepthNear);
        else
            glOrtho(ox, ox + w, oy + h, oy, mDepthFar, mDepthNear);
    }
    mProjectionStale = false;
    mOrthoLoaded = true;
}

void TGLDisplayHandler::SetMaterial(TMaterial* material) {
    FlushQuadBatch();
    TMaterial const none{TColor(0, 0, 0, 1), TColor(0, 0, 0, 1), TColor(0, 0, 0, 1), TColor(0, 0, 0, 1),
                         0.0f};
    // A null material becomes black without shininess. The calls below pass each colour by the
    // address of r, so r, g, b and a have to be four floats in a row.
    TMaterial const& m = material ? *material : none;
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &m.specular.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m.emissive.r);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.shininess);
}

// The pointer is kept and read at each mesh draw, so the light has to outlive its slot; null turns
// the slot off, and slots outside 0 to 3 are ignored.
void TGLDisplayHandler::SetLight(int slot, TLight* light) {
    if (slot >= 0 && slot < 4) mLights[slot] = light;
}

void TGLDisplayHandler::ApplyLighting() {
    FlushQuadBatch();
    mState.SetEnabled(GL_LIGHTING, true);
    TMat4 axes;
    axes.RotateY(3.14159265f);
    axes.Scale(1.0f, 1.0f, -1.0f);
    for (int i = 0; i < 4; ++i) {
        GLenum const id = GL_LIGHT0 + i;
        if (!mLights[i]) {
            glDisable(id);
            continue;
        }
        TLight light = *mLights[i];
        // The w of zero keeps the view's translation out of a direction.
        TVec4 const dir = TVec4(light.direction, 0.0f) * mView * axes;
        TVec4 const pos = TVec4(light.position, 1.0f) * axes;
        glEnable(id);
        glLightfv(id, GL_AMBIENT, &light.ambient.r);
        glLightfv(id, GL_DIFFUSE, &light.diffuse.r);
        glLightfv(id, GL_SPECULAR, &light.specular.r);
        GLfloat const position[4] = {pos.x, pos.y, pos.z, 1.0f};
        if (light.type == 0) {
            // OpenGL wants the vector towards the light, hence the signs, and multiplies it by the
            // current model-view matrix. The direction is in view space already, so it is set
            // under the identity.
            GLfloat const direction[4] = {-dir.x, -dir.y, -dir.z, 0.0f};
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glLoadIdentity();
            glLightfv(id, GL_POSITION, direction);
            glPopMatrix();
        } else if (light.type == 1) {
            glLightfv(id, GL_POSITION, position);
        } else if (light.type == 2) {
            GLfloat const direction[3] = {dir.x, dir.y, dir.z};
            glLightfv(id, GL_SPOT_DIRECTION, direction);
            glLightfv(id, GL_POSITION, position);
        }
    }
}

// ---- Options ----

void TGLDisplayHandler::SetOption(str name, str value) {
    // texture_rectangle is stored inverted as mSquareOnly, and GetOption inverts it back. x and y
    // can be set but read back as an empty string, like an unknown name; setting an unknown name
    // does nothing.
    if (name == "x")
        mOptionX = value.to_int();
    else if (name == "y")
        mOptionY = value.to_int();
    else if (name == "texture_rectangle")
        mSquareOnly = value.to_int() == 0;
    else if (name == "avoid_fillrect_if_16bit")
        mAvoidFillRectIn16Bit = value == "true";
    else if (name == "mac_use_hw_cursors")
        mHardwareCursors = value == "1";
}

str TGLDisplayHandler::GetOption(str name) const {
    if (name == "texture_rectangle") return mSquareOnly ? "0" : "1";
    if (name == "avoid_fillrect_if_16bit") return mAvoidFillRectIn16Bit ? "true" : "false";
    if (name == "mac_use_hw_cursors") return mHardwareCursors ? "1" : "0";
    return "";
}

// ---- Cursor ----

void TGLDisplayHandler::SetCursor(boost::shared_ptr<TTexture> image, TPoint hotSpot, bool) {
    if (image && !mHardwareCursors) texturelink::ProcessColor(*image);
    mCursorTexture = image;
    mCursorHotSpot = hotSpot;
}

void TGLDisplayHandler::DrawCursor() {
    if (!mCursorTexture) return;
    TPoint const p = GetMouse();
    int const x = p.x - mCursorHotSpot.x + 1;
    int const y = p.y - mCursorHotSpot.y + 1;
    TTexture& image = *mCursorTexture;
    // A simple texture is never drawn as a sprite: lift the mark for this draw.
    bool const wasSimple = texturelink::IsSimple(image);
    texturelink::SetSimple(image, false);
    TDrawSpec spec(TVec2(float(x), float(y)), 1.0f, 1.0f, TDrawSpec::kUseCenter);
    // When the sprite path refuses the image, a plain quad shows it instead; the mark is put back
    // either way.
    if (!texturelink::DrawSprite(image, spec)) DrawTextureQuad(image, x, y, false);
    texturelink::SetSimple(image, wasSimple);
}

// Draws a texture's image unscaled with its top-left corner at (x, y) of the viewport.
void TGLDisplayHandler::DrawTextureQuad(TTexture& texture, int x, int y, bool opaque) {
    unsigned int const width = texturelink::GetWidth(texture);
    unsigned int const height = texturelink::GetHeight(texture);
    if (!width || !height || !texturelink::GLName(texture)) return;
    unsigned int internalWidth = 0;
    unsigned int internalHeight = 0;
    texturelink::GetInternalSize(texture, &internalWidth, &internalHeight);
    TVec2 corners[4] = {TVec2(0, 0), TVec2(float(width), 0), TVec2(float(width), float(height)),
                        TVec2(0, float(height))};
    // A surface may be larger than its image: 100 pixels in a surface 128 wide end at u = 0.78125,
    // and the padding beyond stays out.
    TVec2 const uv[2] = {TVec2(0, 0), TVec2(internalWidth ? float(width) / float(internalWidth) : 1.0f,
                                            internalHeight ? float(height) / float(internalHeight) : 1.0f)};
    TMat3 placement;
    placement[2] = TVec3(float(x), float(y), 1.0f);
    TTransformedLitVert verts[4];
    CreateVertsFromRect(TVec2(0, 0), verts, corners, uv, placement, 1.0f, TColor(1, 1, 1, 1));
    // DrawVertices takes texture and blending from the members, so they are lent to this draw and
    // put back for the caller.
    TTexture* const surface = mCurrentSurface;
    int const blend = mBlendMode;
    mCurrentSurface = &texture;
    if (opaque) mBlendMode = TRenderer::kBlendOpaque;
    DrawVertices(TRenderer::kDrawTriangleFan, TVertexSet(verts, 4));
    mCurrentSurface = surface;
    mBlendMode = blend;
}

// ---- Vertex drawing ----

unsigned char* TGLDisplayHandler::MakeColorArray(TColor32* first, unsigned int stride, unsigned int count) {
    // The caller owns the array and frees it with delete[]. The stride is rounded down to a
    // multiple of four: 34 steps by 32. memcpy reads each colour without asking for alignment.
    unsigned char* out = new unsigned char[4 * count];
    unsigned int const step = stride & ~3u;
    unsigned char const* base = reinterpret_cast<unsigned char const*>(first);
    for (unsigned int i = 0; i < count; ++i) {
        TColor32 c;
        std::memcpy(&c, base + i * step, sizeof(c));
        out[4 * i + 0] = c.Red();
        out[4 * i + 1] = c.Green();
        out[4 * i + 2] = c.Blue();
        out[4 * i + 3] = c.Alpha();
    }
    return out;
}

void TGLDisplayHandler::BindColors(unsigned char const* firstColor, unsigned int count) {
    mState.ClientState(GL_COLOR_ARRAY, true);
    if (mBgraColors) {
        // Packed colours are blue, green, red, alpha in memory: OpenGL reads them in place.
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, kVertexStride, firstColor);
        return;
    }
    // OpenGL keeps only the pointer and reads the colours at the draw, so mColorScratch must not
    // change between this call and that draw.
    mColorScratch.resize(4 * static_cast<size_t>(count));
    for (unsigned int i = 0; i < count; ++i) {
        TColor32 c;
        std::memcpy(&c, firstColor + static_cast<size_t>(i) * kVertexStride, sizeof(c));
        mColorScratch[4 * i + 0] = c.Red();
        mColorScratch[4 * i + 1] = c.Green();
        mColorScratch[4 * i + 2] = c.Blue();
        mColorScratch[4 * i + 3] = c.Alpha();
    }
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, mColorScratch.data());
}

void TGLDisplayHandler::DrawVertices(TRenderer::EDrawType type, TVertexSet const& vertices) {
    DrawSet(type, vertices, nullptr, 0);
}

void TGLDisplayHandler::DrawIndexedVertices(TRenderer::EDrawType type, TVertexSet const& vertices,
                                            unsigned short* indices, int indexCount) {
    // DrawSet takes null indices as a request to draw the vertices in order, so an indexed call
    // without indices has to end here.
    if (!indices || indexCount <= 0) return;
    DrawSet(type, vertices, indices, indexCount);
}

// Blend mode and texture are settled first, then the branch for the vertex kind sets the arrays
// that only it needs and switches them off again. Vertex and index memory is read during the draw
// call, so it only has to last until the return.
void TGLDisplayHandler::DrawSet(TRenderer::EDrawType type, TVertexSet const& vertices,
                                unsigned short* indices, int indexCount) {
    GLenum const primitive = PrimitiveFor(type);
    unsigned int const count = vertices.GetCount();
    unsigned char const* base = static_cast<unsigned char const*>(vertices.GetVertices());
    uint32_t const kind = vertices.GetKind();
    if (!base || count == 0 || kind > TVertexSet::kPreScaled) return;
    if (QueueQuad(type, vertices, indices)) return;
    // Queued quads were drawn before this one.
    FlushQuadBatch();
    bool const fan = type == TRenderer::kDrawTriangleFan && !indices;
    bool const aligned = fan && IsTexelAligned(vertices);
    {
        // ApplyBlendMode reads the member, so it is changed for this draw and then put back; the
        // filtering mode below is lent in the same way.
        int const blend = mBlendMode;
        if (fan && CoversOpaquely(vertices, aligned)) mBlendMode = TRenderer::kBlendOpaque;
        ApplyBlendMode();
        mBlendMode = blend;
    }

    bool const lineOrPoint =
        type == TRenderer::kDrawPoints || type == TRenderer::kDrawLines || type == TRenderer::kDrawLineStrip;
    bool textured = false;
    GLuint const name = mCurrentSurface ? texturelink::GLName(*mCurrentSurface) : 0;
    if (!lineOrPoint && name) {
        int const filtering = mFilteringMode;
        if (filtering == 1 && aligned) mFilteringMode = 0;
        ApplyTexture(name, texturelink::IsMipmapped(*mCurrentSurface));
        mFilteringMode = filtering;
        textured = true;
    } else if (InAlphaTarget()) {
        // The colour channels take the vertex alpha: a white texture keeps the unit complete.
        glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
        BindWhiteTexture();
    } else {
        mState.SetEnabled(GL_TEXTURE_2D, false);
    }
    mState.ClientState(GL_VERTEX_ARRAY, true);
    mState.ClientState(GL_TEXTURE_COORD_ARRAY, true);

    // Pre-scaled vertices bring their own projection below; other draws of a 2D block share the
    // viewport's, which is reused until something marks it stale.
    if (mProjectionStale && kind != TVertexSet::kPreScaled && TRenderer::GetInstance()->In2d())
        ApplyOrthogonalProjection();

    auto draw = [&]() {
        if (indices)
            glDrawElements(primitive, indexCount, GL_UNSIGNED_SHORT, indices);
        else
            glDrawArrays(primitive, 0, static_cast<GLsizei>(count));
    };

    glVertexPointer(3, GL_FLOAT, kVertexStride, base);
    glTexCoordPointer(2, GL_FLOAT, kVertexStride, base + 24);
    if (kind == TVertexSet::kMeshVertex) {
        ApplyLighting();
        if (indices) glLightModelf(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
        mState.ClientState(GL_NORMAL_ARRAY, true);
        glNormalPointer(GL_FLOAT, kVertexStride, base + 12);
        draw();
        // Off again, or the next draw would read normals through a pointer to vertices that may be
        // gone.
        mState.ClientState(GL_NORMAL_ARRAY, false);
    } else if (kind == TVertexSet::kUntransformedLit) {
        mState.SetEnabled(GL_LIGHTING, false);
        BindColors(base + 16, count);
        draw();
        mState.ClientState(GL_COLOR_ARRAY, false);
    } else {
        bool const screen = !mRenderTarget;
        int const tw = screen ? mDisplay.width : static_cast<int>(texturelink::GetWidth(*mRenderTarget));
        int const th = screen ? mDisplay.height : static_cast<int>(texturelink::GetHeight(*mRenderTarget));
        int ox = 0;
        int oy = 0;
        int windowWidth = tw;
        int windowHeight = th;
        bool const preScaled = kind == TVertexSet::kPreScaled;
        if (preScaled) {
            // Pre-scaled positions count from the corner of the whole display or target, so the
            // viewport is opened to all of it and the old viewport survives as part of the scissor
            // box.
            TRect c;
            c.Intersect(ViewportRect(mViewport),
                        TRect(static_cast<int32_t>(std::min<uint32_t>(mClip.left, 0x3FFFFFFFu)),
                              static_cast<int32_t>(std::min<uint32_t>(mClip.top, 0x3FFFFFFFu)),
                              static_cast<int32_t>(std::min<uint32_t>(mClip.right, 0x3FFFFFFFu)),
                              static_cast<int32_t>(std::min<uint32_t>(mClip.bottom, 0x3FFFFFFFu))));
            ScissorTo(c.left, c.top, c.right, c.bottom);
            PushViewport(0, 0, tw, th);
        } else {
            ox = mViewport.x < 0 ? -mViewport.x : 0;
            oy = mViewport.y < 0 ? -mViewport.y : 0;
            TRect window;
            window.Intersect(ViewportRect(mViewport), TRect(0, 0, mDisplay.width, mDisplay.height));
            windowWidth = window.right - window.left;
            windowHeight = window.bottom - window.top;
        }
        // The projection of the viewport is already loaded for most draws of a 2D block:
        // it is the same matrix, so it is neither rebuilt nor pushed.
        bool const ownProjection = preScaled || mProjectionStale || !mOrthoLoaded;
        // Pushed so that the projection loaded before, for instance a 3D one, returns after the
        // draw.
        if (ownProjection) {
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            glLoadIdentity();
            if (windowWidth > 0 && windowHeight > 0) {
                if (screen)
                    glOrtho(ox, ox + windowWidth, oy + windowHeight, oy, 1.0, -1.0);
                else
                    glOrtho(ox, ox + windowWidth, oy, oy + windowHeight, 1.0, -1.0);
            }
        }
        mState.SetEnabled(GL_LIGHTING, false);
        BindColors(base + 16, count);
        draw();
        mState.ClientState(GL_COLOR_ARRAY, false);
        if (ownProjection) {
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
        }
        if (preScaled) {
            PopViewport();
            // ScissorTo left mClip alone, so it still holds the caller's clip, without the
            // viewport cut into it.
            SetClipRectangle(mClip);
        }
    }
    // Undoes the GL_REPLACE set for the untextured case, so that the next textured draw multiplies
    // by texture alpha again.
    if (InAlphaTarget() && !textured) glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
}

void TGLDisplayHandler::ApplyTexture(unsigned int name, bool mipmapped) {
    mState.SetEnabled(GL_TEXTURE_2D, true);
    mState.BindTexture(name);
    ApplyFilteringMode(true, mipmapped);
    ApplyTextureMapMode();
}

bool TGLDisplayHandler::IsTexelAligned(TVertexSet const& vertices) const {
    // An axis-aligned quad whose corners lie on whole pixels and whose texture points step one
    // texel per pixel from a texel corner: each pixel centre samples a texel centre, where linear
    // filtering reads that texel alone, so nearest filtering gives the same pixels for less work.
    // Only in 2D, where the projection maps one unit to one pixel; mipmapped surfaces keep their
    // filter.
    if (!mCurrentSurface || m3dMode || vertices.GetCount() != 4 || texturelink::IsMipmapped(*mCurrentSurface))
        return false;
    uint32_t const kind = vertices.GetKind();
    if (kind != TVertexSet::kTransformedLit && kind != TVertexSet::kPreScaled) return false;
    unsigned int surfaceWidth = 0, surfaceHeight = 0;
    texturelink::GetInternalSize(*mCurrentSurface, &surfaceWidth, &surfaceHeight);
    if (surfaceWidth == 0 || surfaceHeight == 0) return false;
    auto const* v = static_cast<TTransformedLitVert const*>(vertices.GetVertices());
    float const texelsX = static_cast<float>(surfaceWidth), texelsY = static_cast<float>(surfaceHeight);
    for (int i = 0; i < 4; ++i) {
        // u = 0.25 on a surface 64 wide is texel 16, which passes; u = 0.26 is 16.64 and fails. A
        // NaN differs from itself and fails as well.
        float const tx = v[i].u * texelsX, ty = v[i].v * texelsY;
        if (v[i].x != std::floor(v[i].x) || v[i].y != std::floor(v[i].y) || tx != std::floor(tx) ||
            ty != std::floor(ty) || std::fabs(v[i].x) > 1.0e6f || std::fabs(v[i].y) > 1.0e6f)
            return false;
    }
    // The fan's edges run along the axes, each as long in texels as in pixels, texels along x
    // following x alone and texels along y following y alone (a mirrored image is aligned too).
    for (int i = 0; i < 4; ++i) {
        TTransformedLitVert const& a = v[i];
        TTransformedLitVert const& b = v[(i + 1) & 3];
        float const dx = b.x - a.x, dy = b.y - a.y;
        // Along an edge from (10, 20) to (42, 20) u has to move by 32 texels, 0.5 of a surface 64
        // wide, and v not at all. The same texels over 64 pixels would be a stretch, which needs
        // the caller's filter.
        float const du = (b.u - a.u) * texelsX, dv = (b.v - a.v) * texelsY;
        if (dx != 0.0f && dy != 0.0f) return false;
        if (dy == 0.0f && (dv != 0.0f || std::fabs(du) != std::fabs(dx))) return false;
        if (dx == 0.0f && (du != 0.0f || std::fabs(dv) != std::fabs(dy))) return false;
    }
    // Opposite corners sharing a row or column mean a quad without area.
    return v[0].x != v[2].x && v[0].y != v[2].y;
}

bool TGLDisplayHandler::CoversOpaquely(TVertexSet const& vertices, bool texelAligned) const {
    // Under the over blend a fragment of alpha one replaces the pixel: its colour is written as it
    // is and the pixel's alpha becomes one, as with blending off. A quad has such fragments when
    // every corner's alpha is full and every texel it samples is opaque: the surface's image is
    // known opaque and fills the surface (any filter or wrap reads the image alone), or the quad
    // lays texels one to one from inside the image. Drawn unblended, the rasteriser neither reads
    // the pixels below nor keeps what an opaque quad covers whole.
    if (!mOpaqueQuadsUnblended || mBlendMode != TRenderer::kBlendNormal || InAlphaTarget() ||
        !mCurrentSurface || m3dMode || vertices.GetCount() != 4 || texturelink::IsMipmapped(*mCurrentSurface))
        return false;
    uint32_t const kind = vertices.GetKind();
    if (kind != TVertexSet::kTransformedLit && kind != TVertexSet::kPreScaled) return false;
    auto const* v = static_cast<TTransformedLitVert const*>(vertices.GetVertices());
    for (int i = 0; i < 4; ++i)
        if (v[i].diffuse.Alpha() != 255) return false;
    if (!TGLTextureData::IsOpaqueImageOf(texturelink::GLName(*mCurrentSurface))) return false;
    unsigned int surfaceWidth = 0, surfaceHeight = 0;
    texturelink::GetInternalSize(*mCurrentSurface, &surfaceWidth, &surfaceHeight);
    unsigned int const width = texturelink::GetWidth(*mCurrentSurface);
    unsigned int const height = texturelink::GetHeight(*mCurrentSurface);
    if (width == surfaceWidth && height == surfaceHeight) return true;
    if (!texelAligned) return false;
    for (int i = 0; i < 4; ++i) {
        // For an image of 100x50 in a surface of 128x64, u up to 0.78125 gives 100 and passes; one
        // texel more would sample the padding, of which nothing is known.
        float const tx = v[i].u * static_cast<float>(surfaceWidth);
        float const ty = v[i].v * static_cast<float>(surfaceHeight);
        if (tx < 0.0f || ty < 0.0f || tx > static_cast<float>(width) || ty > static_cast<float>(height))
            return false;
    }
    return true;
}

// ---- Quad batching ----

namespace {
// Quads of one batched draw at most: the queue stays small in memory and 16-bit indices reach.
size_t const kMaxBatchQuads = 1024;
}  // namespace

void TGLDisplayHandler::EndQuadBatch() {
    // Batches nest: only the outermost end draws the queue, and an end without a begin is ignored.
    if (mBatchDepth > 0 && --mBatchDepth == 0) FlushQuadBatch();
}

bool TGLDisplayHandler::QueueQuad(TRenderer::EDrawType type, TVertexSet const& vertices,
                                  unsigned short* indices) {
    // Only screen quads under the loaded 2D projection: everything else draws at once.
    if (mBatchDepth <= 0 || indices || type != TRenderer::kDrawTriangleFan || vertices.GetCount() != 4 ||
        vertices.GetKind() != TVertexSet::kTransformedLit || mRenderTarget || m3dMode || mProjectionStale ||
        !mOrthoLoaded)
        return false;
    auto const* v = static_cast<TTransformedLitVert const*>(vertices.GetVertices());
    // Under the blends that weigh the source by its alpha, a quad transparent at every corner
    // leaves every pixel as it was (its fragments' alpha is the texel's times zero): it is left
    // out. A fader at rest is such a quad over the whole screen.
    if ((mBlendMode == TRenderer::kBlendNormal || mBlendMode == TRenderer::kBlendAdditiveAlpha) &&
        v[0].diffuse.Alpha() == 0 && v[1].diffuse.Alpha() == 0 && v[2].diffuse.Alpha() == 0 &&
        v[3].diffuse.Alpha() == 0)
        return true;
    TBatchKey key;
    // The key holds all that the batched draw takes from the modes, so SetTexture need not flush:
    // a quad with another texture has another key.
    key.texture = mCurrentSurface ? texturelink::GLName(*mCurrentSurface) : 0;
    key.mipmapped = key.texture && texturelink::IsMipmapped(*mCurrentSurface);
    bool const aligned = key.texture && IsTexelAligned(vertices);
    key.blendMode =
        CoversOpaquely(vertices, aligned) ? static_cast<int>(TRenderer::kBlendOpaque) : mBlendMode;
    key.filteringMode = mFilteringMode == 1 && aligned ? 0 : mFilteringMode;
    key.wrapS = mWrapS;
    key.wrapT = mWrapT;
    // Drawn before mBatchKey is replaced, because DrawQuadBatch takes its modes from it.
    if (!mBatch.empty() && (!(key == mBatchKey) || mBatch.size() >= 4 * kMaxBatchQuads)) DrawQuadBatch();
    if (mBatchIndices.empty()) {
        // The fan (0, 1, 2, 3) of quad q is the triangles (0, 1, 2) and (0, 2, 3) over its four vertices.
        mBatchIndices.reserve(6 * kMaxBatchQuads);
        // Built once: quad 1 becomes 4, 5, 6, 4, 6, 7, and the last quad, 1023, ends at index
        // 4095, well inside 16 bits.
        for (size_t q = 0; q < kMaxBatchQuads; ++q)
            for (int i : {0, 1, 2, 0, 2, 3}) mBatchIndices.push_back(static_cast<unsigned short>(4 * q + i));
        mBatch.reserve(4 * kMaxBatchQuads);
    }
    mBatchKey = key;
    // The vertices are copied, so the caller may reuse its own as soon as this returns.
    mBatch.insert(mBatch.end(), v, v + 4);
    return true;
}

void TGLDisplayHandler::DrawQuadBatch() {
    // The modes of the queued quads, put back afterwards for the draws to come.
    int const blend = mBlendMode;
    int const filtering = mFilteringMode;
    int const wrapS = mWrapS;
    int const wrapT = mWrapT;
    // The apply methods read the members, so the batch's modes stand in for them. The members may
    // already hold the modes of the quad that caused this draw, which is why they are saved.
    mBlendMode = mBatchKey.blendMode;
    mFilteringMode = mBatchKey.filteringMode;
    mWrapS = mBatchKey.wrapS;
    mWrapT = mBatchKey.wrapT;
    ApplyBlendMode();
    if (mBatchKey.texture)
        ApplyTexture(mBatchKey.texture, mBatchKey.mipmapped);
    else
        mState.SetEnabled(GL_TEXTURE_2D, false);
    mBlendMode = blend;
    mFilteringMode = filtering;
    mWrapS = wrapS;
    mWrapT = wrapT;
    mState.ClientState(GL_VERTEX_ARRAY, true);
    mState.ClientState(GL_TEXTURE_COORD_ARRAY, true);
    unsigned char const* base = reinterpret_cast<unsigned char const*>(mBatch.data());
    unsigned int const count = static_cast<unsigned int>(mBatch.size());
    glVertexPointer(3, GL_FLOAT, kVertexStride, base);
    glTexCoordPointer(2, GL_FLOAT, kVertexStride, base + 24);
    mState.SetEnabled(GL_LIGHTING, false);
    BindColors(base + 16, count);
    // Eight vertices are two quads and twelve indices. No call in this method may flush the queue:
    // it is emptied only afterwards, and a flush in between would start the same draw again.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_SHORT,
                   mBatchIndices.data());
    mState.ClientState(GL_COLOR_ARRAY, false);
    mBatch.clear();
}

// ---- Rectangle fills ----

void TGLDisplayHandler::FillRect(int left, int top, int right, int bottom, TColor const& color,
                                 boost::shared_ptr<TTexture> target) {
    FlushQuadBatch();
    if (target) {
        if (!texturelink::FillRect(*target, left, top, right, bottom, color, mAvoidFillRectIn16Bit))
            WriteDbg("FillRect: the texture cannot be filled");
        return;
    }
    if (!mRenderTarget) {
        FillFrameRect(left, top, right, bottom, color);
        return;
    }
    bool const alpha = InAlphaTarget();
    int const keptBlend = mBlendMode;
    if (alpha) {
        BindWhiteTexture();
        // Alpha adds up in an alpha target, so the rectangle's alpha is blended in; other targets
        // take the colour, alpha included, unblended.
        mBlendMode = TRenderer::kBlendNormal;
        ApplyBlendMode();
    } else {
        mState.SetEnabled(GL_TEXTURE_2D, false);
        mState.SetEnabled(GL_BLEND, false);
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    int const w = static_cast<int>(texturelink::GetWidth(*mRenderTarget));
    int const h = static_cast<int>(texturelink::GetHeight(*mRenderTarget));
    glOrtho(0, w, h, 0, 1.0, -1.0);
    PushViewport(0, 0, w, h);
    // The target's combiner multiplies by texture alpha; with GL_REPLACE the colour channels take
    // the rectangle's alpha as it is.
    if (alpha) glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glColor4f(color.r, color.g, color.b, color.a);
    // Target rows lie upside down: in a target 256 high, rows 0 to 10 become y 256 to 246, which
    // this projection puts at the bottom of the viewport.
    glRecti(left, h - top, right, h - bottom);
    PopViewport();
    if (alpha) {
        mBlendMode = keptBlend;
        glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void TGLDisplayHandler::FillFrameRect(int left, int top, int right, int bottom, TColor const& color) {
    // The rectangle's pixels take the colour as it is, alpha included, inside the clip: a clear
    // confined by the scissor writes exactly that, and the rasteriser clears whole tiles at once
    // where a drawn rectangle would shade every pixel.
    int const H = mDisplay.height;
    int x0 = left, x1 = right, y0 = H - bottom, y1 = H - top;  // window rows grow upward
    GLboolean const scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    if (scissor) {
        // The clear needs the scissor box for its own rectangle, so the caller's clip is cut into
        // it by hand and the box put back below.
        x0 = std::max(x0, box[0]);
        y0 = std::max(y0, box[1]);
        x1 = std::min(x1, box[0] + box[2]);
        y1 = std::min(y1, box[1] + box[3]);
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, static_cast<int>(mDisplay.width));
    y1 = std::min(y1, H);
    if (x1 <= x0 || y1 <= y0) return;
    GLfloat kept[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, kept);
    if (!scissor) glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(kept[0], kept[1], kept[2], kept[3]);
    glScissor(box[0], box[1], box[2], box[3]);
    if (!scissor) glDisable(GL_SCISSOR_TEST);
}

// ---- Render targets ----

bool TGLDisplayHandler::BeginRenderTarget(boost::shared_ptr<TTexture> target,
                                          TRenderer::ERenderTargetMode mode) {
    FlushQuadBatch();
    // Set before the viewport and clip calls below, which choose a target's row order by it.
    mRenderTarget = target;
    mRenderTargetMode = mode;
    int const targetWidth = static_cast<int>(texturelink::GetWidth(*target));
    int const targetHeight = static_cast<int>(texturelink::GetHeight(*target));
    // A target that fits is drawn in the buffer already bound. Only a larger one gets a separate
    // buffer; should that bind fail, drawing goes on in the bound one.
    if ((targetWidth > mDisplay.width || targetHeight > mDisplay.height) &&
        mTargetBuffer.Bind(targetWidth, targetHeight)) {
        mInTargetBuffer = true;
        mDisplayOutsideTarget = mDisplay;
        // The row conversions count from mDisplay.height, so mDisplay has to describe the buffer
        // now bound.
        mDisplay = TGLViewport{0, 0, mTargetBuffer.GetWidth(), mTargetBuffer.GetHeight()};
        // Nothing of the frame lies under a target this big: it starts transparent.
        GLboolean const scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (scissor) glEnable(GL_SCISSOR_TEST);
        // The usual clip is the display's rectangle: a target beyond it is drawn in whole, and
        // the clip is put back at its end.
        mClipOutsideTarget = mClip;
        if (mClip.left == 0 && mClip.top == 0 &&
            static_cast<int>(mClip.right) >= mDisplayOutsideTarget.width &&
            static_cast<int>(mClip.bottom) >= mDisplayOutsideTarget.height)
            mClip = TURect(0, 0, static_cast<uint32_t>(targetWidth), static_cast<uint32_t>(targetHeight));
        SetClipRectangle(mClip);
    }
    // What is drawn into the texture is not mirrored in the alpha it keeps in memory.
    TGLTextureData::ForgetAlphaPlaneOf(texturelink::GLName(*target));
    PushViewport(0, 0, static_cast<int>(texturelink::GetWidth(*target)),
                 static_cast<int>(texturelink::GetHeight(*target)));
    if (mode != TRenderer::kTargetAlphaOnly) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDepthMask(mDepthWrites ? GL_TRUE : GL_FALSE);
        // The modes above kTargetWithAlpha draw over the texture's present picture, which is first
        // brought into the buffer: by CopyPixels, or else as an unblended quad.
        if (mode > TRenderer::kTargetWithAlpha && !texturelink::CopyPixels(*target)) {
            // Drawn under a 2D projection of the target, then that projection is dropped.
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glLoadIdentity();
            DrawTextureQuad(*target, 0, 0, true);
            glMatrixMode(GL_MODELVIEW);
            glPopMatrix();
            mProjectionStale = true;
            mOrthoLoaded = false;
        }
    } else {
        // Colour becomes vertex alpha times texture alpha, and alpha the constant one: a vertex at
        // 0.5 on a texel at 0.5 writes 0.25 into each colour channel. The colours themselves play
        // no part.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_ALPHA);
        GLfloat const white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, white);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_CONSTANT);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDepthMask(mDepthWrites ? GL_TRUE : GL_FALSE);
    }
    // The same clip gives another scissor box now, because the target's rows run the other way.
    SetClipRectangle(mClip);
    return true;
}

void TGLDisplayHandler::EndRenderTarget() {
    FlushQuadBatch();
    if (!mRenderTarget) return;
    boost::shared_ptr<TTexture> target = mRenderTarget;
    int const w = static_cast<int>(texturelink::GetWidth(*target));
    int const h = static_cast<int>(texturelink::GetHeight(*target));
    // Read while mDisplay still describes the target's buffer; the copies below depend on it and
    // on that buffer being bound.
    int const H = mDisplay.height;
    int const mode = mRenderTargetMode;
    if (mode >= TRenderer::kTargetOpaque && mode <= TRenderer::kTargetOverWithAlpha) {
        if (GLuint const name = texturelink::GLName(*target)) {
            mState.BindTexture(name);
            // Takes the top h rows of the buffer, lowest first, into texture rows 0 to h - 1;
            // since the target was drawn upside down, row 0 is the picture's top.
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, H - h, w, h);
        }
        if (mode == TRenderer::kTargetOpaque || mode == TRenderer::kTargetOverOpaque)
            FillOpaqueAlpha(*target);
    } else if (mode == TRenderer::kTargetAlphaOnly) {
        CopyBackAlpha(*target);
    }
    // Reset before the clip and viewport are set again, or they would still be laid out for a
    // target.
    mRenderTarget.reset();
    if (mode == TRenderer::kTargetAlphaOnly) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (mInTargetBuffer) {
        mInTargetBuffer = false;
        mTargetBuffer.Unbind();
        // The old display size and clip have to be back before the two calls below convert rows
        // with them.
        mDisplay = mDisplayOutsideTarget;
        mClip = mClipOutsideTarget;
    }
    SetClipRectangle(mClip);
    PopViewport();
}

void TGLDisplayHandler::FillOpaqueAlpha(TTexture& texture) {
    if (!texturelink::HasAlpha(texture)) return;
    unsigned int pitch = 0;
    TColor32* texels = texturelink::Lock(texture, &pitch);
    if (!texels) return;
    unsigned int const w = texturelink::GetWidth(texture);
    unsigned int const h = texturelink::GetHeight(texture);
    // pitch counts texels, not bytes, since it indexes TColor32 values.
    for (unsigned int y = 0; y < h; ++y)
        for (unsigned int x = 0; x < w; ++x) texels[y * pitch + x].SetAlpha(255);
    texturelink::Unlock(texture);
}

void TGLDisplayHandler::CopyBackAlpha(TTexture& texture) {
    if (!texturelink::HasAlpha(texture)) return;
    unsigned int const w = texturelink::GetWidth(texture);
    unsigned int const h = texturelink::GetHeight(texture);
    std::vector<unsigned char> buffer(static_cast<size_t>(w) * h * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, mDisplay.height - static_cast<int>(h), static_cast<GLsizei>(w), static_cast<GLsizei>(h),
                 GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, buffer.data());
    unsigned int pitch = 0;
    TColor32* texels = texturelink::Lock(texture, &pitch);
    if (!texels) return;
    // On a little-endian machine byte 0 of each pixel is blue, and in an alpha target the colour
    // channels hold the collected alpha while the pixel's own alpha is the constant. Rows need no
    // flip, as the buffer has the texture's order already.
    for (unsigned int y = 0; y < h; ++y)
        for (unsigned int x = 0; x < w; ++x)
            texels[y * pitch + x].SetAlpha(buffer[(static_cast<size_t>(y) * w + x) * 4]);
    texturelink::Unlock(texture);
}
