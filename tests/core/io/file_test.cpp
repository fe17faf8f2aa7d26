#include "core/io/file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/io/flatfile.h"
#include "core/io/memoryfile.h"
#include "core/io/scratchfolder.h"
#include "core/platform/platform.h"

namespace {

// A pack archive of the given files, stored one after the other behind the index.
std::string MakePack(std::vector<std::pair<std::string, std::string>> const& files) {
    size_t indexSize = 8;
    for (auto const& f : files) indexSize += 9 + f.first.size();
    std::string out = "QZPK" + U32(static_cast<uint32_t>(files.size()));
    uint32_t offset = static_cast<uint32_t>(indexSize);
    for (auto const& f : files) {
        out.push_back(static_cast<char>(f.first.size()));
        out += f.first + U32(offset) + U32(static_cast<uint32_t>(f.second.size()));
        offset += static_cast<uint32_t>(f.second.size());
    }
    for (auto const& f : files) out += f.second;
    return out;
}

std::vector<std::string> Enumerate(char const* folder, bool recursive) {
    std::vector<std::string> names;
    str current;
    while (TFile::GetNextFile(folder, &current, recursive)) names.push_back(current.c_str());
    return names;
}

class FileTest : public ::testing::Test {
protected:
    void UseDataFolders() {
        // Mixed case in the folders themselves: the layer never lower-cases them.
        scratch.MakeFolder("Home/User Data");
        scratch.MakeFolder("Home/Common");
        scratch.MakeFolder("Home/Desktop");
        TFile::mUserDir = scratch.Path("Home/User Data").c_str();
        TFile::mCommonDir = scratch.Path("Home/Common").c_str();
        TFile::mDesktopDir = scratch.Path("Home/Desktop").c_str();
    }

