// A request or notice of the game's classes to the game window (and to the comics player),
// named by type, target and command with up to three string parameters. Posted through the
// window manager's queue, which delivers it in order at its next dispatch and deletes it;
// the poster keeps nothing. The fields are those of the protocol:
//
//   type     "MouseEvent", "Action", "Load" or "Notify"
//   target   "Scene", "Gui", "Cursor", "Chapter", "GameWindow", "TATaskManager", "TaskManager"
//   command  what to do, e.g. "MouseClick", "PickUpItem", "SetGlobalState", "GrObjectTest"
//   sender   the posting object's name (SendFrom); empty from Send
//   param1-3 the command's arguments; empty when it takes none
//   data     an extra argument the poster sets (null for almost every command)
//   sprite   the item's own sprite for "PickUpItem": the message keeps it alive, so the
//            receiver has it even when the item went before the queue was dispatched
#pragma once

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/window/message.h"

class TSprite;

class GameWindowMessage : public TMessage {
    VELMORA_IDENTITY(GameWindowMessage, TMessage)

public:
    // A generic, untargeted message: it goes to the focus window (else the top modal) and up
    // the modal chain, where the game window accepts it.
    GameWindowMessage();

    // Posts a message with an empty sender.
    static void Send(str type, str target, str command, str param1 = str(), str param2 = str(),
                     str param3 = str(), void* data = nullptr);
    // Posts a message that carries its own reference to the sprite; data then points at that
    // reference (a boost::shared_ptr<TSprite>), valid as long as the message lives.
    static void Send(str type, str target, str command, str param1, str param2, str param3,
                     boost::shared_ptr<TSprite> const& sprite);
    // Posts a message from a named object; scripts run in reply run under its name.
    static void SendFrom(str sender, str type, str target, str command, str param1 = str(),
                         str param2 = str(), str param3 = str(), void* data = nullptr);
    // Hands a game message to the window manager's queue (deleted, with a log line, when
    // there is none).
    static void Post(TMessage* message);

    str type;
    str target;
    str command;
    str sender;
    str param1;
    str param2;
    str param3;
    void* data = nullptr;
    boost::shared_ptr<TSprite> sprite;
};
