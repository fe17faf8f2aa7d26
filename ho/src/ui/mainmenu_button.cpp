#include "ui/mainmenu_button.h"

#include "core/widgets/image.h"

VELMORA_WINDOW_FACTORY(TMainMenu_Button)

TMainMenu_Button::~TMainMenu_Button() = default;

void TMainMenu_Button::Init(TWindowStyle& style) {
    TButton::Init(style);
}

void TMainMenu_Button::PostChildrenInit(TWindowStyle& style) {
    TButton::PostChildrenInit(style);
    // The dialog's children exist only from here on; at Init there is no picture to move.
    LowerImage1(this);
}

bool TMainMenu_Button::OnMouseMove(TPoint const& point) {
    return TButton::OnMouseMove(point);
}

void TMainMenu_Button::LowerImage1(TWindow* button) {
    TImage* image = TWindow::GetCast<TImage>(button->GetChildWindow("image1", -1));
    if (!image) return;
    TRect const& rect = image->GetRect();
    image->SetWindowPos(rect.left, rect.top + 1);
}
