// zxml: wraps an XML file in the compressed "ZXML" container, or unwraps one.
//   zxml wrap <in.xml> <out>
//   zxml unwrap <in> <out.xml>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/xml/zxml.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: zxml wrap <in.xml> <out>\n       zxml unwrap <in> <out.xml>\n");
    return 2;
}

// Appends to bytes without clearing it, so the caller passes an empty string. An empty file
// succeeds and adds nothing; a failed read may leave part of the file in bytes.
bool ReadFile(char const* path, std::string* bytes) {
    FILE* in = std::fopen(path, "rb");
    if (!in) return false;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes->append(buffer, got);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart,
    // and it must be asked before fclose.
    bool ok = !std::ferror(in);
    std::fclose(in);
    return ok;
}

bool WriteFile(char const* path, std::string const& bytes) {
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. It also flushes
    // buffered bytes, so its failure counts as a failed write.
    return std::fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Usage();
    bool wrap = !std::strcmp(argv[1], "wrap");
    if (!wrap && std::strcmp(argv[1], "unwrap")) return Usage();
    std::string input;
    if (!ReadFile(argv[2], &input)) {
        std::fprintf(stderr, "zxml: cannot read %s\n", argv[2]);
        return 1;
    }
    std::string output;
    bool ok = wrap ? TZxml::Wrap(input.data(), input.size(), &output)
                   : TZxml::Inflate(input.data(), input.size(), &output, argv[2]);
    if (!ok) {
        std::fprintf(stderr, "zxml: cannot %s %s\n", argv[1], argv[2]);
        return 1;
    }
    // The output is opened only after the conversion has succeeded, so a bad input leaves an
    // existing output file untouched.
    if (!WriteFile(argv[3], output)) {
        std::fprintf(stderr, "zxml: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
