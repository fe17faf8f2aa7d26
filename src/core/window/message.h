// A typed, named notice between windows, the window manager, the window script and the
// game. Whoever posts a message hands it over; the window manager deletes it after delivery.
#pragma once

#include "core/base/str.h"
#include "core/window/windowclass.h"

class TWindow;
struct TLuaMessageAccess;

class TMessage {
public:
    enum EType {
        kGeneric = 0,
        kCloseWindow = 1,
        kDefaultAction = 2,
        kButtonPress = 3,
        kPressAnyKey = 4,
        kQuitNow = 5,
        kModalClosed = 6,
        kTextEditChanged = 7,
        kCommandOnly = 8,
        kSliderValChanged = 9,
        kSliderMouseUp = 10,
        kSliderPageUp = 11,
        kSliderPageDown = 12,
        kUserMessageBase = 1000,
    };

    TMessage(int type, str name, TWindow* target);
    virtual ~TMessage();
    TMessage(TMessage const&) = delete;
    TMessage& operator=(TMessage const&) = delete;

    virtual char const* GetTypeName() const { return "TMessage"; }
    virtual bool IsKindOf(int id) const { return id == ClassId(); }
    static int ClassId();

    // This message as a T, or null when it is not one.
    template <class T>
    T* GetCast() {
        return IsKindOf(T::ClassId()) ? static_cast<T*>(this) : nullptr;
    }
    // The same for a message that may be null.
    template <class T>
    static T* GetCast(TMessage* message) {
        return message ? message->GetCast<T>() : nullptr;
    }

    int GetType() const { return mType; }
    str const& GetName() const { return mName; }
    TWindow* GetTarget() const { return mTarget; }
    void SetTarget(TWindow* target) { mTarget = target; }

private:
    int mType;
    str mName;
    TWindow* mTarget;  // not owned; cleared when the window is destroyed
};

// How the Lua layer reads a window message (its type and name) and deletes one it was handed;
// the window manager and the window script both install it.
TLuaMessageAccess const* WindowMessageLuaAccess();
