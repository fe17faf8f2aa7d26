// The compiled form of one Lua file, an asset registered under the file name: while anyone
// holds it (an asset map listing the file, a running load), running the file again reuses
// it instead of compiling the file again.
#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "core/asset/asset.h"
#include "core/base/str.h"

class TScriptCode : public TAsset {
    VELMORA_CLASS_IDENTITY(TScriptCode, TAsset)

public:
    // The compiled chunk of the file: the live registered one, or one compiled now from the
    // file itself or the first file found along the ';'-separated search path (each '?'
    // replaced by the name; "assets/?;../?;?" when empty). Empty when the name is empty or
    // the file cannot be read or compiled; then *error (when given) gets Lua's message.
    static boost::shared_ptr<TScriptCode> Get(str name, str searchPath, str* error);

    // The precompiled chunk (may hold zero bytes) and its size.
    char const* GetCode() const { return mCode.data(); }
    unsigned int GetSize() const { return static_cast<unsigned int>(mCode.size()); }

private:
    explicit TScriptCode(std::string code) : mCode(std::move(code)) {}

    std::string mCode;
};
