/*
 * Turns a requested name into an asset held by strong reference. AddAsset() normalises the name,
 * splits off the parameters, probes for a file, picks the kind from its extension, asks the
 * registry and loads only if that has nothing suitable; the result goes into both the registry and
 * mAssets. The typed getters go through Find(), which calls AddAsset() only while mAutoLoad is
 * set, and then cast what they get. mAssets is keyed by the normalised name as requested,
 * parameters included, so one file asked for under two names has two entries.
 */
#include "core/asset/assetmap.h"

#include <cstring>

#include "core/anim/animatedtexture.h"
#include "core/asset/assetmanager.h"
#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/mesh/model.h"
#include "core/script/scriptcode.h"
#include "core/sound/sound.h"
#include "core/texture/texture.h"
#include "core/texture/texturedata.h"

namespace {

unsigned int const kNotFound = static_cast<unsigned int>(-1);

str Normalise(str name) {
    // The parameter shares the caller's buffer until replace() makes it private, so the caller's
    // string keeps its back slashes.
    name.replace("\\", "/");
    return name;
}

// The kinds of asset a map loads, by the extension of the file found.
enum class EKind { kUnknown, kTexture, kAnimatedTexture, kSound, kScript, kModel };

// Expects the extension without its dot; an empty or unlisted one gives kUnknown.
EKind KindOf(str extension) {
    // The content is lower-case; an upper-case extension is read the same way.
    extension.downcase();
    char const* e = extension.c_str();
    struct TEntry {
        char const* extension;
        EKind kind;
    } static const table[] = {
        {"jpg", EKind::kTexture},         {"png", EKind::kTexture},         {"jp2", EKind::kTexture},
        {"xml", EKind::kAnimatedTexture}, {"anm", EKind::kAnimatedTexture}, {"ogg", EKind::kSound},
        {"spx", EKind::kSound},           {"lua", EKind::kScript},          {"mesh", EKind::kModel},
    };
    for (auto const& entry : table) {
        if (std::strcmp(entry.extension, e) == 0) return entry.kind;
    }
    return EKind::kUnknown;
}

// The registry key of a sound: the name, 0, and the group of a "group=" parameter (else 0).
str SoundHandle(str name, str parameters) {
    int group = 0;
    if (!parameters.empty()) {
        unsigned int const at = parameters.find(str("group="));
        // Six is the length of "group=". For the name "click" and parameters "?group=3" the match
        // is at 1, the number starts at 7 and the key is "click;0;3". to_int() stops at the first
        // character that is no digit, so further parameters may follow.
        if (at != kNotFound) group = parameters.substr(at + 6).to_int();
    }
    return str::getFormatted("%s;%d;%d", name.c_str(), 0, group);
}

}  // namespace

TAssetMap::TAssetMap() = default;

TAssetMap::~TAssetMap() = default;

void TAssetMap::Release() {
    // Moved out first: an asset's destructor may reach this map.
    std::map<str, boost::shared_ptr<TAsset>> held;
    held.swap(mAssets);
}

bool TAssetMap::QueryAsset(str name) const {
    auto found = mAssets.find(Normalise(name));
    return found != mAssets.end() && found->second;
}

boost::shared_ptr<TAsset> TAssetMap::GetAsset(str name) const {
    auto found = mAssets.find(Normalise(name));
    return found != mAssets.end() ? found->second : boost::shared_ptr<TAsset>();
}

