/*
 * Sends the pause request as a message, opening no dialog itself.
 */
#include "hud/guimmbutton.h"

#include "base/gamewindowmessage.h"

void TGUIMMButton::Execute() {
    GameWindowMessage::Send("Action", "Gui", "Pause");
}
