// The "QZPK" pack archive format (".qzp"): a count, then for each stored file its name,
// offset and length (little-endian); the stored bytes lie at their offsets, uncompressed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/str.h"

class TFile;

struct TPackEntry {
    std::string name;  // as stored: "/" separated, relative, any case
    uint32_t offset = 0;
    uint32_t length = 0;
};

class TPackArchive {
public:
    // Reads the index of an open archive. False when it does not begin with "QZPK" (no
    // entries). An entry whose name climbs out of its root, or whose bytes lie past the end
    // of the archive, is left out with a log line; a truncated index keeps the entries read
    // before the cut, with a log line.
    static bool ReadIndex(TFile& archive, str const& label, std::vector<TPackEntry>* entries);
    // True when a stored name is relative and names no "..", "." or empty component.
    static bool IsSafeName(std::string const& name);

    // Packs every file below a disk folder (names relative to it, "/" separated, sorted).
    // Names longer than 255 bytes or an archive above 2 GiB fail with a log line.
    static bool PackFolder(std::string const& folder, std::string const& archivePath);
    // Writes an archive of the given (name, disk path) pairs, in that order.
    static bool Write(std::vector<std::pair<std::string, std::string>> const& files,
                      std::string const& archivePath);
    // Copies every stored file below a disk folder, making the folders along the way.
    static bool Extract(std::string const& archivePath, std::string const& folder);
};
