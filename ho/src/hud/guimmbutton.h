// The push button inside the HUD's menu button: a press asks the game window for the pause
// dialog. The menu button creates, places, images and owns it.
#pragma once

#include "ui/mybutton.h"

class TGUIMMButton : public TMyButton {
public:
    void Execute() override;
};
