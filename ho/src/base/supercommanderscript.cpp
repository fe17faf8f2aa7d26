#include "base/supercommanderscript.h"

#include "base/gamewindowmessage.h"

SuperCommanderScript::SuperCommanderScript() : TMessage(kGeneric, str(), nullptr) {}

void SuperCommanderScript::Send(str script, str owner) {
    auto* message = new SuperCommanderScript();
    message->owner = owner;
    message->script = script;
    GameWindowMessage::Post(message);
}
