/*
 * Loads vector fonts by name and keeps them for the life of the cache. GetMvec looks in the map,
 * then tries the named file, the default file and the built-in image in turn. The cache owns the
 * fonts, so pointers it handed out end with ShutDown.
 */
#include "core/text/fontdata.h"

#include <cstring>

#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/text/defaultfont.h"
#include "core/text/mvecfont.h"
#include "core/text/qzminivecdraw.h"

TFontData* TFontData::mInstance = nullptr;

TFontData::~TFontData() {
    // Cached glyphs are keyed by program addresses inside these fonts.
    TQzMiniVecDraw::ForgetCachedGlyphs();
    for (auto& entry : mFonts) delete entry.second;
}

TFontData* TFontData::GetInstance() {
    if (!mInstance) mInstance = new TFontData();
    return mInstance;
}

void TFontData::ShutDown() {
    delete mInstance;
    mInstance = nullptr;
}

TMvecFont* TFontData::MakeBuiltIn() {
    unsigned char* image = new unsigned char[kDefaultFontSize];
    std::memcpy(image, kDefaultFont, kDefaultFontSize);
    return new TMvecFont(image, kDefaultFontSize, kDefaultName);
}

TMvecFont* TFontData::Load(str const& name) {
    TFile file;
    if (!file.Open(name, kFileRead)) return nullptr;
    unsigned long size = file.Size();
    if (size == 0 || size > kMaxFontFile) {
        WriteDbg("Font \"%s\" has an unusable size (%lu bytes)", name.c_str(), size);
        return nullptr;
    }
    unsigned char* image = new unsigned char[size];
    unsigned long read = file.Read(image, size);
    file.Close();
    // Passes the count really read, so a short read does not expose unfilled bytes.
    TMvecFont* font = new TMvecFont(image, read, name.c_str());
    if (!font->IsUsable()) {
        delete font;
        return nullptr;  // the font's constructor said why
    }
    return font;
}

TMvecFont* TFontData::GetMvec(str name) {
    if (name.empty()) name = kDefaultName;
    auto found = mFonts.find(name);
    if (found != mFonts.end()) return found->second;

    TMvecFont* font = nullptr;
    if (name != str(kDefaultName)) {
        font = Load(name);
        // When the default file itself was asked for and failed, it is not tried again.
        if (!font && name != str(kDefaultFile)) {
            WriteDbg("Font \"%s\" cannot be used; using \"%s\"", name.c_str(), kDefaultFile);
            font = Load(kDefaultFile);
        }
        if (!font) WriteDbg("Font \"%s\" cannot be used; using the built-in font", name.c_str());
    }
    if (!font) font = MakeBuiltIn();
    // A replacement is stored under the requested name, so a missing file is tried only once. Each
    // name has its own font object, which the destructor deletes once.
    mFonts[name] = font;
    return font;
}
