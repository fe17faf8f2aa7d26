// The safe save against a disk that refuses bytes part-way: the block writes go through a
// stand-in that takes a file's first bytes and then fails as a filling disk does; the file that was
// there stays byte for byte, one log line tells why, and the refusals are counted.
#include "core/prefs/safesave.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/prefs/fillingdisk.h"
#include "core/prefs/userfolder_fixture.h"

namespace {

std::vector<unsigned char> Content(size_t size, unsigned char seed) {
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 13 + seed);
    return bytes;
}

size_t Lines(std::string const& log) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), '\n'));
}

long const kBlock = static_cast<long>(TSafeSave::kBlockSize);

class SafeSaveTest : public UserFolderTest {};

}  // namespace

TEST_F(SafeSaveTest, AWriteRefusedPartWayLeavesTheOldFileAndLogsOneLine) {
    struct Case {
        char const* name;
        TFillingDisk disk;
        char const* reason;
    };
    Case const cases[] = {
        {"the disk fills in the second block", {kBlock + 1000, ENOSPC}, "No space left on device"},
        {"the second block is refused", {kBlock, ENOSPC}, "No space left on device"},
        {"a write takes nothing", {kBlock, 0}, "No space left on device"},
        {"the first block fails", {0, EIO}, "Input/output error"},
    };
    std::vector<unsigned char> const old = Content(5220, 1);
    std::vector<unsigned char> const next = Content(3 * TSafeSave::kBlockSize + 7, 2);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TSafeSave::WriteFile("user:prefs.dat", old.data(), old.size()));
        TFillingDisk::Use(c.disk);
        unsigned int const failures = TSafeSave::FailureCount();
        mLog.clear();

        EXPECT_FALSE(TSafeSave::WriteFile("user:prefs.dat", next.data(), next.size()));
        TSafeSave::SetWriteFunc(nullptr);
        EXPECT_EQ(old, ReadBytes(UserPath("prefs.dat")));
        EXPECT_FALSE(Exists(UserPath("prefs.dat.tmp")));
        EXPECT_EQ(1u, Lines(mLog)) << mLog;
        EXPECT_NE(std::string::npos, mLog.find("Save: writing " + UserPath("prefs.dat") + " failed")) << mLog;
        EXPECT_NE(std::string::npos, mLog.find(c.reason)) << mLog;
        EXPECT_NE(std::string::npos, mLog.find("the previous file is kept")) << mLog;
        EXPECT_EQ(failures + 1, TSafeSave::FailureCount());
    }
}

TEST_F(SafeSaveTest, ADiskThatTakesFewerBytesThanAskedGetsThemAll) {
    std::vector<unsigned char> const next = Content(2 * TSafeSave::kBlockSize + 123, 3);
    TFillingDisk slow;
    slow.most = 1000;
    TFillingDisk::Use(slow);
    unsigned int const failures = TSafeSave::FailureCount();
    EXPECT_TRUE(TSafeSave::WriteFile("user:hiscore.dat", next.data(), next.size()));
    EXPECT_EQ(next, ReadBytes(UserPath("hiscore.dat")));
    EXPECT_EQ(failures, TSafeSave::FailureCount());
    EXPECT_EQ("", mLog);
}

TEST_F(SafeSaveTest, AFolderThatRefusesTheFileIsCountedAndLogged) {
    std::vector<unsigned char> const old = Content(100, 4);
    ASSERT_TRUE(TSafeSave::WriteFile("user:prefs.dat", old.data(), old.size()));
    unsigned int const failures = TSafeSave::FailureCount();
    // The temporary file's place is taken by a folder: it cannot be created, whoever runs.
    ASSERT_EQ(0, mkdir(UserPath("prefs.dat.tmp").c_str(), 0755));
    EXPECT_FALSE(TSafeSave::WriteFile("user:prefs.dat", "new", 3));
    EXPECT_EQ(old, ReadBytes(UserPath("prefs.dat")));
    EXPECT_EQ(1u, Lines(mLog)) << mLog;
    EXPECT_NE(std::string::npos, mLog.find("Is a directory")) << mLog;
    // The rename refused (a folder that lets no file be replaced).
    rmdir(UserPath("prefs.dat.tmp").c_str());
    TSafeSave::SetRenameFunc([](char const*, char const*) {
        errno = EACCES;
        return -1;
    });
    mLog.clear();
    EXPECT_FALSE(TSafeSave::WriteFile("user:prefs.dat", "new", 3));
    EXPECT_EQ(old, ReadBytes(UserPath("prefs.dat")));
    EXPECT_NE(std::string::npos,
              mLog.find("Save: replacing " + UserPath("prefs.dat") + " failed (Permission denied)"))
        << mLog;
    EXPECT_EQ(failures + 2, TSafeSave::FailureCount());
}

// Only a file in the temporary file's place is taken for what a cut-short save left: a folder or
// a link there, made by someone else, stays (and so does what the link points at).
TEST_F(SafeSaveTest, OnlyAFileInTheTemporaryFilesPlaceIsRemovedAsStale) {
    std::string const temp = UserPath("prefs.dat.tmp");
    std::string const target = UserPath("elsewhere");
    struct Case {
        char const* name;
        void (*make)(std::string const& temp, std::string const& target);
        bool removed;
    } const cases[] = {
        {"a file", [](std::string const& t, std::string const&) { std::ofstream(t) << "half a save"; }, true},
        {"a folder", [](std::string const& t, std::string const&) { mkdir(t.c_str(), 0755); }, false},
        {"a link", [](std::string const& t, std::string const& to) { symlink(to.c_str(), t.c_str()); },
         false},
    };
    std::ofstream(target) << "another file";
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(temp, target);
        TSafeSave::RemoveStaleTemp("user:prefs.dat");
        struct stat info;
        EXPECT_EQ(c.removed, lstat(temp.c_str(), &info) != 0);
        EXPECT_EQ(0, stat(target.c_str(), &info));
        std::system(("rm -rf '" + temp + "'").c_str());
    }
    mLog.clear();
    TSafeSave::RemoveStaleTemp("user:prefs.dat");  // nothing there: nothing to say
    EXPECT_EQ("", mLog);
}
