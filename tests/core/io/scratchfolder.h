// Test helpers for the file layer: a private working folder with its own "assets" folder
// and data folders, and a capture of the log.
#pragma once

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/platform/config.h"

// Makes a fresh folder, works inside it, and puts the file layer's statics back afterwards.
class TScratchFolder {
public:
    // The folder becomes the current one before the file layer is reset, so relative paths used
    // from then on resolve inside it.
    TScratchFolder() {
        char cwd[4096];
        mOldCwd = getcwd(cwd, sizeof cwd) ? cwd : ".";
        // mkdtemp writes the chosen name over the six X's, so this must be a writable array, not a
        // pointer to a literal.
        char pattern[] = "/tmp/velmora-io-XXXXXX";
        mRoot = mkdtemp(pattern);
        if (chdir(mRoot.c_str()) != 0) std::perror("chdir");
        MakeFolder("assets");
        Reset();
    }
    // The file layer is shut down while its folder still exists, and the process steps out of the
    // folder before it is deleted.
    ~TScratchFolder() {
        Reset();
        if (chdir(mOldCwd.c_str()) != 0) std::perror("chdir");
        // FTW_DEPTH visits a folder's contents before the folder, which is then empty when
        // removed; FTW_PHYS removes a link itself and does not follow it.
        nftw(mRoot.c_str(), Remove, 16, FTW_DEPTH | FTW_PHYS);
    }
    TScratchFolder(TScratchFolder const&) = delete;
    TScratchFolder& operator=(TScratchFolder const&) = delete;

    // These statics outlive a test, so both the constructor and the destructor clear them.
    static void Reset() {
        TFile::ShutDownFileSystem();
        TFile::mIgnoredFiles.clear();
        TFile::mUserDir = str();
        TFile::mCommonDir = str();
        TFile::mDesktopDir = str();
        TFile::mFirstPeek = false;
        TConfig::Clear();
    }

    std::string const& Root() const { return mRoot; }
    std::string Path(std::string const& relative) const { return mRoot + "/" + relative; }

    void MakeFolder(std::string const& relative) const {
        std::string path = Path(relative);
        // Makes each prefix in turn: "user/a" makes "user", then "user/a". mkdir fails harmlessly
        // on a folder that is already there.
        for (size_t pos = mRoot.size() + 1; pos <= path.size(); ++pos) {
            if (pos == path.size() || path[pos] == '/') mkdir(path.substr(0, pos).c_str(), 0755);
        }
    }
    void Write(std::string const& relative, std::string const& bytes) const {
        size_t slash = relative.rfind('/');
        if (slash != std::string::npos) MakeFolder(relative.substr(0, slash));
        std::ofstream out(Path(relative), std::ios::binary);
        out << bytes;
    }
    // A missing file reads as an empty string; OnDisk tells the two apart.
    std::string ReadDisk(std::string const& relative) const {
        std::ifstream in(Path(relative), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool OnDisk(std::string const& relative) const { return access(Path(relative).c_str(), F_OK) == 0; }

private:
    // A result other than zero stops the nftw walk.
    static int Remove(char const* path, struct stat const*, int, struct FTW*) { return std::remove(path); }

    std::string mOldCwd;
    std::string mRoot;
};

// Collects the log lines written while it lives.
class TLogCapture {
public:
    TLogCapture() {
        SetDbgSink([this](char const* line) { mLines.push_back(line); });
    }
    // The sink holds this object's address, so it is taken out before mLines goes.
    ~TLogCapture() { SetDbgSink(nullptr); }
    std::vector<std::string> const& Lines() const { return mLines; }
    bool Contains(std::string const& part) const {
        for (auto const& line : mLines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

private:
    std::vector<std::string> mLines;
};

// Reads a whole logical file through a handle.
inline std::string ReadLogical(char const* name, eFileMode mode = kFileRead) {
    TFile f;
    // The marker keeps a failed open distinct from an empty file.
    if (!f.Open(name, mode)) return "<closed>";
    std::string out;
    char buffer[256];
    unsigned long got;
    while ((got = f.Read(buffer, sizeof buffer)) > 0) out.append(buffer, got);
    return out;
}

// Little-endian helpers for hand-made archives.
inline std::string U32(uint32_t v) {
    // Lowest byte first: 0x01020304 gives 04 03 02 01. Zero bytes are kept, so the length is
    // always 4.
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}
