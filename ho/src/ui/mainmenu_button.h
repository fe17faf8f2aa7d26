// "MainMenuButton": the menu dialogs' button, whose "image1" picture sits one pixel lower
// than the dialog places it.
#pragma once

#include "core/widgets/button.h"

TWindow* TMainMenu_ButtonDynamicCreate();

class TMainMenu_Button : public TButton {
    VELMORA_IDENTITY_WITH_FACTORY(TMainMenu_Button, TButton)

public:
    TMainMenu_Button() = default;
    ~TMainMenu_Button() override;

    void Init(TWindowStyle& style) override;
    void PostChildrenInit(TWindowStyle& style) override;
    bool OnMouseMove(TPoint const& point) override;

    // Moves the descendant picture named "image1" of a button down by one pixel; anything
    // else under that name is left alone.
    static void LowerImage1(TWindow* button);
};
