// meshwrite: writes a ".mesh" file from a text description, for test fixtures and sample
// content.
//
//   meshwrite OUTPUT.mesh [INPUT.txt]     (the description is read from standard input
//                                          when no input file is named)
//
// Description lines:
//   v px py pz nx ny nz u v      a vertex: position, normal, texture coordinate
//   t a b c                      a triangle: three vertex indices, from 0
//   # ...                        a comment; blank lines are skipped
// Values are stored in thousandths (-32.768 to 32.767).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/mesh/meshwriter.h"

namespace {

bool ReadDescription(std::istream& in, std::vector<TMeshVertex>* vertices, std::vector<uint16_t>* indices) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        std::string kind;
        if (!(fields >> kind) || kind[0] == '#') continue;
        bool ok = false;
        if (kind == "v") {
            TMeshVertex v;
            ok = static_cast<bool>(fields >> v.position.x >> v.position.y >> v.position.z >> v.normal.x >>
                                   v.normal.y >> v.normal.z >> v.uv.x >> v.uv.y);
            if (ok) vertices->push_back(v);
        } else if (kind == "t") {
            long a, b, c;
            ok = static_cast<bool>(fields >> a >> b >> c) && a >= 0 && b >= 0 && c >= 0 && a < 65536 &&
                 b < 65536 && c < 65536;
            if (ok) indices->insert(indices->end(), {uint16_t(a), uint16_t(b), uint16_t(c)});
        }
        std::string rest;
        if (!ok || (fields >> rest)) {
            std::cerr << "meshwrite: line " << number << " is not a vertex or a triangle: " << line << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: meshwrite OUTPUT.mesh [INPUT.txt]\n";
        return 2;
    }
    std::vector<TMeshVertex> vertices;
    std::vector<uint16_t> indices;
    bool read = false;
    if (argc == 3) {
        std::ifstream in(argv[2]);
        if (!in) {
            std::cerr << "meshwrite: cannot read " << argv[2] << "\n";
            return 1;
        }
        read = ReadDescription(in, &vertices, &indices);
    } else {
        read = ReadDescription(std::cin, &vertices, &indices);
    }
    if (!read) return 1;
    std::string bytes;
    if (!TMeshWriter::Encode(vertices, indices, &bytes)) {
        std::cerr << "meshwrite: too many vertices or triangles, or a triangle names a missing vertex\n";
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
        std::cerr << "meshwrite: cannot write " << argv[1] << "\n";
        return 1;
    }
    std::cout << "meshwrite: " << argv[1] << ": " << vertices.size() << " vertices, " << indices.size() / 3
              << " triangles\n";
    return 0;
}
