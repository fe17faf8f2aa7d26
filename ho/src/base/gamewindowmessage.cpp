/*
 * Builds the game's messages and passes them to the window manager's queue. The Send without a
 * sprite goes through SendFrom with an empty sender, while the one with a sprite fills its message
 * itself. Both end in Post, which either hands the message over or deletes it, so no caller frees
 * one.
 */
#include "base/gamewindowmessage.h"

#include "core/base/debug.h"
#include "core/window/windowmanager.h"

GameWindowMessage::GameWindowMessage() : TMessage(kGeneric, str(), nullptr) {}

void GameWindowMessage::Send(str type, str target, str command, str param1, str param2, str param3,
                             void* data) {
    SendFrom(str(), type, target, command, param1, param2, param3, data);
}

void GameWindowMessage::Send(str type, str target, str command, str param1, str param2, str param3,
                             boost::shared_ptr<TSprite> const& sprite) {
    auto* message = new GameWindowMessage();
    message->type = type;
    message->target = target;
    message->command = command;
    message->param1 = param1;
    message->param2 = param2;
    message->param3 = param3;
    message->sprite = sprite;
    // The pointer aims at the message's own copy, not at the caller's reference, which may be gone
    // by the time the queue is dispatched.
    message->data = &message->sprite;
    Post(message);
}

void GameWindowMessage::SendFrom(str sender, str type, str target, str command, str param1, str param2,
                                 str param3, void* data) {
    auto* message = new GameWindowMessage();
    message->type = type;
    message->target = target;
    message->command = command;
    message->sender = sender;
    message->param1 = param1;
    message->param2 = param2;
    message->param3 = param3;
    message->data = data;
    Post(message);
}

void GameWindowMessage::Post(TMessage* message) {
    if (TWindowManager* windows = TWindowManager::GetInstance()) {
        windows->PostWindowMessage(message);
        return;
    }
    WriteDbg("A game message was posted while no window manager exists; it is dropped.");
    delete message;
}
