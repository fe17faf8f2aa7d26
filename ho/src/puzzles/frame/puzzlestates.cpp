/*
 * Sends a chapter state either as a game message or as Lua text.
 */
#include "puzzles/frame/puzzlestates.h"

#include "base/gamewindowmessage.h"
#include "base/supercommanderscript.h"
#include "core/script/luatext.h"

void TPuzzleStates::Report(str const& name, str const& value, TForm form, str const& scriptBefore) {
    if (form == TForm::kScript) {
        // One text keeps the earlier steps and the state together; the message form ignores
        // scriptBefore.
        SuperCommanderScript::Send(scriptBefore + Script(name, value), "");
        return;
    }
    GameWindowMessage::Send("Action", "Chapter", "SetGlobalState", name, value, str());
}

str TPuzzleStates::Script(str const& name, str const& value) {
    // Name a and value yes give SetGlobalState('a','yes');
    return "SetGlobalState(" + LuaQuoted(name, '\'') + "," + LuaQuoted(value, '\'') + ");";
}