void TAssetMap::AddAsset(str name, boost::shared_ptr<TAsset> asset, bool quiet) {
    str const requested = Normalise(name);
    // A given asset is stored as it is: no file is looked for and the registry is not told.
    if (asset) {
        mAssets[requested] = asset;
        return;
    }

    // "hero?x=1" gives the base "hero" and the parameters "?x=1". The '?' stays with the
    // parameters so that they can be appended to the file name found.
    unsigned int const question = requested.find('?');
    str const parameters = question == kNotFound ? str() : requested.substr(question);
    str const base = question == kNotFound ? requested : requested.substr(0, static_cast<int>(question));

    // The order decides between files that differ only in extension: with both hero.xml and
    // hero.png present, "hero" loads the animated texture. These are tried only when the name
    // itself is not a file.
    static char const* const extensions[] = {".xml", ".anm", ".jpg",  ".jp2", ".png",
                                             ".spx", ".ogg", ".mesh", ".lua", nullptr};
    str file;
    if (TFile::Exists(base)) {
        file = base;
    } else {
        for (char const* const* e = extensions; *e; ++e) {
            str candidate = base + str(*e);
            if (TFile::Exists(candidate)) {
                file = candidate;
                break;
            }
        }
    }
    if (file.empty()) {
        if (!quiet) {
            WriteDbg(
                "TAssetMap::AddAsset: Failed to find asset %s with any standard extension "
                "(jpg/jp2/png/anm/xml/ogg/mesh)",
                requested.c_str());
        }
        return;
    }

    // The last dot counts, so "a.b.png" gives "png". A file without an extension in a folder "x.y"
    // gives "y/file", which is of no known kind.
    unsigned int const dot = file.find('.', str::kReverse);
    str const extension = dot == kNotFound ? str() : file.substr(dot + 1);
    str const loadName = file + parameters;

    str key;
    EKind const kind = KindOf(extension);
    switch (kind) {
        case EKind::kTexture:
            key = TTextureData::TextureHandle(requested + parameters, false, false, false);
            break;
        case EKind::kAnimatedTexture:
            key = TAnimatedTexture::GetHandle(requested + parameters, str(), str());
            break;
        case EKind::kSound:
            key = SoundHandle(requested, parameters);
            break;
        case EKind::kScript:
        case EKind::kModel:
            key = requested;
            break;
        // Returning here means the loading switch below never runs for an unknown kind.
        case EKind::kUnknown:
            if (!quiet) WriteDbg("TAssetMap::AddAsset: Error loading %s", loadName.c_str());
            return;
    }

    TAssetManager* registry = TAssetManager::GetInstance();
    // Without a registry nothing is shared and the asset is loaded afresh.
    boost::shared_ptr<TAsset> live = registry ? registry->GetAsset(key) : boost::shared_ptr<TAsset>();
    boost::shared_ptr<TAsset> loaded;
    switch (kind) {
        case EKind::kTexture:
            // The cast comes back empty when the live asset under this key is of another kind, and
            // then the file is loaded. The other cases work the same way.
            loaded = TAsset::GetCast<TTexture>(live);
            if (!loaded) loaded = TTexture::Get(loadName, 0);
            break;
        case EKind::kAnimatedTexture:
            loaded = TAsset::GetCast<TAnimatedTexture>(live);
            if (!loaded) loaded = TAnimatedTexture::Get(loadName, str(), str());
            break;
        case EKind::kSound:
            loaded = TAsset::GetCast<TSound>(live);
            if (!loaded) loaded = TSound::Get(loadName, true, -1);
            break;
        case EKind::kScript:
            loaded = TAsset::GetCast<TScriptCode>(live);
            if (!loaded) loaded = TScriptCode::Get(loadName, str(), nullptr);
            break;
        case EKind::kModel:
            loaded = TAsset::GetCast<TModel>(live);
            if (!loaded) loaded = TModel::Get(loadName);
            break;
        case EKind::kUnknown:
            break;
    }
    if (!loaded) {
        if (!quiet) WriteDbg("TAssetMap::AddAsset: Error loading %s", loadName.c_str());
        return;
    }
    // An asset that came from the registry is entered again too, which only renews its entry. The
    // strong reference stored next is what keeps it alive for this map.
    if (registry) registry->AddAsset(key, loaded);
    mAssets[requested] = loaded;
}

// The array must end with a null pointer; a null array is accepted and adds nothing.
void TAssetMap::AddAssets(char const** names) {
    if (!names) return;
    for (char const** name = names; *name; ++name) AddAsset(*name, boost::shared_ptr<TAsset>(), false);
}

boost::shared_ptr<TAsset> TAssetMap::Find(str const& normalised) {
    auto found = mAssets.find(normalised);
    if (found != mAssets.end() && found->second) return found->second;
    if (!mAutoLoad) return boost::shared_ptr<TAsset>();
    // A failed load leaves no entry behind, so the next request for the same name probes the disk
    // and logs again.
    AddAsset(normalised, boost::shared_ptr<TAsset>(), false);
    found = mAssets.find(normalised);
    return found != mAssets.end() ? found->second : boost::shared_ptr<TAsset>();
}

boost::shared_ptr<TTexture> TAssetMap::GetTexture(str name) {
    str const normalised = Normalise(name);
    // An asset of another kind is returned as empty without the log line below, because the name
    // itself was found. The other typed getters behave alike.
    if (boost::shared_ptr<TAsset> asset = Find(normalised)) return TAsset::GetCast<TTexture>(asset);
    WriteDbg("Texture asset not found: %s (auto load set to %s)", normalised.c_str(),
             mAutoLoad ? "true" : "false");
    return boost::shared_ptr<TTexture>();
}

boost::shared_ptr<TAnimatedTexture> TAssetMap::GetAnimatedTexture(str name) {
    str const normalised = Normalise(name);
    if (boost::shared_ptr<TAsset> asset = Find(normalised)) return TAsset::GetCast<TAnimatedTexture>(asset);
    WriteDbg("Animated texture asset not found: %s (auto load set to %s)", normalised.c_str(),
             mAutoLoad ? "true" : "false");
    return boost::shared_ptr<TAnimatedTexture>();
}

boost::shared_ptr<TSound> TAssetMap::GetSound(str name) {
    str const normalised = Normalise(name);
    if (boost::shared_ptr<TAsset> asset = Find(normalised)) return TAsset::GetCast<TSound>(asset);
    WriteDbg("Sound asset not found: %s", normalised.c_str());
    return boost::shared_ptr<TSound>();
}
