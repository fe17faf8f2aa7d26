/*
 * Turns a Lua file into a precompiled chunk and shares it through the asset registry. A lookup by
 * name comes first; on a miss the file is compiled in a short-lived Lua state, dumped to bytes and
 * registered under the name as it was asked for, not under the path where the search found it.
 */
#include "core/script/scriptcode.h"

#include "core/asset/assetmanager.h"
#include "core/io/file.h"
#include "core/script/luaapi.h"
#include "core/script/luafileloader.h"

namespace {
int AppendPiece(lua_State*, void const* piece, size_t size, void* chunk) {
    static_cast<std::string*>(chunk)->append(static_cast<char const*>(piece), size);
    // Zero tells lua_dump to go on with the next piece; any other value would stop the dump.
    return 0;
}
}  // namespace

boost::shared_ptr<TScriptCode> TScriptCode::Get(str name, str searchPath, str* error) {
    if (name.empty()) return boost::shared_ptr<TScriptCode>();
    TAssetManager* registry = TAssetManager::GetInstance();
    if (registry) {
        boost::shared_ptr<TScriptCode> known = TAsset::GetCast<TScriptCode>(registry->GetAsset(name));
        if (known) return known;
    }

    str file = name;
    if (!TFile::Exists(file)) {
        str found = LuaSearchPath(name, searchPath.empty() ? str("assets/?;../?;?") : searchPath);
        if (!found.empty()) file = found;
    }

    boost::shared_ptr<TScriptCode> code;
    lua_State* L = luaL_newstate();
    if (LuaLoadFile(L, file) == 0) {
        std::string chunk;
        lua_dump(L, AppendPiece, &chunk);
        code.reset(new TScriptCode(std::move(chunk)));
    } else if (error) {
        char const* text = lua_tostring(L, -1);
        *error = text ? text : "";
    }
    lua_close(L);
    if (registry) registry->AddAsset(name, code);
    return code;
}
