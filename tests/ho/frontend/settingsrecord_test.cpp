// The preferences checksum record: the CRC-32 of a whole file, the enciphered record beside
// "user:prefs.dat", and its check.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "buildconfig.h"
#include "core/crypto/encrypt.h"
#include "core/io/file.h"
#include "core/prefs/fillingdisk.h"
#include "core/prefs/prefs.h"
#include "core/prefs/userfolder_fixture.h"
#include "frontend/ccrc32dynamic.h"
#include "frontend/prefsrecordkeeper.h"
#include "frontend/settings.h"

namespace {

class PrefsRecordTest : public UserFolderTest {
protected:
    std::string PrefsPath() const { return UserPath("prefs.dat"); }
    std::string RecordPath() const { return UserPath("ternwickgames.dat"); }
    std::string RecordText() const {
        std::vector<unsigned char> bytes = ReadBytes(RecordPath());
        return std::string(bytes.begin(), bytes.end());
    }
    static std::string Decipher(std::string const& record) {
        TEncrypt cipher(VELMORA_PREFS_RECORD_KEY);
        return cipher.DecryptStr(record.c_str()).c_str();
    }
};

std::vector<unsigned char> Bytes(std::string const& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

}  // namespace

TEST_F(PrefsRecordTest, FileChecksumIsTheStandardCrc32) {
    std::vector<unsigned char> blocks(10000);
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = static_cast<unsigned char>(i * 7 + 3);
    struct Case {
        char const* name;
        std::vector<unsigned char> content;
        unsigned long crc;
    };
    Case const cases[] = {
        {"empty", {}, 0x0ul},
        {"digits", Bytes("123456789"), 0xcbf43926ul},
        {"fox", Bytes("The quick brown fox jumps over the lazy dog"), 0x414fa339ul},
        {"three blocks", blocks, 0xd5e50a16ul},  // read in 4096-byte blocks
    };
    CCrc32Dynamic checksum;
    checksum.Init();
    for (Case const& c : cases) {
        WriteBytes(UserPath("sample.bin"), c.content);
        unsigned long crc = 1;
        EXPECT_TRUE(checksum.FileCrc32Streams("user:sample.bin", crc)) << c.name;
        EXPECT_EQ(c.crc, crc) << c.name;
    }

    unsigned long crc = 1;
    EXPECT_FALSE(checksum.FileCrc32Streams("user:missing.bin", crc));
    EXPECT_EQ(0ul, crc);  // the CRC of no bytes
    CCrc32Dynamic notReady;
    EXPECT_FALSE(notReady.FileCrc32Streams("user:sample.bin", crc));
    EXPECT_EQ(0xFFFFFFFFul, crc);
}

// The record holds "%x" of the checksum, enciphered: 1 to 6 digits fit one cipher block
// (12 characters of Base64), 7 or 8 need two (24).
TEST_F(PrefsRecordTest, RecordHoldsTheEncipheredChecksumText) {
    struct Case {
        std::string prefs;
        char const* text;
        size_t length;
    };
    Case const cases[] = {
        {"", "0", 12u},
        {"123456789", "cbf43926", 24u},
    };
    for (Case const& c : cases) {
        WriteText(PrefsPath(), c.prefs);
        ASSERT_TRUE(TSettings::SavePrefsDatCrc());
        std::string const record = RecordText();
        EXPECT_EQ(c.length, record.size()) << c.text;
        EXPECT_EQ(c.text, Decipher(record));
        EXPECT_TRUE(TSettings::CheckPrefsDatCrc()) << c.text;
    }

    // A missing preferences file gives the text "0", like an empty one.
    std::remove(PrefsPath().c_str());
    ASSERT_TRUE(TSettings::SavePrefsDatCrc());
    EXPECT_EQ("0", Decipher(RecordText()));
    EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
    WriteText(PrefsPath(), "123456789");
    EXPECT_FALSE(TSettings::CheckPrefsDatCrc());
    // Neither the key nor the record is logged.
    EXPECT_EQ(std::string::npos, mLog.find(VELMORA_PREFS_RECORD_KEY));
}

TEST_F(PrefsRecordTest, CheckFailsOnAnyChangeAndNeverTouchesThePreferences) {
    std::vector<unsigned char> prefs(300);
    for (size_t i = 0; i < prefs.size(); ++i) prefs[i] = static_cast<unsigned char>(i * 31);
    WriteBytes(PrefsPath(), prefs);
    ASSERT_TRUE(TSettings::SavePrefsDatCrc());
    EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
    std::string const good = RecordText();

    // One flipped byte of the preferences.
    std::vector<unsigned char> flipped = prefs;
    flipped[150] ^= 0x01;
    WriteBytes(PrefsPath(), flipped);
    EXPECT_FALSE(TSettings::CheckPrefsDatCrc());
    EXPECT_NE(std::string::npos, mLog.find("does not match its checksum record"));
    EXPECT_EQ(flipped, ReadBytes(PrefsPath()));
    WriteBytes(PrefsPath(), prefs);
    EXPECT_TRUE(TSettings::CheckPrefsDatCrc());

    // Records that are not the checksum's: cut short, not Base64, another key's, empty.
    TEncrypt otherKey("OtherKeyText");
    unsigned long crc = 0;
    CCrc32Dynamic checksum;
    checksum.Init();
    checksum.FileCrc32Streams("user:prefs.dat", crc);
    std::string const bad[] = {
        good.substr(0, 12),
        "!!!!not*base64!!!!!!!!!!",
        otherKey.EncryptStr(str::getFormatted("%x", static_cast<unsigned int>(crc))).c_str(),
        "",
    };
    for (std::string const& record : bad) {
        WriteText(RecordPath(), record);
        EXPECT_FALSE(TSettings::CheckPrefsDatCrc()) << record;
        EXPECT_EQ(prefs, ReadBytes(PrefsPath()));
    }

    // Only the first 24 bytes are read: anything after a good record is ignored.
    WriteText(RecordPath(), good + "trailing");
    EXPECT_TRUE(TSettings::CheckPrefsDatCrc());

    // No record: the check passes, and the preferences and their backup stay as they were.
    WriteText(UserPath("prefs.dat.bak"), "the previous file");
    std::remove(RecordPath().c_str());
    EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
    EXPECT_EQ(prefs, ReadBytes(PrefsPath()));
    EXPECT_EQ(Bytes("the previous file"), ReadBytes(UserPath("prefs.dat.bak")));
}

namespace {
int RefuseRename(char const*, char const*) {
    errno = EACCES;
    return -1;
}
}  // namespace

TEST_F(PrefsRecordTest, UnwritableFolderMakesTheSaveFailWithALogLine) {
    WriteText(PrefsPath(), "123456789");
    ASSERT_TRUE(TSettings::SavePrefsDatCrc());
    std::string const before = RecordText();
    WriteText(PrefsPath(), "changed");

    ASSERT_EQ(0, chmod(UserPath("").c_str(), 0555));
    // Permission bits do not bind the super-user: refuse the rename as the folder would.
    if (geteuid() == 0) TSafeSave::SetRenameFunc(&RefuseRename);
    mLog.clear();
    EXPECT_FALSE(TSettings::SavePrefsDatCrc());
    EXPECT_NE(std::string::npos,
              mLog.find("the checksum record user:ternwickgames.dat could not be written"));
    chmod(UserPath("").c_str(), 0755);
    TSafeSave::SetRenameFunc(nullptr);
    // The old record is whole.
    EXPECT_EQ(before, RecordText());
}

namespace {
// Looks at the record at the moment the new file takes the old one's place: just before the
// rename and just after it, as a kill there would leave them.
struct TRenameLook {
    bool before = false;
    bool after = false;
    std::string record;
};
TRenameLook gRenameLook;

int LookAroundRename(char const* from, char const* to) {
    bool const prefs = std::string(to).find("prefs.dat") != std::string::npos;
    if (prefs) gRenameLook.before = TSettings::CheckPrefsDatCrc();
    int const result = std::rename(from, to);
    if (prefs) {
        gRenameLook.after = TSettings::CheckPrefsDatCrc();
        std::vector<unsigned char> bytes;
        TFile::ReadBytes(TSettings::kRecordFileName, &bytes);
        gRenameLook.record.assign(bytes.begin(), bytes.end());
    }
    return result;
}
}  // namespace

// While the preferences are replaced the record accepts the old file and the new one (two
// enciphered checksums, a space between), so that a kill on either side of the rename raises no
// warning; after the save it names the new file alone, and a file that is neither still fails.
TEST_F(PrefsRecordTest, RecordAcceptsTheOldAndTheNewFileWhileTheyAreReplaced) {
    TPrefsRecordKeeper keeper;
    TPrefs prefs(true);
    prefs.SetFileWatcher(&keeper);
    prefs.SetStr("name", "Ann", 0, true);
    EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
    std::string const single = RecordText();
    EXPECT_EQ(std::string::npos, single.find(' '));

    gRenameLook = TRenameLook();
    TSafeSave::SetRenameFunc(&LookAroundRename);
    prefs.SetStr("name", "Bob", 0, true);
    TSafeSave::SetRenameFunc(nullptr);
    EXPECT_TRUE(gRenameLook.before);
    EXPECT_TRUE(gRenameLook.after);
    size_t const space = gRenameLook.record.find(' ');
    ASSERT_NE(std::string::npos, space) << gRenameLook.record;
    EXPECT_EQ(single, gRenameLook.record.substr(0, space));  // the old file's checksum first

    // After the save: the new file's checksum alone.
    EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
    EXPECT_EQ(std::string::npos, RecordText().find(' '));
    EXPECT_NE(single, RecordText());
    // A file that is neither the old nor the new one fails a record of two as well.
    WriteText(RecordPath(), gRenameLook.record);
    WriteText(PrefsPath(), "changed outside the game");
    EXPECT_FALSE(TSettings::CheckPrefsDatCrc());
}

// A save the disk refuses leaves a record that accepts the file it kept.
TEST_F(PrefsRecordTest, RecordFollowsTheFileWhenItsSaveIsRefused) {
    TPrefsRecordKeeper keeper;
    TPrefs prefs(true);
    prefs.SetFileWatcher(&keeper);
    prefs.SetStr("ch1.save", std::string(3 * TSafeSave::kBlockSize, 'a').c_str(), 0, true);
    std::vector<unsigned char> const before = ReadBytes(PrefsPath());
    TFillingDisk::Use({static_cast<long>(TSafeSave::kBlockSize), ENOSPC});
    prefs.SetStr("ch1.save", std::string(3 * TSafeSave::kBlockSize, 'b').c_str(), 0, true);
    TSafeSave::SetWriteFunc(nullptr);
    EXPECT_EQ(before, ReadBytes(PrefsPath()));
    EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
    EXPECT_EQ(std::string::npos, RecordText().find(' '));
}

// The record that would accept the new content cannot be written (the disk refuses its
// temporary file alone): the preferences are not replaced, the save counts as refused, and the
// record still accepts the file. Once the disk takes the record again, so is the file replaced.
TEST_F(PrefsRecordTest, ARefusedRecordLeavesThePreferencesAsTheyWere) {
    TPrefsRecordKeeper keeper;
    TPrefs prefs(true, &keeper);
    prefs.SetStr("name", "Ann", 0, true);
    std::vector<unsigned char> const before = ReadBytes(PrefsPath());
    std::string const record = RecordText();
    unsigned int const failures = TSafeSave::FailureCount();

    TFillingDisk::Use({0, EIO, 0, "ternwickgames.dat"});
    mLog.clear();
    prefs.SetStr("name", "Bob", 0, false);
    EXPECT_FALSE(prefs.SavePrefs());
    TSafeSave::SetWriteFunc(nullptr);
    EXPECT_EQ(before, ReadBytes(PrefsPath()));
    EXPECT_EQ(record, RecordText());
    EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
    EXPECT_GT(TSafeSave::FailureCount(), failures);
    EXPECT_NE(std::string::npos, mLog.find("ternwickgames.dat failed (Input/output error)")) << mLog;
    EXPECT_NE(std::string::npos, mLog.find("prefs.dat is not replaced")) << mLog;

    EXPECT_TRUE(prefs.SavePrefs());
    EXPECT_NE(before, ReadBytes(PrefsPath()));
    EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
    EXPECT_EQ("Bob", std::string(TPrefs(false).GetStr("name", "", 0).c_str()));
}

namespace {
// The process killed as the record's new content is about to take the record's place.
int KillAtTheRecordsRename(char const* from, char const* to) {
    if (std::string(to).find("ternwickgames.dat") != std::string::npos) std::raise(SIGKILL);
    return std::rename(from, to);
}
}  // namespace

// A kill during a save of the preferences, as the record that accepts the new file is about to
// replace the old record, leaves the new record beside it; nothing later would replace it (the
// record then in force accepts the file kept), so the next start removes it.
TEST_F(PrefsRecordTest, AStartRemovesTheNewRecordAKilledSaveLeftBehind) {
    {
        TPrefsRecordKeeper keeper;
        TPrefs prefs(true, &keeper);
        prefs.SetStr("name", "Ann", 0, false);
        prefs.SetInt("curuser", 0, -1, true);  // the global slot: Ann plays
    }
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TSafeSave::SetRenameFunc(&KillAtTheRecordsRename);
        TPrefsRecordKeeper keeper;
        TPrefs prefs(true, &keeper);
        prefs.SetStr("name", "Bob", 0, true);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(Exists(RecordPath() + ".tmp"));

    TSettings::CreateSettings();
    EXPECT_EQ(str("Ann"), gSettings->GetUserName(0));
    TSettings::DeleteSettings();
    EXPECT_FALSE(Exists(RecordPath() + ".tmp"));
    EXPECT_NE(std::string::npos, mLog.find("removed " + RecordPath() + ".tmp, left by a save cut short"))
        << mLog;
    EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
}

// The older file form is rewritten as chunks while it is read; the record follows that write too.
TEST_F(PrefsRecordTest, TheRewriteOfTheOlderFormIsFollowedByTheRecord) {
    TPlatform::SetConfig(TPlatform::kEncryptionKey, "");
    WriteText(PrefsPath(),
              "<>\n<install qzinstallkey=\"unknown\"><global volume=\"70\"></global></install>\n</>\n");
    ASSERT_TRUE(TSettings::SavePrefsDatCrc());
    TPrefsRecordKeeper keeper;
    TPrefs prefs(true, &keeper);
    EXPECT_EQ('I', ReadBytes(PrefsPath())[0]);
    EXPECT_TRUE(TSettings::CheckPrefsDatCrc());
    EXPECT_EQ(std::string::npos, RecordText().find(' '));
}