    TScratchFolder scratch;
};

TEST_F(FileTest, AssetNamesResolveCaseInsensitivelyWithOneBackslashAfterAssets) {
    scratch.Write("assets/Images/Foo.PNG", "png bytes");
    TFile::ScanForResources();
    for (char const* name : {"Images/Foo.PNG", "images/foo.png", "assets/images/foo.png",
                             "assets\\images/foo.png", "ASSETS/IMAGES/FOO.PNG"}) {
        EXPECT_EQ("png bytes", ReadLogical(name)) << name;
        EXPECT_TRUE(TFile::Exists(name)) << name;
    }
    EXPECT_FALSE(TFile::Exists("assets\\images\\foo.png"));
    EXPECT_FALSE(TFile::Exists("images/none.png"));
    // The stored path is the real one, whatever the case on disk.
    EXPECT_EQ(str("assets/Images/Foo.PNG"), TFile::TranslateResource("images/foo.png", true));
}

TEST_F(FileTest, DataFolderNamesFindMixedCaseFilesAndKeepTheFolderPrefix) {
    UseDataFolders();
    scratch.Write("Home/User Data/Saves/Slot1.DAT", "slot");
    // Not scanned: found through the folder itself, case-insensitively below it.
    EXPECT_EQ("slot", ReadLogical("user:saves/slot1.dat"));
    EXPECT_EQ(str(scratch.Path("Home/User Data/Saves/Slot1.DAT").c_str()),
              TFile::TranslateResource("user:SAVES/slot1.dat", true));

    // A new file below an existing mixed-case folder lands in that folder.
    TFile out;
    ASSERT_TRUE(out.Open("user:saves/new.dat", kFileWrite));
    out.Write("n", 1);
    out.Close();
    EXPECT_TRUE(scratch.OnDisk("Home/User Data/Saves/new.dat"));
}

TEST_F(FileTest, WritingMakesTheMissingFolders) {
    UseDataFolders();
    TFile out;
    ASSERT_TRUE(out.Open("user:saves/a/b.dat", kFileWrite));
    EXPECT_EQ(3ul, out.Write("abc", 3));
    out.Close();
    EXPECT_EQ("abc", scratch.ReadDisk("Home/User Data/saves/a/b.dat"));
    ASSERT_TRUE(out.Open("user:saves/a/b.dat", kFileAppend));
    out.Write("d", 1);
    out.Close();
    EXPECT_EQ("abcd", ReadLogical("user:saves/a/b.dat"));
    ASSERT_TRUE(out.Open("common:shared/x.txt", kFileWriteText));
    out.Close();
    EXPECT_TRUE(scratch.OnDisk("Home/Common/shared/x.txt"));
}

TEST_F(FileTest, NamesThatLeaveTheirFolderAreRefused) {
    UseDataFolders();
    scratch.Write("Home/secret.txt", "secret");
    TLogCapture log;
    for (char const* name : {"user:../secret.txt", "user:saves/../../secret.txt", "common:..\\secret.txt",
                             "desktop:/etc/passwd", "user:/tmp/x"}) {
        EXPECT_TRUE(TFile::TranslateResource(name, true).empty()) << name;
        TFile f;
        EXPECT_FALSE(f.Open(name, kFileWrite)) << name;
    }
    EXPECT_TRUE(log.Contains("leaves its folder"));
    // A folder that the platform has not set resolves nothing (not the disk root).
    TFile::mDesktopDir = str();
    EXPECT_TRUE(TFile::TranslateResource("desktop:x.txt", false).empty());
}

TEST_F(FileTest, UserFilesNeedReadAndWritePermissionUnlessScanned) {
    UseDataFolders();
    scratch.Write("Home/User Data/locked.txt", "x");
    chmod(scratch.Path("Home/User Data/locked.txt").c_str(), 0444);
    if (access(scratch.Path("Home/User Data/locked.txt").c_str(), W_OK) == 0)
        GTEST_SKIP() << "running as root";
    EXPECT_TRUE(TFile::TranslateResource("user:locked.txt", true).empty());
    EXPECT_FALSE(TFile::TranslateResource("user:locked.txt", false).empty());
}

TEST_F(FileTest, LiteralPathsPassThroughAndAreAlwaysDiskFiles) {
    scratch.Write("Some/Where.txt", "literal");
    EXPECT_EQ("literal", ReadLogical(("::" + scratch.Path("Some/Where.txt")).c_str()));
    EXPECT_EQ("literal", ReadLogical("::some/where.txt"));  // relative, found ignoring case
    EXPECT_EQ("<closed>", ReadLogical("::some/missing.txt"));

    // A literal path that looks like a memory or pack name is still a path.
    static char const block[] = "memory";
    TFile::AddMemoryFile("m.bin", const_cast<char*>(block), 6);
    str memoryName = TFile::TranslateResource("m.bin", true);
    ASSERT_EQ('&', memoryName[0]);
    EXPECT_EQ("<closed>", ReadLogical((str("::") + memoryName).c_str()));
    scratch.Write(memoryName.c_str(), "a disk file");
    EXPECT_EQ("a disk file", ReadLogical((str("::") + memoryName).c_str()));
}

TEST_F(FileTest, MemoryFilesReadSeekAndRefuseWriting) {
    static char const block[] = "a\rb\r\ncdef";  // 9 bytes
    TFile::AddMemoryFile("Mem/Block.BIN", const_cast<char*>(block), 9);
    EXPECT_EQ(std::string(block, 9), ReadLogical("mem/block.bin"));
    EXPECT_EQ("ab\ncdef", ReadLogical("mem/block.bin", kFileReadText));
    TFile f;
    EXPECT_FALSE(f.Open("mem/block.bin", kFileWrite));
    EXPECT_FALSE(f.Open("mem/block.bin", kFileAppendText));

    ASSERT_TRUE(f.Open("mem/block.bin", kFileRead));
    EXPECT_EQ(9ul, f.Size());
    char buffer[16];
    f.Seek(5, kSeekFromStart);
    EXPECT_EQ(4ul, f.Read(buffer, 10));
    EXPECT_TRUE(f.AtEOF());
    f.Seek(0, kSeekFromStart);
    EXPECT_FALSE(f.AtEOF());
    f.Seek(2, kSeekFromStart);
    f.Seek(-5, kSeekFromCurrent);  // below zero: the unsigned position runs past the end
    EXPECT_EQ(9, f.Tell());
    f.Seek(-2, kSeekFromEnd);
    EXPECT_EQ('e', qz_getc(reinterpret_cast<TFile*>(&f)));
    f.Unget();
    EXPECT_EQ(7, f.Tell());
    f.Seek(0, kSeekFromStart);
    f.Unget();
    EXPECT_EQ(0, f.Tell());
}

TEST_F(FileTest, MemoryNamesCarryFullWidthAddressesAndOnlyOpenRegisteredBlocks) {
    std::vector<char> block(64, 'z');
    TFile::AddMemoryFile("wide.bin", block.data(), 64);
    str name = TFile::TranslateResource("wide.bin", true);
    EXPECT_EQ(str::getFormatted("&%llu,64",
                                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(block.data()))),
              name);
    EXPECT_EQ(std::string(64, 'z'), ReadLogical("wide.bin"));

