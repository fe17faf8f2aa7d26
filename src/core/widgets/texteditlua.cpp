// The Lua functions of text edits, registered in the window script's state: dialog scripts
// read and set the entered text and the length limit by the window's name. The entered text
// goes to the script as it is (a password field's too); nothing here logs it.
#include "core/script/luabind.h"
#include "core/widgets/textedit.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"

namespace {

TTextEdit* FindTextEdit(str const& name) {
    TWindowManager* manager = TWindowManager::GetInstance();
    return manager ? manager->FindInTopModal<TTextEdit>(name) : nullptr;
}

// The entered text; empty when no text edit of that name is found.
str GetEditText(str name) {
    TTextEdit* edit = FindTextEdit(name);
    return edit ? edit->GetText() : str();
}

// Replaces the text (the caret goes to its end); no change message follows.
void SetEditText(str name, str text) {
    if (TTextEdit* edit = FindTextEdit(name)) edit->SetText(text);
}

void SetEditLimit(str name, int length) {
    if (TTextEdit* edit = FindTextEdit(name))
        edit->SetLengthLimit(length > 0 ? static_cast<uint32_t>(length) : 0u);
}

}  // namespace

void TTextEdit::Register(TWindowScript* script) {
    if (!script) return;
    script->AddWindowType("TextEdit", ClassId());
    if (lua_State* L = script->GetState()) RegisterLuaFunctions(L);
}

void TTextEdit::RegisterLuaFunctions(lua_State* L) {
    LuaBindFunction(L, "GetEditText", &GetEditText);
    LuaBindFunction(L, "SetEditText", &SetEditText);
    LuaBindFunction(L, "SetEditLimit", &SetEditLimit);
}
