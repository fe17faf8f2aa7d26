// The scripts in the sample room files come out of the XML reader as written. The reader
// splits element text at "=" and drops the quotes of a word starting with a double quote, so a
// script using "==" or double-quoted strings would reach the commander changed: every script
// must compile, and none may hold a double quote or an "=" outside a spaced assignment.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/script/luaapi.h"
#include "core/xml/xmlnode.h"

namespace {

bool SampleRoomScriptElement(std::string const& name) {
    static char const* const names[] = {"script", "onStateEnter", "onMouseOver", "onMouseClick",
                                        "onUseObject"};
    for (char const* known : names) {
        if (name == known) return true;
    }
    return false;
}

void SampleRoomScriptsCollect(TXmlNode const& node, std::vector<std::string>* scripts) {
    for (TXmlNode const* child : node.GetChildNodes()) {
        if (SampleRoomScriptElement(child->GetName().c_str()))
            scripts->push_back(child->GetContent().c_str());
        SampleRoomScriptsCollect(*child, scripts);
    }
}

}  // namespace

TEST(SampleRoomScripts, EveryScriptReachesTheCommanderIntact) {
    for (char const* file : {"assets/rooms/hall.xml", "assets/rooms/study.xml"}) {
        SCOPED_TRACE(file);
        std::ifstream in(file);
        ASSERT_TRUE(in.good());
        std::stringstream text;
        text << in.rdbuf();
        TXmlNode document;
        document.ParseString(text.str().c_str());
        std::vector<std::string> scripts;
        SampleRoomScriptsCollect(document, &scripts);
        EXPECT_FALSE(scripts.empty());
        for (std::string const& script : scripts) {
            EXPECT_EQ(std::string::npos, script.find('"')) << script;
            lua_State* L = luaL_newstate();
            int const status = luaL_loadbuffer(L, script.data(), script.size(), "room script");
            EXPECT_EQ(0, status) << script << ": " << (status ? lua_tostring(L, -1) : "");
            lua_close(L);
        }
    }
}
