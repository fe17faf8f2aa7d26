/*
 * Packs a script with its owner and source into a new message and hands it to
 * GameWindowMessage::Post, keeping no pointer.
 */
#include "base/supercommanderscript.h"

#include "base/gamewindowmessage.h"

SuperCommanderScript::SuperCommanderScript() : TMessage(kGeneric, str(), nullptr) {}

void SuperCommanderScript::Send(str script, str owner, str source) {
    auto* message = new SuperCommanderScript();
    message->owner = owner;
    message->script = script;
    message->source = source;
    GameWindowMessage::Post(message);
}
