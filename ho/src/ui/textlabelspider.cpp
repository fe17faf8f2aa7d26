/*
 * The cast decides: a window that is not a TText passes through unchanged.
 */
#include "ui/textlabelspider.h"

#include "core/widgets/text.h"

bool TTextLabelSpider::Process(TWindow* window) {
    if (TText* text = TWindow::GetCast<TText>(window)) text->SetText(mLabel);
    return true;
}
