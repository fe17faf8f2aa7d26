// The text of the renderer's statistics display: a red rich-text block at the top-left
// corner of the viewport.
#pragma once

#include "core/render/statsoverlay.h"

class TTextGraphic;

class TOverlayTextGraphic : public TOverlayText {
public:
    TOverlayTextGraphic();
    ~TOverlayTextGraphic() override;
    void Draw(str const& text) override;

    static TOverlayText* Make() { return new TOverlayTextGraphic(); }

private:
    TTextGraphic* mGraphic;
};
