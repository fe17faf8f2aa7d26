/*
 * Sets the alpha on one window, then sends a fresh visitor with the same alpha to its children, so
 * the recursion ends at windows without children.
 */
#include "ui/windowfader.h"

#include "core/widgets/image.h"
#include "core/widgets/text.h"

bool TWindowFader::Process(TWindow* window) {
    if (!window) return true;
    if (TText* text = TWindow::GetCast<TText>(window))
        text->SetAlpha(mAlpha);
    else if (TImage* image = TWindow::GetCast<TImage>(window))
        image->SetAlpha(mAlpha);
    TWindowFader inner;
    inner.mAlpha = mAlpha;
    window->ForEachChild(&inner, false);
    return true;
}
