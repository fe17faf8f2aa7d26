// Lua text for the script commander to run on behalf of a named owner, posted through the
// window manager's queue like every game message. The reserved text "REMOVE" with an owner
// other than the commander's own asks the commander to drop that owner's oldest waiting
// script instead of running anything.
#pragma once

#include "core/base/str.h"
#include "core/window/message.h"

class SuperCommanderScript : public TMessage {
    VELMORA_IDENTITY(SuperCommanderScript, TMessage)

public:
    SuperCommanderScript();

    // Posts the text for the owner (the script comes first); an empty owner means the
    // commander itself. The source says where the text comes from ("trigger \"open\" in
    // rooms/hall.xml"); a script that fails is logged with it.
    static void Send(str script, str owner, str source = str());

    str owner;
    str script;
    str source;
};