    TLogCapture log;
    TMemoryFile raw;
    EXPECT_FALSE(raw.Open(TMemoryFile::BlockName(block.data(), 65), kFileRead));  // larger than registered
    EXPECT_FALSE(raw.Open(TMemoryFile::BlockName(block.data() + 8, 4), kFileRead));
    EXPECT_TRUE(log.Contains("no registered block"));
    for (char const* bad : {"&0,4", "&123", "&,4", "&99999999999999999999999,4", "&12,4x"}) {
        EXPECT_FALSE(raw.Open(bad, kFileRead)) << bad;
    }
    EXPECT_TRUE(raw.Open(name, kFileReadText));
}

TEST_F(FileTest, EveryModeOnEveryBackend) {
    UseDataFolders();
    scratch.Write("assets/p.qzp", MakePack({{"packed.txt", "pack"}}));
    scratch.Write("assets/loose.txt", "loose");
    static char const block[] = "mem";
    TFile::AddMemoryFile("mem.txt", const_cast<char*>(block), 3);
    TFile::ScanForResources();
    struct Case {
        char const* name;
        eFileMode mode;
        bool opens;
        unsigned long written;  // bytes a write of "xy" reports
    } const cases[] = {
        {"packed.txt", kFileRead, true, 0},
        {"packed.txt", kFileReadText, true, 0},
        {"packed.txt", kFileWrite, true, 0},
        {"packed.txt", kFileWriteText, true, 0},
        {"packed.txt", kFileAppend, true, 0},
        {"packed.txt", kFileAppendText, true, 0},
        {"mem.txt", kFileRead, true, 0},
        {"mem.txt", kFileReadText, true, 0},
        {"mem.txt", kFileWrite, false, 0},
        {"mem.txt", kFileWriteText, false, 0},
        {"mem.txt", kFileAppend, false, 0},
        {"mem.txt", kFileAppendText, false, 0},
        {"loose.txt", kFileRead, true, 0},
        {"loose.txt", kFileReadText, true, 0},
        {"user:new1.txt", kFileRead, false, 0},
        {"user:new2.txt", kFileWrite, true, 2},
        {"user:new3.txt", kFileWriteText, true, 2},
        {"common:new4.txt", kFileAppend, true, 2},
        {"desktop:new5.txt", kFileAppendText, true, 2},
    };
    for (auto const& c : cases) {
        TFile f;
        EXPECT_EQ(c.opens, f.Open(c.name, c.mode)) << c.name << " mode " << c.mode;
        EXPECT_EQ(c.written, f.Write("xy", 2)) << c.name << " mode " << c.mode;
    }
    EXPECT_EQ("pack", ReadLogical("packed.txt"));
    EXPECT_EQ("xy", ReadLogical("desktop:new5.txt"));
}

