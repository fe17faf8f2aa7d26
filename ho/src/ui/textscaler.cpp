/*
 * Hands the scale on only where the cast to TText succeeds.
 */
#include "ui/textscaler.h"

#include "core/widgets/text.h"

bool TTextScaler::Process(TWindow* window) {
    if (TText* text = TWindow::GetCast<TText>(window)) text->SetScale(mScale);
    return true;
}
