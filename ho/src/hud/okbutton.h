// The pick-up window's OK button: a push button whose own action does nothing; the window
// acts on the press itself.
#pragma once

#include "ui/mybutton.h"

class TOkButton : public TMyButton {
public:
    void Execute() override {}
};
