// Makes the bytes of a ".mesh" file (see model.h): content tools and tests write meshes
// with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/render/vertices.h"

class TMeshWriter {
public:
    // Values are stored in thousandths, rounded and held to -32.768..32.767. False (and
    // nothing written) when there are more than 65535 vertices or triangles, the indices
    // are not whole triangles, or an index is past the vertices.
    static bool Encode(std::vector<TMeshVertex> const& vertices, std::vector<uint16_t> const& indices,
                       std::string* bytes);
};
