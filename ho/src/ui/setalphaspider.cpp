/*
 * Applies the alpha to a window according to the casts it answers to, and goes deeper only through
 * buttons, including a button inside a button.
 */
#include "ui/setalphaspider.h"

#include "core/widgets/button.h"
#include "core/widgets/image.h"
#include "core/widgets/text.h"

bool SetAlphaSpider::Process(TWindow* window) {
    if (TText* text = TWindow::GetCast<TText>(window)) text->SetAlpha(mAlpha);
    if (TImage* image = TWindow::GetCast<TImage>(window)) image->SetAlpha(mAlpha);
    if (TButton* button = TWindow::GetCast<TButton>(window)) {
        // A new visitor starts at alpha 1, so the value has to be copied before the walk.
        SetAlphaSpider inner;
        inner.mAlpha = mAlpha;
        button->ForEachChild(&inner, false);
    }
    return true;
}
