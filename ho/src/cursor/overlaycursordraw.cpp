// The overlay's picture: the cursor's sprite tree at the pointer, the hover text beside it
// (placed away from the screen's right and bottom edges) and the debug read-out.
#include <cstdio>

#include "core/math/color.h"
#include "core/math/rect.h"
#include "core/math/vec2.h"
#include "core/render/begin2d.h"
#include "core/render/drawspec.h"
#include "core/sprite/sprite.h"
#include "core/text/textgraphic.h"
#include "cursor/overlaycursor.h"

void OverlayCursor::Draw() {
    if (!mRoot) return;
    TBegin2d scope;
    mRoot->mDrawSpec.mMatrix[2] = TVec3(static_cast<float>(mPos.x), static_cast<float>(mPos.y), 1.0f);
    mRoot->Draw(TDrawSpec(), -1);
    // While punished the cursor spins a tenth of a radian a frame.
    if (mInverted) mRoot->mDrawSpec.mMatrix.Rotate(0.1f);
    if (mTextShown) DrawHoverText();
    if (mDebug) DrawDebug();
}

void OverlayCursor::DrawHoverText() {
    if (!mTextGraphic || !mTextShadow) return;
    TRect bounds;
    mTextGraphic->GetTextBounds(&bounds, 1.0f);
    int const width = bounds.right - bounds.left;
    int const height = bounds.bottom - bounds.top;
    bool const nearRight = mPos.x >= 992 - width && mPos.x <= 1023;
    bool const nearBottom = mPos.y >= 736 - height && mPos.y <= 767;
    // Beside the pointer, below right; near the right edge to its left, near the bottom above.
    TPoint offset(32, 32);
    unsigned int align = 0;
    if (mTextPlaced) {
        // At its own place: its left end there, its middle line at that height.
        int const halfBox = static_cast<int>(mTextGraphic->mHeight / 2);
        offset = TPoint(mTextPlace.x - mPos.x, mTextPlace.y - halfBox - mPos.y);
    } else if (nearRight) {
        offset = TPoint(-200, nearBottom ? -32 : 32);
        align = TTextGraphic::kRight;
    } else if (nearBottom) {
        offset = TPoint(32, -32);
    }
    if (align != mTextAlign) {
        // Laying the text out again costs; only a change of side does it.
        mTextAlign = align;
        mTextGraphic->SetFlags(TTextGraphic::kVCenter | align);
        mTextShadow->SetFlags(TTextGraphic::kVCenter | align);
    }
    float const x = static_cast<float>(mPos.x + offset.x);
    float const y = static_cast<float>(mPos.y + offset.y);
    // The whole box is drawn: a vertically centred line lies below the box's first 20 pixels.
    unsigned int const boxHeight = mTextGraphic->mHeight;
    mTextShadow->Draw(TVec2(x + 1.0f, y + 1.0f), boxHeight, 1.0f, 0, mTextAlpha);
    mTextGraphic->Draw(TVec2(x, y), boxHeight, 1.0f, 0, mTextAlpha);
}

void OverlayCursor::DrawDebug() {
    TColor const red(1, 0, 0, 1);
    char line[64];
    auto drawLine = [&](TVec2 const& at, bool blended) {
        TTextGraphic* text = TTextGraphic::Create(line, 200, 100, 0, "fonts/georgia.mvec", 20, red);
        if (!text) return;
        if (blended) text->SetAlphaBlend();
        text->Draw(at, 100, 1.0f, 0, 1.0f);
        text->Destroy();
    };
    std::snprintf(line, sizeof line, "x=%d , y=%d", mPos.x, mPos.y);
    drawLine(TVec2(static_cast<float>(mPos.x - mTextOrigin.x), static_cast<float>(mPos.y - mTextOrigin.y)),
             true);
    std::snprintf(line, sizeof line, "Punishment timer: %2.2f", static_cast<double>(mPunishTime));
    drawLine(TVec2(300, 50), true);
    if (mInverted) {
        std::snprintf(line, sizeof line, "PunishCount: Punished!");
    } else {
        std::snprintf(line, sizeof line, "PunishCount: %d", mMissCount);
    }
    drawLine(TVec2(300, 70), false);
}
