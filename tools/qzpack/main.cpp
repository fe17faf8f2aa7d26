// qzpack: packs a folder into a ".qzp" archive, lists an archive, or extracts one.
//   qzpack pack <folder> <archive.qzp>
//   qzpack list <archive.qzp>
//   qzpack extract <archive.qzp> <folder>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/io/file.h"
#include "core/io/packarchive.h"

namespace {

// Returns 2, the exit status for a bad command line, so main can return the call directly; a
// command that was understood but failed exits with 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: qzpack pack <folder> <archive.qzp>\n"
                 "       qzpack list <archive.qzp>\n"
                 "       qzpack extract <archive.qzp> <folder>\n");
    return 2;
}

int List(char const* path) {
    TFile archive;
    if (!archive.Open(str("::") + path, kFileRead)) {
        std::fprintf(stderr, "qzpack: cannot open %s\n", path);
        return 1;
    }
    std::vector<TPackEntry> entries;
    if (!TPackArchive::ReadIndex(archive, path, &entries)) {
        std::fprintf(stderr, "qzpack: %s is not a pack archive\n", path);
        return 1;
    }
    // An archive without entries prints nothing and still counts as success.
    for (auto const& e : entries) std::printf("%10u %10u %s\n", e.offset, e.length, e.name.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    char const* command = argv[1];
    // The argument count is part of each match and includes the program name, so "pack" with two
    // paths gives 4. A known command with a path missing or left over matches none of the three
    // tests and ends in Usage.
    if (!std::strcmp(command, "pack") && argc == 4) return TPackArchive::PackFolder(argv[2], argv[3]) ? 0 : 1;
    if (!std::strcmp(command, "list") && argc == 3) return List(argv[2]);
    if (!std::strcmp(command, "extract") && argc == 4) return TPackArchive::Extract(argv[2], argv[3]) ? 0 : 1;
    return Usage();
}
