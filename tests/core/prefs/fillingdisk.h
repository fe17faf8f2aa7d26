// A disk that fills, for the safe save's block writes: a file has room for `room` bytes; a write
// that reaches past them takes what fits, and the next fails with `error` (0: it takes nothing).
// With `most` set, no write takes more than that many bytes and nothing fails. With `only` set,
// the disk is like that only for the files whose path holds that text; others are written whole.
//
//     TFillingDisk::Use({TSafeSave::kBlockSize, ENOSPC});  // the second block is refused
//     TFillingDisk::Use({0, EIO, 0, "ternwickgames.dat"});  // the checksum record alone is refused
//     ...
//     TSafeSave::SetWriteFunc(nullptr);
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "core/prefs/safesave.h"

struct TFillingDisk {
    long room = 0;
    int error = 0;
    unsigned long most = 0;
    char const* only = nullptr;

    static void Use(TFillingDisk const& disk) {
        Current() = disk;
        TSafeSave::SetWriteFunc(&Write);
    }

private:
    static TFillingDisk& Current() {
        static TFillingDisk disk;
        return disk;
    }
    static long Write(int fd, void const* data, unsigned long size) {
        TFillingDisk const& disk = Current();
        if (disk.only && PathOf(fd).find(disk.only) == std::string::npos)
            return static_cast<long>(::write(fd, data, size));
        if (disk.most) return static_cast<long>(::write(fd, data, std::min(size, disk.most)));
        long const at = static_cast<long>(::lseek(fd, 0, SEEK_CUR));
        if (at < disk.room) {
            return static_cast<long>(
                ::write(fd, data, std::min(size, static_cast<unsigned long>(disk.room - at))));
        }
        if (disk.error == 0) return 0;
        errno = disk.error;
        return -1;
    }
    // The path the descriptor was opened with, as the system keeps it.
    static std::string PathOf(int fd) {
        char link[4096];
        std::string const name = "/proc/self/fd/" + std::to_string(fd);
        long const got = static_cast<long>(::readlink(name.c_str(), link, sizeof link - 1));
        return got > 0 ? std::string(link, static_cast<size_t>(got)) : std::string();
    }
};
