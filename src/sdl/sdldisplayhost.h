// The renderer's view of the SDL display: frame hooks around the OpenGL back end, the
// buffer swap, the pointer in content coordinates and where the picture sits in the window.
#pragma once

#include "core/render/displayhost.h"

class TPlatformData;

class TSdlDisplayHost : public TDisplayHost {
public:
    explicit TSdlDisplayHost(TPlatformData* data) : mData(data) {}

    bool BeginDraw(bool keepPrevious) override;
    void EndDraw(bool present) override;
    void SwapBuffers() override;
    bool IsForeground() const override;
    bool IsCursorShown() const override;
    TPoint GetMouse() const override;
    bool IsMouseInContent() const override;
    bool IsFullscreen() const override;
    bool GetPresentArea(TPresentArea* area) const override;

private:
    TPlatformData* mData;
};
