// One state of a scripted object: the Lua text of its four handlers. A handler with text posts
// it to the script commander under the object's name (one script of an object at a time) and
// answers true; one without answers false.
#pragma once

#include "core/base/str.h"

class TScriptedObjectState {
public:
    enum EScriptSlot : unsigned {
        kOnStateEnter = 0,
        kOnMouseClick = 1,
        kOnMouseOver = 2,
        kOnUseObject = 3,
        kScriptSlots = 4,
    };

    explicit TScriptedObjectState(str name);

    // Sets the script of a slot; a slot past the last is ignored with a log line.
    void LoadScript(unsigned slot, str text);
    str const& GetScript(unsigned slot) const;

    bool StateEnter() { return Post(kOnStateEnter); }
    bool OnMouseClick() { return Post(kOnMouseClick); }
    bool OnMouseOver() { return Post(kOnMouseOver); }
    // The item is not handed to the script, which asks the cursor overlay for it.
    bool OnUseObject(str item);

    str const& GetName() const { return mName; }
    str const& GetOwner() const { return mOwner; }
    void SetOwner(str owner) { mOwner = owner; }
    // The room file the state was read from, named when one of its scripts fails.
    void SetFile(str file) { mFile = file; }

private:
    bool Post(unsigned slot);

    str mScripts[kScriptSlots];
    str mName;
    str mOwner;  // the object's name
    str mFile;
};
