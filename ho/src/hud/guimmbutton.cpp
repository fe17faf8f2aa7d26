#include "hud/guimmbutton.h"

#include "gamewindow/gamewindowmessage.h"

void TGUIMMButton::Execute() {
    GameWindowMessage::Send("Action", "Gui", "Pause");
}
