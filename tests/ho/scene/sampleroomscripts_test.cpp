// The scripts of the sample room files reach the commander as the room reader hands them over:
// the element text as written (line breaks, "==", quotes and "--" comments kept). Every one of
// them must compile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/script/luaapi.h"
#include "core/xml/xmlnode.h"
#include "testpaths.h"

namespace {

bool SampleRoomScriptElement(TXmlNode const& node) {
    static char const* const names[] = {"script", "onStateEnter", "onMouseOver", "onMouseClick",
                                        "onUseObject"};
    std::string const name = node.GetName().c_str();
    for (char const* known : names) {
        if (name == known) return true;
    }
    // A hint counts as a script only when its strategy is "script"; other hints are passed over.
    return name == "hint" && node.GetAttribute("strategy") == "script";
}

// Goes depth first, a parent's script before those below it. The node passed in is not tested
// itself, so the caller can pass the whole document.
void SampleRoomScriptsCollect(TXmlNode const& node, std::vector<std::string>* scripts) {
    for (TXmlNode const* child : node.GetChildNodes()) {
        if (SampleRoomScriptElement(*child)) scripts->push_back(child->GetRawContent().c_str());
        SampleRoomScriptsCollect(*child, scripts);
    }
}

}  // namespace

TEST(SampleRoomScripts, EveryScriptReachesTheCommanderIntact) {
    std::vector<std::filesystem::path> files;
    for (auto const& entry :
         std::filesystem::directory_iterator(std::filesystem::path(VELMORA_ASSETS) / "rooms")) {
        if (entry.path().extension() == ".xml") files.push_back(entry.path());
    }
    // The directory is read in no fixed order; sorting keeps the runs alike.
    std::sort(files.begin(), files.end());
    // Without a file the loop below would check nothing and the test would pass.
    ASSERT_FALSE(files.empty());
    for (auto const& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file);
        ASSERT_TRUE(in.good());
        std::stringstream text;
        text << in.rdbuf();
        TXmlNode document;
        // Set before parsing, because the raw text has to be kept while the document is read.
        document.KeepRawText(true);
        document.ParseString(text.str().c_str());
        std::vector<std::string> scripts;
        SampleRoomScriptsCollect(document, &scripts);
        EXPECT_FALSE(scripts.empty());
        for (std::string const& script : scripts) {
            lua_State* L = luaL_newstate();
            // Compiles the chunk without running it, so the game functions it calls need not exist
            // in this bare state.
            int const status = luaL_loadbuffer(L, script.data(), script.size(), "room script");
            // On failure the message lies on top of the Lua stack, so it is read before lua_close.
            EXPECT_EQ(0, status) << script << ": " << (status ? lua_tostring(L, -1) : "");
            lua_close(L);
        }
    }
}
