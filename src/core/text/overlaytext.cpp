/*
 * Keeps one text graphic from construction to destruction and gives it the new text before each
 * draw at the origin, 512 wide.
 */
#include "core/text/overlaytext.h"

#include "core/math/color.h"
#include "core/math/vec2.h"
#include "core/text/textgraphic.h"

TOverlayTextGraphic::TOverlayTextGraphic()
    : mGraphic(TTextGraphic::Create(str(), 512, 512, 0, nullptr, 16, TColor(1, 0, 0, 1))) {}

TOverlayTextGraphic::~TOverlayTextGraphic() {
    TTextGraphic::Destroy(mGraphic);
}

void TOverlayTextGraphic::Draw(str const& text) {
    mGraphic->SetText(text);
    mGraphic->Draw(TVec2(0, 0), 512, 1.0f, 0, 1.0f);
}
