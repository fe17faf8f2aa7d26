// mvecfont: makes a ".mvec" vector font from a TrueType or OpenType font.
//   mvecfont [--ranges 20-7e,a1-ff] [--cpp <symbol>] <font.ttf> <out>
// With --cpp the output is a C++ source holding the bytes (the engine's built-in font).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "converter.h"

namespace {
int Usage() {
    std::fprintf(stderr, "usage: mvecfont [--ranges 20-7e,a1-ff] [--cpp <symbol>] <font.ttf> <out>\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<mvecfont::TCodeRange> ranges = mvecfont::DefaultRanges();
    std::string symbol;
    std::string input, output;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ranges") == 0 && i + 1 < argc) {
            if (!mvecfont::ParseRanges(argv[++i], &ranges)) {
                std::fprintf(stderr, "mvecfont: bad character ranges \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--cpp") == 0 && i + 1 < argc) {
            symbol = argv[++i];
        } else if (input.empty()) {
            input = argv[i];
        } else if (output.empty()) {
            output = argv[i];
        } else {
            return Usage();
        }
    }
    if (input.empty() || output.empty()) return Usage();

    std::vector<unsigned char> bytes;
    std::string error;
    if (!mvecfont::Convert(input, ranges, &bytes, &error)) {
        std::fprintf(stderr, "mvecfont: %s\n", error.c_str());
        return 1;
    }
    // Written beside the target and renamed, so a failed run never leaves half a file.
    std::string temporary = output + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (symbol.empty()) {
            file.write(reinterpret_cast<char const*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        } else {
            file << mvecfont::ToCppSource(bytes, symbol);
        }
        if (!file.good()) {
            std::fprintf(stderr, "mvecfont: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "mvecfont: cannot write %s\n", output.c_str());
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
