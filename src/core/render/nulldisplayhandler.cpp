/*
 * Keeps the state a back end must answer for while drawing nothing. The current viewport is held
 * twice, in mViewport and as the last stack entry, and the viewport methods keep the two equal.
 * Presenting a frame counts it and passes it to the renderer's display host.
 */
#include "core/render/nulldisplayhandler.h"

#include "core/render/displayhost.h"

void TNullDisplayHandler::SetDisplay(unsigned int width, unsigned int height, bool, bool, bool, bool) {
    mWidth = width;
    mHeight = height;
    PushViewport(0, 0, static_cast<int>(width), static_cast<int>(height));
}

void TNullDisplayHandler::GetDisplaySize(unsigned int* width, unsigned int* height) const {
    if (width) *width = mWidth;
    if (height) *height = mHeight;
}

void TNullDisplayHandler::PostEndDraw(bool present) {
    TRenderer* renderer = TRenderer::GetInstance();
    // Nothing is drawn, so there is nothing to capture: the request is used up as a real
    // back end uses it up.
    if (renderer->GetCaptureTexture()) renderer->SetCaptureTexture(boost::shared_ptr<TTexture>());
    // The capture request above is used up even when the frame is not presented.
    if (!present) return;
    ++mPresentCount;
    renderer->GetDisplayHost()->SwapBuffers();
}

// Square surfaces until the "texture_rectangle" option allows others, as on OpenGL.
bool TNullDisplayHandler::GetTextureSquareFlag() const {
    return GetOption("texture_rectangle") != "1";
}

void TNullDisplayHandler::SetOption(str name, str value) {
    mOptions[name.c_str()] = value.c_str();
}

str TNullDisplayHandler::GetOption(str name) const {
    auto const found = mOptions.find(name.c_str());
    // An option that was never set reads as an empty string.
    return found == mOptions.end() ? str() : str(found->second.c_str());
}

void TNullDisplayHandler::PushViewport(int left, int top, int right, int bottom) {
    mViewports.push_back(TRect(left, top, right, bottom));
    // Overwrites the new entry with the same rectangle and brings mViewport into line.
    SetViewport(left, top, right, bottom);
}

void TNullDisplayHandler::SetViewport(int left, int top, int right, int bottom) {
    mViewport = TRect(left, top, right, bottom);
    if (mViewports.empty())
        mViewports.push_back(mViewport);
    else
        mViewports.back() = mViewport;
}

void TNullDisplayHandler::PopViewport() {
    // The last entry stays, so back() below has something to return and a surplus pop does no
    // harm.
    if (mViewports.size() < 2) return;
    mViewports.pop_back();
    mViewport = mViewports.back();
}

void TNullDisplayHandler::GetViewport(int* left, int* top, int* right, int* bottom) const {
    *left = mViewport.left;
    *top = mViewport.top;
    *right = mViewport.right;
    *bottom = mViewport.bottom;
}
