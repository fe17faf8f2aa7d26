// A named set of strong references to loaded assets: its owner keeps the pictures, animations,
// sounds, scripts and meshes it uses alive through it and finds them again by the name it asked for.
// A name without extension is looked for under the standard extensions, and the extension of
// the file found decides the kind of asset. Every asset loaded is entered in the asset registry
// (weakly), which is asked first, so an asset alive anywhere is shared rather than loaded again.
// Main thread only.
#pragma once

#include <boost/shared_ptr.hpp>
#include <map>

#include "core/asset/asset.h"
#include "core/base/str.h"

class TAnimatedTexture;
class TSound;
class TTexture;

class TAssetMap {
public:
    TAssetMap();
    virtual ~TAssetMap();
    TAssetMap(TAssetMap const&) = delete;
    TAssetMap& operator=(TAssetMap const&) = delete;

    // Drops every held asset; mAutoLoad keeps its value.
    void Release();
    // True when an asset is held under the name (back slashes read as '/').
    bool QueryAsset(str name) const;
    // Stores the given asset under the name; without one, finds the file and loads it by kind.
    // quiet suppresses the failure messages.
    void AddAsset(str name, boost::shared_ptr<TAsset> asset, bool quiet);
    // AddAsset(name, no asset, false) for each name up to the first null pointer.
    void AddAssets(char const** names);

    // The asset held under the name as that kind; empty when absent or of another kind. With
    // mAutoLoad set, a name not held is loaded first.
    boost::shared_ptr<TTexture> GetTexture(str name);
    boost::shared_ptr<TAnimatedTexture> GetAnimatedTexture(str name);
    boost::shared_ptr<TSound> GetSound(str name);
    // The asset held under the name, of any kind; empty and silent when absent.
    boost::shared_ptr<TAsset> GetAsset(str name) const;

    // Owners set this right after construction: Get of a name not held loads it.
    bool mAutoLoad = false;

private:
    // The held asset under the normalised name, loading it first when mAutoLoad allows.
    boost::shared_ptr<TAsset> Find(str const& normalised);

    std::map<str, boost::shared_ptr<TAsset>> mAssets;
};
