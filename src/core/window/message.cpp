/*
 * Gives window messages their class id, which GetCast compares, and the table of functions through
 * which the Lua layer handles them.
 */
#include "core/window/message.h"

#include "core/script/luamessage.h"

TMessage::TMessage(int type, str name, TWindow* target) : mType(type), mName(name), mTarget(target) {}

TMessage::~TMessage() = default;

// The id is drawn from the registry at the first call and kept, so later calls return the same
// number.
int TMessage::ClassId() {
    static int const id = TWindowClassRegistry::NewClassId();
    return id;
}

// The delete entry goes through TMessage's virtual destructor, so a derived message is destroyed
// whole. The table is static, so the returned pointer stays valid after the call.
TLuaMessageAccess const* WindowMessageLuaAccess() {
    static TLuaMessageAccess const access = {
        [](TMessage const* message) { return message->GetType(); },
        [](TMessage const* message) { return message->GetName(); },
        [](TMessage* message) { delete message; },
    };
    return &access;
}
