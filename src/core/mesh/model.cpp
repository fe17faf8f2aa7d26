/*
 * Loads a mesh file into a TModelData and shares the models through the asset registry. Get looks
 * for a registered model first and otherwise runs Init on a new one, registering it only after the
 * load succeeded. Init checks name, header, size and indices in turn, and every failure leaves
 * mData null. Restore runs Init again with the name kept from the last load.
 */
#include "core/mesh/model.h"

#include <cstring>

#include "core/asset/assetmanager.h"
#include "core/base/debug.h"
#include "core/io/file.h"

namespace {

unsigned long const kHeaderSize = 8;
unsigned long const kVertexSize = 16;  // eight 16-bit values
unsigned long const kTriangleSize = 6;

uint16_t ReadU16(unsigned char const* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The cast to int16_t brings the sign back: the bytes 18 FC read as 64536, which becomes -1000 and
// so -1.0.
float ReadThousandths(unsigned char const* p) {
    return static_cast<float>(static_cast<int16_t>(ReadU16(p))) / 1000.0f;
}

// Closes the file on every way out.
struct TFileCloser {
    TFile* file;
    ~TFileCloser() { qz_close(file); }
};

}  // namespace

boost::shared_ptr<TModel> TModel::Get(str name) {
    TAssetManager* registry = TAssetManager::GetInstance();
    // Without a registry the model is still loaded, but each call then makes a model of its own.
    if (registry) {
        // Kind-tested: another kind of asset may be registered under the same name.
        boost::shared_ptr<TModel> live = TAsset::GetCast<TModel>(registry->GetAsset(name));
        if (live) return live;
    }
    boost::shared_ptr<TModel> model(new TModel());
    if (!model->Init(name.c_str())) return boost::shared_ptr<TModel>();
    if (registry) registry->AddAsset(name, model);
    return model;
}

TModel::~TModel() = default;

bool TModel::Init(char const* fileName) {
    // Dropped before any check, so that no early return can leave the previous mesh in place.
    mData.reset();
    if (!fileName || !std::strstr(fileName, ".mesh")) {
        WriteDbg("TModel::Init: %s is not a .mesh file", fileName ? fileName : "(null)");
        return false;
    }
    TFile* file = qz_open(fileName, kFileRead);
    if (!file) {
        WriteDbg("TModel::Init: Failed to load %s", fileName);
        return false;
    }
    // Made only after the null test, so the closer holds an open file; the returns below need no
    // close of their own.
    TFileCloser closer{file};

    unsigned char header[kHeaderSize];
    if (qz_read(file, header, kHeaderSize) != kHeaderSize) {
        WriteDbg("TModel::Init: %s is too short for a mesh header", fileName);
        return false;
    }
    if (std::memcmp(header, "TRIS", 4) != 0) {
        WriteDbg("TModel::Init: %s is not a mesh (no TRIS header)", fileName);
        return false;
    }
    unsigned long const vertexCount = ReadU16(header + 4);
    unsigned long const triangleCount = ReadU16(header + 6);
    // Three vertices and one triangle need 3 * 16 + 6 = 54 bytes, so the file must have at least
    // 62 with its header. A longer file is accepted and the rest is not read.
    unsigned long const bodySize = vertexCount * kVertexSize + triangleCount * kTriangleSize;
    // The counts are checked against the file before anything is allocated for them.
    if (file->Size() < kHeaderSize + bodySize) {
        WriteDbg("TModel::Init: %s is truncated: %lu vertices and %lu triangles need %lu bytes, it has %lu",
                 fileName, vertexCount, triangleCount, kHeaderSize + bodySize, file->Size());
        return false;
    }
    std::vector<unsigned char> body(bodySize);
    if (bodySize && qz_read(file, body.data(), bodySize) != bodySize) {
        WriteDbg("TModel::Init: could not read %s", fileName);
        return false;
    }

    // Filled apart from mData and moved in only after the last index has passed, so GetData never
    // gives a half-read mesh. The cursor p runs through vertices and then indices without a bounds
    // test, because body was sized from the same two counts.
    std::unique_ptr<TModelData> data(new TModelData());
    data->vertices.resize(vertexCount);
    unsigned char const* p = body.data();
    for (TMeshVertex& v : data->vertices) {
        float f[8];
        for (float& value : f) {
            value = ReadThousandths(p);
            p += 2;
        }
        v.position = TVec3(f[0], f[1], f[2]);
        v.normal = TVec3(f[3], f[4], f[5]);
        v.uv = TVec2(f[6], f[7]);
    }
    data->indices.resize(triangleCount * 3);
    for (uint16_t& index : data->indices) {
        index = ReadU16(p);
        p += 2;
        // Drawing would read past the vertices.
        if (index >= vertexCount) {
            WriteDbg("TModel::Init: %s has vertex index %u, past its %lu vertices", fileName, index,
                     vertexCount);
            return false;
        }
    }
    data->name = fileName;
    mData = std::move(data);
    return true;
}

void TModel::Restore() {
    if (!mData) return;
    // Copied first: Init resets mData, and the name inside it, before it uses its argument.
    str const name = mData->name;
    Init(name.c_str());
}
