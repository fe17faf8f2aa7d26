/*
 * Stores one Lua text per handler slot and posts it through a single path, Post, which also builds
 * the label that names the script's origin.
 */
#include "scene/scriptedobjectstate.h"

#include "base/supercommanderscript.h"
#include "core/base/debug.h"

TScriptedObjectState::TScriptedObjectState(str name) : mName(name) {}

void TScriptedObjectState::LoadScript(unsigned slot, str text) {
    if (slot >= kScriptSlots) {
        WriteDbg("Scripted object '%s', state '%s': no script slot %u", mOwner.c_str(), mName.c_str(), slot);
        return;
    }
    mScripts[slot] = text;
}

str const& TScriptedObjectState::GetScript(unsigned slot) const {
    // Static because a reference is returned: it must outlive the call for an out-of-range slot.
    static str const none;
    return slot < kScriptSlots ? mScripts[slot] : none;
}

bool TScriptedObjectState::OnUseObject(str) {
    return Post(kOnUseObject);
}

bool TScriptedObjectState::Post(unsigned slot) {
    if (mScripts[slot].empty()) return false;
    // Indexed by slot, so the order must follow EScriptSlot.
    static char const* const kHandlers[kScriptSlots] = {"onStateEnter", "onMouseClick", "onMouseOver",
                                                        "onUseObject"};
    // Click slot 1 of state "open" on "door" gives: object "door", state "open", onMouseClick.
    str source = str("object \"") + mOwner + "\", state \"" + mName + "\", " + kHandlers[slot];
    if (!mFile.empty()) source += str(", in ") + mFile;
    SuperCommanderScript::Send(mScripts[slot], mOwner, source);
    return true;
}
