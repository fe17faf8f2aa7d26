// The tutorial pop-up's OK button: a push button whose own action does nothing; the pop-up
// acts on the press itself.
#pragma once

#include "ui/mybutton.h"

class TOkButton2 : public TMyButton {
public:
    void Execute() override {}
};