TEST_F(FileTest, ClosedHandlesReportNothing) {
    TFile f;
    EXPECT_EQ(-1, f.Tell());
    EXPECT_EQ(0ul, f.Size());
    char c;
    EXPECT_EQ(0ul, f.Read(&c, 1));
    EXPECT_EQ(0ul, f.Write(&c, 1));
    EXPECT_TRUE(f.AtEOF());
    EXPECT_EQ(-1, qz_getc(&f));
    EXPECT_TRUE(qz_eof(&f));
    EXPECT_TRUE(qz_error(&f));
    EXPECT_EQ(-1, qz_tell(nullptr));
    EXPECT_EQ(-1, qz_getc(nullptr));
    EXPECT_TRUE(qz_eof(nullptr));
    EXPECT_TRUE(qz_error(nullptr));
    EXPECT_EQ(nullptr, qz_open("nothing/here.txt", kFileRead));
    qz_close(nullptr);
}

// Bytes a full disk refuses sit in the stream's buffer until it is flushed: the write counts
// them, and only Close can tell that they never reached the file (/dev/full refuses every byte
// as a full disk does).
TEST_F(FileTest, CloseTellsWhetherTheBytesWrittenReachedTheFile) {
    TFile full;
    if (!full.Open("::/dev/full", kFileWrite)) GTEST_SKIP() << "no /dev/full";
    char const bytes[] = "a few bytes the stream keeps in its buffer";
    EXPECT_EQ(sizeof bytes, full.Write(bytes, sizeof bytes));
    EXPECT_FALSE(full.Close());
    EXPECT_FALSE(full.IsOpen());

    TFile disk;
    ASSERT_TRUE(disk.Open(("::" + scratch.Path("written.bin")).c_str(), kFileWrite));
    EXPECT_EQ(sizeof bytes, disk.Write(bytes, sizeof bytes));
    EXPECT_TRUE(disk.Close());
    ASSERT_TRUE(disk.Open(("::" + scratch.Path("written.bin")).c_str(), kFileRead));
    EXPECT_TRUE(disk.Close());  // reading: nothing to lose
    EXPECT_TRUE(disk.Close());  // closed already
}

TEST_F(FileTest, DiskFilesKeepCarriageReturnsAndUnget) {
    scratch.Write("assets/text.txt", "a\rb\r\nc");
    TFile::ScanForResources();
    EXPECT_EQ("a\rb\r\nc", ReadLogical("text.txt", kFileReadText));
    TFile* f = qz_open("text.txt", kFileRead);
    ASSERT_NE(nullptr, f);
    EXPECT_EQ('a', qz_getc(f));
    EXPECT_EQ('\r', qz_getc(f));
    qz_ungetc(f);
    EXPECT_EQ(1, qz_tell(f));
    EXPECT_EQ('\r', qz_getc(f));
    EXPECT_EQ(6ul, f->Size());
    EXPECT_EQ(2, qz_tell(f));
    qz_close(f);
}

TEST_F(FileTest, PackEntriesShadowAndAreShadowedInScanOrder) {
    scratch.Write("assets/a.qzp", MakePack({{"Images/X.png", "from a"}, {"only/a.txt", "only a"}}));
    scratch.Write("assets/b.qzp", MakePack({{"images/x.png", "from b"}}));
    TFile::ScanForResources();
    EXPECT_EQ("from b", ReadLogical("images/x.png"));
    EXPECT_EQ("only a", ReadLogical("assets/only/a.txt"));

    scratch.Write("assets/images/x.png", "loose");
    TFile::ShutDownFileSystem();
    TFile::ScanForResources();
    EXPECT_EQ("loose", ReadLogical("images/x.png"));
}

