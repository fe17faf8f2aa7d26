// The mesh asset: a triangle mesh loaded from a ".mesh" file and shared by name through
// the asset registry.
//
// A ".mesh" file, little-endian: "TRIS"; vertex count V and triangle count T (16 bits
// each); V vertices of eight signed 16-bit values (position x, y, z, normal x, y, z,
// texture u, v), each a thousandth of the float; then 3 x T 16-bit vertex indices.
#pragma once

#include <boost/shared_ptr.hpp>
#include <memory>

#include "core/asset/asset.h"
#include "core/base/str.h"
#include "core/mesh/modeldata.h"

class TModel : public TAsset {
    VELMORA_CLASS_IDENTITY(TModel, TAsset)
public:
    // The live model of the file when one is registered, else a fresh load, registered
    // under the name exactly as passed; empty when the file cannot be loaded.
    static boost::shared_ptr<TModel> Get(str name);

    TModel() = default;
    ~TModel() override;

    // Loads the file, dropping any mesh held before. A missing or malformed file leaves the
    // model without a mesh, with a log line.
    bool Init(char const* fileName);

    // Nothing to give up: the mesh lives in main memory.
    void Release() override {}
    // Loads the mesh again from the file it came from.
    void Restore() override;

    // Null until a load succeeded.
    TModelData const* GetData() const { return mData.get(); }

private:
    std::unique_ptr<TModelData> mData;
};
