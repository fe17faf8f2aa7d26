/*
 * Turns a mesh in memory into bytes: counts and indices are checked first, then header, vertices
 * and indices are appended to a local string, which replaces the caller's only at the end.
 * TModel::Init reads the same layout back, so a change of field order or width has to be made in
 * both.
 */
#include "core/mesh/meshwriter.h"

#include <cmath>

namespace {

void PutU16(std::string* out, uint16_t v) {
    out->push_back(static_cast<char>(v & 0xFF));
    out->push_back(static_cast<char>(v >> 8));
}

void PutThousandths(std::string* out, float v) {
    float const scaled = std::round(v * 1000.0f);
    // A NaN is not equal to itself and becomes 0. The range is tested before the cast, since
    // converting a float that int cannot hold is undefined. 40.0 scales to 40000 and is stored as
    // 32767.
    int const clamped = !(scaled == scaled)  ? 0
                        : scaled < -32768.0f ? -32768
                        : scaled > 32767.0f  ? 32767
                                             : static_cast<int>(scaled);
    PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(clamped)));
}

}  // namespace

bool TMeshWriter::Encode(std::vector<TMeshVertex> const& vertices, std::vector<uint16_t> const& indices,
                         std::string* bytes) {
    if (vertices.size() > 65535 || indices.size() % 3 != 0 || indices.size() / 3 > 65535) return false;
    for (uint16_t index : indices)
        if (index >= vertices.size()) return false;
    std::string out("TRIS");
    PutU16(&out, static_cast<uint16_t>(vertices.size()));
    PutU16(&out, static_cast<uint16_t>(indices.size() / 3));
    for (TMeshVertex const& v : vertices) {
        float const values[8] = {v.position.x, v.position.y, v.position.z, v.normal.x,
                                 v.normal.y,   v.normal.z,   v.uv.x,       v.uv.y};
        for (float value : values) PutThousandths(&out, value);
    }
    for (uint16_t index : indices) PutU16(&out, index);
    bytes->swap(out);
    return true;
}
