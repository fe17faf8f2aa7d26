// "WelcomeButton": a button window under a type name of its own, for the welcome dialogs; it
// behaves exactly as the button does.
#pragma once

#include "core/widgets/button.h"

TWindow* TWelcomeButtonDynamicCreate();

class TWelcomeButton : public TButton {
    VELMORA_IDENTITY_WITH_FACTORY(TWelcomeButton, TButton)

public:
    TWelcomeButton() = default;
    ~TWelcomeButton() override;
};
