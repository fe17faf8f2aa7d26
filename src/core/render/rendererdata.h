// The renderer's state record.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

#include "core/math/urect.h"
#include "core/render/frametimering.h"
#include "core/render/statsoverlay.h"

class TTexture;
class TDisplayHost;

class TRendererData {
public:
    TFrameTimeRing mFrameTimes;
    bool mOverlayShown = false;
    // Held by value, so the text block it makes on its first draw lives as long as this record.
    TStatsOverlay mOverlay;
    // Shared ownership keeps the texture alive while it is current, even if the caller drops its
    // own pointer.
    boost::shared_ptr<TTexture> mCurrentTexture;
    boost::shared_ptr<TTexture> mCaptureTexture;
    std::vector<TURect> mClipStack;
    bool mIn2d = false;
    bool mIn3d = false;
    bool mInFrame = false;
    bool mInRenderTarget = false;
    bool mFpsOption = false;  // the "fps" option; nothing reads it
    TDisplayHost* mHost = nullptr;
};
