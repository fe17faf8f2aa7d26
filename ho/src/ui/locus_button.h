// "LocusButton": a hot-spot button that tells the window script which numbered locus the
// mouse is over ("LaunchLocus(true,n)" on every move over it, "LaunchLocus(false,n)" when
// it leaves) and grows its texts from 1 to 1.5 while hovered, at 1.5 per second.
#pragma once

#include <cstdint>

#include "core/base/str.h"
#include "core/widgets/button.h"

TWindow* TLocus_ButtonDynamicCreate();

class TLocus_Button : public TButton {
    VELMORA_IDENTITY_WITH_FACTORY(TLocus_Button, TButton)

public:
    TLocus_Button() = default;
    ~TLocus_Button() override;

    void Init(TWindowStyle& style) override;
    void PostChildrenInit(TWindowStyle& style) override;
    bool OnTaskAnimate() override;
    bool OnMouseMove(TPoint const& point) override;
    bool OnMouseLeave() override;

    uint32_t mLocus = 0;
    bool mHovered = false;
    float mTextScale = 0.0f;
    uint32_t mLastFrameTime = 0;

private:
    uint32_t AnimationTime();
    void LaunchLocus(bool on);
};
