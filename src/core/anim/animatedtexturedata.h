// The animation record of an animated texture: what its file says (sheet image and mask,
// frames, the sheet-level fields) and the frame drawn now.
#pragma once

#include <vector>

#include "core/anim/animationframe.h"
#include "core/base/str.h"

struct TAnimatedTextureData {
    str mName;
    str mSource;
    str mFileName;
    str mImage;
    str mMask;
    str mPath;        // folder of the resolved file, with its trailing separator
    str mScriptText;  // Lua text that plays the frames
    int mMaxWidth = 0;
    int mMaxHeight = 0;
    int mFrameCount = 0;
    int mCurrentFrame = 0;  // -1 draws nothing
    int mRegX = 0;
    int mRegY = 0;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<TAnimationFrame> mFrames;  // mFrameCount of them
};
