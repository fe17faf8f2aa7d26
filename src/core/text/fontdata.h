// The font cache: font file names to loaded vector fonts, each file read once. Missing or
// unusable fonts are replaced by "fonts/default.mvec", then by the built-in font.
#pragma once

#include <map>

#include "core/base/str.h"

class TMvecFont;

class TFontData {
public:
    static constexpr char const* kDefaultName = "__DEFAULT";
    static constexpr char const* kDefaultFile = "fonts/default.mvec";
    static constexpr unsigned long kMaxFontFile = 64ul << 20;

    TFontData() = default;
    ~TFontData();
    TFontData(TFontData const&) = delete;
    TFontData& operator=(TFontData const&) = delete;

    // The one cache of the program, made on first use.
    static TFontData* GetInstance();
    static void ShutDown();

    // Never null: every name yields a usable font.
    TMvecFont* GetMvec(str name);

    // A fresh copy of the built-in font.
    static TMvecFont* MakeBuiltIn();

private:
    static TMvecFont* Load(str const& name);

    std::map<str, TMvecFont*> mFonts;
    static TFontData* mInstance;
};