TEST_F(FileTest, PackEntriesReadSeekAndIgnoreWriteModes) {
    scratch.Write("assets/p.qzp", MakePack({{"t.txt", "a\rb\r\ncdef"}, {"next.txt", "NEXT"}}));
    TFile::ScanForResources();
    EXPECT_EQ("ab\ncdef", ReadLogical("t.txt", kFileReadText));

    TFile f;
    ASSERT_TRUE(f.Open("t.txt", kFileWrite));  // reads all the same
    EXPECT_EQ(0ul, f.Write("x", 1));
    EXPECT_EQ(9ul, f.Size());
    char buffer[16] = {};
    f.Seek(5, kSeekFromStart);
    EXPECT_EQ(4ul, f.Read(buffer, 10));  // never into the next stored file
    EXPECT_EQ("cdef", std::string(buffer, 4));
    EXPECT_TRUE(f.AtEOF());
    f.Seek(0, kSeekFromStart);
    EXPECT_FALSE(f.AtEOF());
    f.Seek(2, kSeekFromStart);
    f.Seek(-5, kSeekFromCurrent);
    EXPECT_EQ(9, f.Tell());
    f.Seek(2, kSeekFromStart);
    EXPECT_EQ('b', qz_getc(&f));
    qz_ungetc(&f);
    EXPECT_EQ(2, f.Tell());
    EXPECT_EQ('b', qz_getc(&f));
}

TEST_F(FileTest, PackReadsReportTheBytesReallyRead) {
    std::string pack = MakePack({{"big.bin", std::string(100000, 'q')}});
    scratch.Write("assets/p.qzp", pack);
    TFile::ScanForResources();
    TFile f;
    ASSERT_TRUE(f.Open("big.bin", kFileRead));
    // The archive is cut short while the entry is open (well beyond what stdio buffers).
    ASSERT_EQ(0, truncate(scratch.Path("assets/p.qzp").c_str(), static_cast<off_t>(pack.size() - 60000)));
    std::vector<char> buffer(100000);
    EXPECT_EQ(40000ul, f.Read(buffer.data(), 100000));
    EXPECT_EQ(40000, f.Tell());
    f.Close();
    TLogCapture log;
    EXPECT_FALSE(f.Open("big.bin", kFileRead));  // the entry now lies past the end
    EXPECT_TRUE(log.Contains("past the end"));
}

TEST_F(FileTest, HostileArchivesLoseOnlyTheirBadEntries) {
    std::string name255(255, 'n');
    std::string good = MakePack({{"ok.txt", "fine"}, {name255, "long"}});
    // Hand-made entries: climbing names, an absolute name, an entry past the end.
    std::string bad = "QZPK" + U32(5);
    auto entry = [](std::string const& n, uint32_t offset, uint32_t length) {
        return std::string(1, static_cast<char>(n.size())) + n + U32(offset) + U32(length);
    };
    bad += entry("../evil.txt", 0, 4) + entry("/etc/passwd", 0, 4) + entry("far.txt", 1000, 10) +
           entry("wrap.txt", 0xFFFFFFF0u, 0x20) + entry("fine2.txt", 0, 4);
    scratch.Write("assets/a.qzp", good);
    scratch.Write("assets/b.qzp", bad);
    scratch.Write("assets/c.qzp", "QZPK" + U32(3) + entry("cut.txt", 0, 1) +
                                      "\x05"
                                      "ab");                   // truncated
    scratch.Write("assets/d.qzp", "QZPK" + U32(0xFFFFFFFFu));  // negative count
    scratch.Write("assets/e.qzp", "NOPE this is not an archive");
    scratch.Write("assets/f.qzp", "QZ");
    TLogCapture log;
    size_t before = TFlatFile::mFlatFiles.size();
    TFile::ScanForResources();

    EXPECT_EQ("fine", ReadLogical("ok.txt"));
    EXPECT_EQ("long", ReadLogical(name255.c_str()));
    EXPECT_EQ("QZPK", ReadLogical("fine2.txt"));
    EXPECT_EQ("Q", ReadLogical("cut.txt"));  // read before the cut
    for (char const* refused : {"../evil.txt", "evil.txt", "/etc/passwd", "far.txt", "wrap.txt"}) {
        EXPECT_FALSE(TFile::Exists(refused)) << refused;
    }
    EXPECT_TRUE(log.Contains("refused"));
    EXPECT_TRUE(log.Contains("truncated"));
    // a, b, c and d take an index (d with no entries); e and f do not.
    EXPECT_EQ(before + 4, TFlatFile::mFlatFiles.size());
}

