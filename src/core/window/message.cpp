#include "core/window/message.h"

TMessage::TMessage(int type, str name, TWindow* target) : mType(type), mName(name), mTarget(target) {}

TMessage::~TMessage() = default;

int TMessage::ClassId() {
    static int const id = TWindowClassRegistry::NewClassId();
    return id;
}
