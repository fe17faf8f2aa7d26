// The triangle mesh of a model: vertices, three 16-bit vertex indices per triangle, and
// the file it came from.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/str.h"
#include "core/render/vertices.h"

struct TModelData {
    std::vector<TMeshVertex> vertices;
    std::vector<uint16_t> indices;  // every index is below the vertex count
    str name;

    uint32_t GetVertexCount() const { return static_cast<uint32_t>(vertices.size()); }
    uint32_t GetIndexCount() const { return static_cast<uint32_t>(indices.size()); }
};