TEST_F(FileTest, IgnoreListsLeaveOutLooseFilesButNotPackEntries) {
    scratch.Write("assets/images/secret.png", "s");
    scratch.Write("assets/images/open.png", "o");
    scratch.Write("assets/hidden/inner.txt", "i");
    scratch.Write("assets/packed.qzp", MakePack({{"images/secret.png", "packed secret"}}));
    scratch.Write("final.txt", "Images/Open.png early.txt\n-*\r\nimages/secret.png\thidden\n");
    TFile::ScanForResources();
    EXPECT_EQ("packed secret", ReadLogical("images/secret.png"));  // packs ignore the list
    EXPECT_EQ("o", ReadLogical("images/open.png"));                // "-*" dropped it
    EXPECT_FALSE(TFile::Exists("hidden/inner.txt"));               // an ignored folder is left out whole
    EXPECT_EQ((std::set<str>{"images/secret.png", "hidden"}), TFile::mIgnoredFiles);

    TFile::ShutDownFileSystem();
    std::remove(scratch.Path("assets/packed.qzp").c_str());
    TFile::ScanForResources();
    EXPECT_FALSE(TFile::Exists("images/secret.png"));
    EXPECT_EQ(std::vector<std::string>{"images/open.png"}, Enumerate("images", false));
}

TEST_F(FileTest, IgnoreListSelectionAndSizeLimit) {
    scratch.Write("assets/a.txt", "a");
    scratch.Write("assets/b.txt", "b");
    scratch.Write("final.txt", "a.txt");
    scratch.Write("firstpeek.txt", "b.txt");
    TFile::mFirstPeek = true;
    TFile::ScanForResources();
    EXPECT_TRUE(TFile::Exists("a.txt"));
    EXPECT_FALSE(TFile::Exists("b.txt"));

    TScratchFolder::Reset();
    scratch.Write("final.txt", "a.txt" + std::string(100000 - 5, ' '));  // exactly 100000 bytes
    TLogCapture log;
    TFile::ScanForResources();
    EXPECT_TRUE(TFile::Exists("a.txt"));
    EXPECT_TRUE(log.Contains("too large"));

    TScratchFolder::Reset();
    scratch.Write("final.txt", "a.txt" + std::string(99999 - 5, ' '));
    TFile::ScanForResources();
    EXPECT_FALSE(TFile::Exists("a.txt"));
}

TEST(FileMask, TokensAddRemoveAndClear) {
    TScratchFolder::Reset();
    EXPECT_FALSE(TFile::InternalAddFileMask("A.txt b.TXT\tc.txt", true));
    EXPECT_EQ((std::set<str>{"a.txt", "b.txt", "c.txt"}), TFile::mIgnoredFiles);
    EXPECT_FALSE(TFile::InternalAddFileMask("b.txt", false));
    EXPECT_TRUE(TFile::InternalAddFileMask("x.txt -* d.txt", true));
    EXPECT_EQ((std::set<str>{"d.txt"}), TFile::mIgnoredFiles);
    EXPECT_FALSE(TFile::InternalAddFileMask("", true));
    TScratchFolder::Reset();
}

TEST_F(FileTest, ScanCoversUserAndCommonFoldersUnlessActiveX) {
    UseDataFolders();
    scratch.Write("assets/strings.xml", "assets");
    scratch.Write("Home/User Data/Strings2.XML", "user");
    scratch.Write("Home/User Data/sub/deep.txt", "deep");
    scratch.Write("Home/Common/stringsC.xml", "common");
    scratch.Write("assets/.svn/entries", "svn");
    TFile::ScanForResources();
    EXPECT_EQ((std::vector<std::string>{"user:strings2.xml", "user:sub/deep.txt"}), Enumerate("user:", true));
    EXPECT_EQ((std::vector<std::string>{"user:strings2.xml"}), Enumerate("user:", false));
    EXPECT_EQ((std::vector<std::string>{"common:stringsc.xml"}), Enumerate("common:", false));
    EXPECT_EQ("deep", ReadLogical("user:sub/deep.txt"));
    EXPECT_FALSE(TFile::Exists(".svn/entries"));
    EXPECT_TRUE(TFile::Exists("__systemcursor__.png"));

    TFile::ShutDownFileSystem();
    TPlatform::SetConfig("activex", "1");
    TFile::ScanForResources();
    EXPECT_TRUE(Enumerate("user:", true).empty());
    EXPECT_EQ("user", ReadLogical("user:strings2.xml"));  // still found through the folder
}

TEST_F(FileTest, DeleteFileOnlyTouchesDataFolderFilesAndMemoryNames) {
    UseDataFolders();
    scratch.Write("assets/asset.txt", "a");
    scratch.Write("Home/Desktop/d.txt", "d");
    scratch.Write("Home/User Data/u.txt", "u");
    scratch.Write("Home/Common/c.txt", "c");
    scratch.Write("assets/p.qzp", MakePack({{"packed.txt", "p"}}));
    static char const block[] = "m";
    TFile::AddMemoryFile("mem.txt", const_cast<char*>(block), 1);
    TFile::ScanForResources();

    for (char const* name : {"asset.txt", "desktop:d.txt", "user:x/../u.txt", "packed.txt", "missing.txt",
                             "::assets/asset.txt"}) {
        EXPECT_FALSE(TFile::DeleteFile(name)) << name;
    }
    EXPECT_TRUE(scratch.OnDisk("assets/asset.txt"));
    EXPECT_TRUE(scratch.OnDisk("Home/Desktop/d.txt"));
    EXPECT_TRUE(TFile::DeleteFile("USER:u.txt"));
    EXPECT_FALSE(scratch.OnDisk("Home/User Data/u.txt"));
    EXPECT_FALSE(TFile::Exists("user:u.txt"));
    EXPECT_TRUE(TFile::DeleteFile("common:c.txt"));
    EXPECT_TRUE(TFile::DeleteFile("mem.txt"));
    EXPECT_FALSE(TFile::Exists("mem.txt"));
    EXPECT_EQ('m', block[0]);
}

TEST_F(FileTest, EnumerationWalksKeysInOrder) {
    for (char const* name : {"assets/images/b.png", "assets/images/a.png", "assets/images/sub/c.png",
                             "assets/imagesx.png", "assets/other.txt"}) {
        scratch.Write(name, "x");
    }
    TFile::ScanForResources();
    EXPECT_EQ((std::vector<std::string>{"images/a.png", "images/b.png"}), Enumerate("Images", false));
    EXPECT_EQ((std::vector<std::string>{"images/a.png", "images/b.png", "images/sub/c.png"}),
              Enumerate("images/", true));
    str current("images/a.png");
    EXPECT_TRUE(TFile::GetNextFile("images", &current, false));
    EXPECT_EQ(str("images/b.png"), current);
    EXPECT_FALSE(TFile::GetNextFile("nothing", &current, true));
}

TEST_F(FileTest, BuiltInCursorIsAPicture) {
    TFile::ScanForResources();
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(TFile::ReadBytes("__systemcursor__.png", &bytes));
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    EXPECT_GT(image.width, 0u);
    EXPECT_GT(image.height, 0u);
    png_image_free(&image);
}

TEST_F(FileTest, ReadAllAndReadBytesKeepEveryByte) {
    scratch.Write("assets/bin.dat", std::string("a\0b\xff", 4));
    TFile::ScanForResources();
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(TFile::ReadBytes("bin.dat", &bytes));
    EXPECT_EQ(4u, bytes.size());
    EXPECT_EQ(0xFF, bytes[3]);
    EXPECT_FALSE(TFile::ReadBytes("bin.dat", &bytes, 3));
    str text;
    unsigned long length = 0;
    ASSERT_TRUE(TFile::ReadAll("bin.dat", &text, &length));
    EXPECT_EQ(4ul, length);
}

}  // namespace
