/*
 * Checks the preferences store through the file it leaves: values are set in one TPrefs, saved,
 * and read back by a new one, since the constructor does the loading. Other tests take the file
 * apart chunk by chunk, damage it, or put an older XML form in its place. The install key in the
 * configuration selects which section of the file a store sees, so it has to be set before the
 * store is built. The blocks inside the tests end one store's life before the next step looks at
 * the file.
 */
#include "core/prefs/prefs.h"

#include <cstring>

#include "core/crypto/encrypt.h"
#include "core/prefs/userfolder_fixture.h"

namespace {

class PrefsTest : public UserFolderTest {
protected:
    std::string PrefsPath() const { return UserPath("prefs.dat"); }

    // One chunk as it lies in the file: offset is where its 8-byte header starts, and length
    // counts the payload after that header. The next chunk therefore begins at offset + 8 +
    // length.
    struct Chunk {
        size_t offset;
        std::string tag;
        uint32_t length;
    };
    // Lists the chunks by stepping from header to header without decrypting anything. Fewer than 8
    // bytes left at the end do not make a header and are passed over.
    static std::vector<Chunk> Walk(std::vector<unsigned char> const& file) {
        std::vector<Chunk> chunks;
        size_t at = 0;
        while (at + 8 <= file.size()) {
            // The length is stored low byte first. The top byte is made unsigned before its shift,
            // because as an int a value of 128 or more would be moved into the sign bit.
            uint32_t length =
                file[at + 4] | (file[at + 5] << 8) | (file[at + 6] << 16) | (uint32_t(file[at + 7]) << 24);
            chunks.push_back(
                {at,
                 std::string(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 4),
                 length});
            at += 8 + length;
        }
        return chunks;
    }
    // Rewrites the length field in place, behind the 4-byte tag. The payload keeps its real size,
    // so the header and the data no longer agree.
    static void SetLength(std::vector<unsigned char>& file, size_t chunk, uint32_t length) {
        for (int i = 0; i < 4; ++i) file[chunk + 4 + i] = static_cast<unsigned char>(length >> (8 * i));
    }
};

// The user number that addresses the values shared by all users; real users count from 0.
int const kGlobal = -1;

}  // namespace

TEST_F(PrefsTest, EmptyStoreSlotsAndUsers) {
    TPrefs prefs(true);
    EXPECT_EQ(7, prefs.GetInt("x", 7, 0));
    EXPECT_EQ(0u, prefs.GetNumUsers());
    prefs.SetInt("x", 42, 0, false);
    EXPECT_EQ(42, prefs.GetInt("x", 7, 0));
    EXPECT_EQ(1u, prefs.GetNumUsers());
    EXPECT_STREQ("none", prefs.GetStr("x", "none", kGlobal).c_str());
    // Writing to user 3 when just user 0 exists also brings users 1 and 2 into being, so the count
    // goes from 1 to 4.
    prefs.SetStr("name", "Ann", 3, false);
    EXPECT_EQ(4u, prefs.GetNumUsers());
    prefs.SetStr("name", "Bob", 1, false);
    prefs.SetStr("name", "Cid", 2, false);
    // Deleting a user moves the later ones down by one: Cid goes from 2 to 1 and Ann from 3 to 2.
    prefs.DeleteUser(1);
    EXPECT_EQ(3u, prefs.GetNumUsers());
    EXPECT_STREQ("Cid", prefs.GetStr("name", "", 1).c_str());
    EXPECT_STREQ("Ann", prefs.GetStr("name", "", 2).c_str());
    prefs.DeleteUser(5);
    EXPECT_EQ(3u, prefs.GetNumUsers());
    EXPECT_EQ(0, prefs.GetInt("missing", 0, 9));
    // A number is read from the leading digits of the stored text, and what follows them is
    // ignored.
    prefs.SetStr("n", "12abc", kGlobal, false);
    EXPECT_EQ(12, prefs.GetInt("n", 0, kGlobal));
    // Nothing was asked to be saved.
    EXPECT_FALSE(Exists(PrefsPath()));
}

TEST_F(PrefsTest, ChunkLayoutOfASave) {
    TPlatform::SetConfig(TPlatform::kInstallKey, "Retail");
    {
        TPrefs prefs(true);
        EXPECT_STREQ("retail", prefs.GetInstallKey().c_str());
        prefs.SetStr("k", "v", kGlobal, true);
    }
    auto chunks = Walk(ReadBytes(PrefsPath()));
    ASSERT_EQ(4u, chunks.size());
    std::vector<std::string> tags;
    for (auto const& c : chunks) tags.push_back(c.tag);
    // A single key with a single global value still gives two IKEY chunks, followed by the USER
    // chunk that its KVPR belongs to.
    EXPECT_EQ((std::vector<std::string>{"IKEY", "IKEY", "USER", "KVPR"}), tags);
    EXPECT_EQ(8u, chunks[0].length);  // "retail" and a zero byte: one block
    EXPECT_EQ(2u, chunks[2].length);
    EXPECT_EQ(8u, chunks[3].length);  // 2 + "k\0" + "v\0" = 6 bytes: one block
    // The payloads decrypt with the configured key.
    auto file = ReadBytes(PrefsPath());
    TEncrypt cipher("Vm8xTestKey9");
    std::vector<unsigned char> plain;
    // The payload starts 8 bytes past the chunk's offset. Eight encrypted bytes give back six, as
    // the two bytes of padding are dropped.
    ASSERT_TRUE(cipher.DecryptChecked(file.data() + chunks[3].offset + 8, 8, &plain));
    EXPECT_EQ((std::vector<unsigned char>{2, 0, 'k', 0, 'v', 0}), plain);
}

TEST_F(PrefsTest, RoundTripAcrossUsersAndInstallKeys) {
    TPlatform::SetConfig(TPlatform::kInstallKey, "alpha");
    {
        TPrefs prefs(true);
        prefs.SetStr("volume", "80", kGlobal, false);
        // An empty string is a valid key and has to survive the file like the others.
        prefs.SetStr("", "empty key", kGlobal, false);
        prefs.SetStr("name", "Ann", 0, false);
        prefs.SetStr("chapter1.save", "<save level=\"3\"/>", 1, false);
        prefs.SetStr("blank", "", 1, false);
        prefs.SavePrefs();
    }
    TPlatform::SetConfig(TPlatform::kInstallKey, "beta");
    {
        TPrefs prefs(true);
        EXPECT_EQ(0u, prefs.GetNumUsers());
        EXPECT_STREQ("-", prefs.GetStr("volume", "-", kGlobal).c_str());
        // This save is made by a store that shows none of alpha's values, yet it must carry
        // alpha's section over into the new file; the block after the next key change checks that.
        prefs.SetStr("name", "Zed", 0, true);
    }
    // Install keys are compared without regard to letter case, so this finds the section saved as
    // "alpha".
    TPlatform::SetConfig(TPlatform::kInstallKey, "ALPHA");
    {
        TPrefs prefs(true);
        EXPECT_EQ(2u, prefs.GetNumUsers());
        EXPECT_STREQ("80", prefs.GetStr("volume", "", kGlobal).c_str());
        EXPECT_STREQ("empty key", prefs.GetStr("", "", kGlobal).c_str());
        EXPECT_STREQ("Ann", prefs.GetStr("name", "", 0).c_str());
        EXPECT_STREQ("<save level=\"3\"/>", prefs.GetStr("chapter1.save", "", 1).c_str());
        // A value stored as empty is not a missing one: the default "x" must not come back.
        EXPECT_STREQ("", prefs.GetStr("blank", "x", 1).c_str());
    }
    TPlatform::SetConfig(TPlatform::kInstallKey, "beta");
    TPrefs beta(true);
    EXPECT_STREQ("Zed", beta.GetStr("name", "", 0).c_str());
    EXPECT_EQ(mLog.find("Ann"), std::string::npos);
}

TEST_F(PrefsTest, InstallFileChoosesOrAdoptsTheKey) {
    // The text in "install.txt" wins over this configured key, which none of the stores below
    // reports.
    TPlatform::SetConfig(TPlatform::kInstallKey, "configured");
    WriteText(mRoot + "/assets/install.txt", "Harbor");
    TFile::ScanForResources();  // asset names are found through the start-up scan
    {
        // Without a preferences file the text is taken as it stands.
        TPrefs prefs(true);
        EXPECT_STREQ("Harbor", prefs.GetInstallKey().c_str());
        prefs.SetStr("a", "1", kGlobal, true);
    }
    {
        TPrefs prefs(true);
        // Once a file has been saved, the same text gives the key in lower case, and the value
        // saved under "Harbor" is still found.
        EXPECT_STREQ("harbor", prefs.GetInstallKey().c_str());
        EXPECT_STREQ("1", prefs.GetStr("a", "", kGlobal).c_str());
    }
    // An empty "install.txt" adopts the key recorded first in the file.
    WriteText(mRoot + "/assets/install.txt", "");
    TPrefs adopted(true);
    EXPECT_STREQ("harbor", adopted.GetInstallKey().c_str());
    EXPECT_STREQ("1", adopted.GetStr("a", "", kGlobal).c_str());
}

TEST_F(PrefsTest, SaveFlagOffWritesNothing) {
    TPrefs prefs(false);
    prefs.SetStr("a", "1", kGlobal, true);
    // With nothing to write by request, the save counts as a success, and the values stay readable
    // in memory.
    EXPECT_TRUE(prefs.SavePrefs());
    EXPECT_FALSE(Exists(PrefsPath()));
    EXPECT_STREQ("1", prefs.GetStr("a", "", kGlobal).c_str());
}

TEST_F(PrefsTest, MissingKeyIsLoggedWithoutSecrets) {
    // This also removes the encryption key, so the store has to work, save and load again without
    // one.
    TConfig::Clear();
    TPrefs prefs(true);
    EXPECT_NE(std::string::npos, mLog.find("ERROR: No encryption key set before TPrefs construction!"));
    prefs.SetStr("a", "secretvalue", kGlobal, true);
    TPrefs again(true);
    EXPECT_STREQ("secretvalue", again.GetStr("a", "", kGlobal).c_str());
    EXPECT_EQ(std::string::npos, mLog.find("secretvalue"));
}

TEST_F(PrefsTest, UserSlotNumberLimit) {
    TPrefs prefs(true);
    // Slot 0 holds the global values, so user n sits in slot n + 1. Slot 1024 is the highest one
    // accepted; the damage table below shows 1025 being refused.
    prefs.SetStr("far", "yes", 1023, true);  // slot 1024
    TPrefs again(true);
    EXPECT_EQ(1024u, again.GetNumUsers());
    EXPECT_STREQ("yes", again.GetStr("far", "", 1023).c_str());
    EXPECT_EQ(std::string::npos, mLog.find("damaged"));
}

// Each fault stops the reading where it sits: the values before it stay, the log says why,
// the file stays untouched until the next save, which keeps it once as "prefs.dat.bak".
TEST_F(PrefsTest, DamagedFilesLoadWhatIsValid) {
    TPlatform::SetConfig(TPlatform::kInstallKey, "k");
    {
        TPrefs prefs(true);
        prefs.SetStr("a", "1", kGlobal, false);
        prefs.SetStr("b", "2", 0, false);
        prefs.SetStr("c", "3", 0, false);
        ASSERT_TRUE(prefs.SavePrefs());
    }
    std::vector<unsigned char> const good = ReadBytes(PrefsPath());
    auto chunks = Walk(good);
    // IKEY, IKEY, USER 0, KVPR a, USER 1, KVPR b, KVPR c
    ASSERT_EQ(7u, chunks.size());
    Chunk const user1 = chunks[4];
    Chunk const b = chunks[5];

    struct Case {
        char const* name;
        // The lambdas capture nothing, which lets them convert to this plain function pointer.
        // Their third parameter is named c in the table, but it receives the chunk that holds the
        // value "b".
        void (*damage)(std::vector<unsigned char>&, Chunk const& user1, Chunk const& b);
        char const* fault;
    } const cases[] = {
        {"bad tag",
         [](std::vector<unsigned char>& f, Chunk const&, Chunk const& c) {
             std::memcpy(&f[c.offset], "ZZZZ", 4);
         },
         "unknown tag"},
        {"length past the end",
         [](std::vector<unsigned char>& f, Chunk const&, Chunk const& c) {
             // 0x100000 is 1048576, well under the length limit of 4194304 and a multiple of 8, so
             // the fault left to find is that the file ends sooner.
             SetLength(f, c.offset, 0x100000);
         },
         "past the end"},
        {"length not whole blocks",
         [](std::vector<unsigned char>& f, Chunk const&, Chunk const& c) {
             // The chunk holds one block of 8 bytes, so this makes 7.
             SetLength(f, c.offset, c.length - 1);
         },
         "whole number"},
        {"bad padding",
         [](std::vector<unsigned char>& f, Chunk const&, Chunk const& c) {
             // Changing the last encrypted byte spoils the block that carries the padding, while
             // the header stays valid.
             f[c.offset + 8 + c.length - 1] ^= 0x5A;
         },
         "padding"},
        {"truncated chunk",
         [](std::vector<unsigned char>& f, Chunk const&, Chunk const& c) { f.resize(c.offset + 8 + 3); },
         "past the end"},
        {"truncated header",
         [](std::vector<unsigned char>& f, Chunk const&, Chunk const& c) { f.resize(c.offset + 5); },
         "cut short"},
        {"length zero",
         [](std::vector<unsigned char>& f, Chunk const&, Chunk const& c) { SetLength(f, c.offset, 0); },
         "out of range"},
        {"length above the limit",
         [](std::vector<unsigned char>& f, Chunk const&, Chunk const& c) { SetLength(f, c.offset, 4194305); },
         "out of range"},
        {"user slot 1025",
         [](std::vector<unsigned char>& f, Chunk const& u, Chunk const&) {
             // The slot number is two bytes, low byte first: 1 + 4 * 256 = 1025. The USER chunk
             // itself is refused here, so both values under it are lost.
             f[u.offset + 8] = 1;
             f[u.offset + 9] = 4;
         },
         "slot number"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> damaged = good;
        c.damage(damaged, user1, b);
        WriteBytes(PrefsPath(), damaged);
        // An existing backup is not replaced, so the one from the case before would make the
        // comparison below fail.
        std::remove(UserPath("prefs.dat.bak").c_str());
        // Otherwise a message from an earlier case could satisfy the searches for this one.
        mLog.clear();
        {
            TPrefs prefs(true);
            EXPECT_STREQ("1", prefs.GetStr("a", "", kGlobal).c_str());
            EXPECT_STREQ("-", prefs.GetStr("b", "-", 0).c_str());
            // The chunk of "c" follows the fault, so it is not read even where its own bytes are
            // undamaged: the reader does not look for a place to start again.
            EXPECT_STREQ("-", prefs.GetStr("c", "-", 0).c_str());
            EXPECT_NE(std::string::npos, mLog.find("damaged")) << mLog;
            EXPECT_NE(std::string::npos, mLog.find(c.fault)) << mLog;
            EXPECT_EQ(damaged, ReadBytes(PrefsPath()));
            // Two saves on purpose: the first moves the damaged file to the backup, and the second
            // must not put the already repaired file there instead.
            prefs.SetStr("d", "4", kGlobal, true);
            prefs.SetStr("e", "5", kGlobal, true);
            // Still told after the saves that replaced the file: the game reports it later.
            EXPECT_TRUE(prefs.WasDamaged());
        }
        EXPECT_EQ(damaged, ReadBytes(UserPath("prefs.dat.bak")));
        TPrefs reread(true);
        EXPECT_FALSE(reread.WasDamaged());
        EXPECT_STREQ("1", reread.GetStr("a", "", kGlobal).c_str());
        EXPECT_STREQ("5", reread.GetStr("e", "", kGlobal).c_str());
    }
    // The leading chunk itself damaged: nothing is read, and nothing crashes.
    std::vector<unsigned char> damaged = good;
    // KVPR is a known tag, but a file may not begin with it, so even the intact "a" further on
    // stays unread.
    std::memcpy(&damaged[0], "KVPR", 4);
    WriteBytes(PrefsPath(), damaged);
    TPrefs prefs(true);
    EXPECT_STREQ("-", prefs.GetStr("a", "-", kGlobal).c_str());
    EXPECT_EQ(std::string::npos, mLog.find("Vm8xTestKey9"));
}

TEST_F(PrefsTest, InterruptedSaveKeepsTheOldFile) {
    {
        TPrefs prefs(true);
        prefs.SetStr("a", "old", kGlobal, true);
    }
    std::vector<unsigned char> const before = ReadBytes(PrefsPath());
    // The new content gets as far as the temporary file, and then the step that would put it in
    // place fails.
    TSafeSave::SetRenameFunc([](char const*, char const*) { return -1; });
    {
        TPrefs prefs(true);
        prefs.SetStr("a", "new", kGlobal, false);
        EXPECT_FALSE(prefs.SavePrefs());
    }
    // The replacement is shared by all saves in the process, so it must be taken out before
    // another test saves.
    TSafeSave::SetRenameFunc(nullptr);
    EXPECT_EQ(before, ReadBytes(PrefsPath()));
    EXPECT_FALSE(Exists(PrefsPath() + ".tmp"));
    TPrefs prefs(true);
    EXPECT_STREQ("old", prefs.GetStr("a", "", kGlobal).c_str());
}

namespace {
// The checksum of the older XML form: each byte is widened with its sign, shifted by 0, 8, 16 or
// 24 bits according to its position, and XORed in. "ab" gives 0x61 ^ 0x6200 = 0x6261. A byte such
// as 0xC3 in first place becomes 0xFFFFFFC3, so it affects the upper bits too. The cast to signed
// char keeps this the same where plain char is unsigned.
uint32_t Checksum(std::string const& text) {
    uint32_t sum = 0;
    for (size_t i = 0; i < text.size(); ++i)
        sum ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])))
               << (8 * (i % 4));
    return sum;
}
// A document in the older form with two install sections. The numeric references 195 and 169 are
// the two UTF-8 bytes of one accented letter, so each must be turned into a byte, not into a
// character of its own.
char const kOldDocument[] =
    "<>\n"
    "    <install\n        qzinstallkey=\"Retail\">\n"
    "        <global\n            volume=\"70\">\n        </global>\n"
    "        <user\n            name=\"Ren&#195;&#169;e\"\n            level=\"4\">\n        </user>\n"
    "    </install>\n"
    "    <install\n        qzinstallkey=\"other\">\n"
    "        <global\n            volume=\"10\">\n        </global>\n"
    "    </install>\n"
    "</>\n";
}  // namespace

TEST_F(PrefsTest, OlderEncryptedXmlFormIsConvertedToChunks) {
    TPlatform::SetConfig(TPlatform::kInstallKey, "retail");
    TEncrypt cipher("Vm8xTestKey9");
    std::string document = kOldDocument;
    str data = cipher.EncryptStr(document.c_str());
    // The wrapper holds the encrypted document in data1 and the checksum of its plain text in
    // data2, written as a signed decimal number that may be negative.
    std::string file = "<>\n    <data1\n        data=\"" + std::string(data.c_str()) + "\">\n    </data1>\n" +
                       "    <data2\n        data=\"" +
                       std::to_string(static_cast<int32_t>(Checksum(document))) + "\">\n    </data2>\n</>\n";
    WriteText(PrefsPath(), file);
    {
        TPrefs prefs(true);
        EXPECT_STREQ("70", prefs.GetStr("volume", "", kGlobal).c_str());
        // The literal is split because a hex escape takes in every hex digit that follows: "\xa9e"
        // would be read as one escape, swallowing the final e.
        EXPECT_STREQ(
            "Ren\xc3\xa9"
            "e",
            prefs.GetStr("name", "", 0).c_str());
        EXPECT_EQ(4, prefs.GetInt("level", 0, 0));
    }
    // Rewritten at once in the chunk form, with the other install key kept and the older
    // file kept as ".bak".
    EXPECT_EQ('I', ReadBytes(PrefsPath())[0]);
    std::vector<unsigned char> backup = ReadBytes(UserPath("prefs.dat.bak"));
    EXPECT_EQ(file, std::string(backup.begin(), backup.end()));
    // The store above ran under "retail"; this looks for the second section in the file it
    // rewrote.
    TPlatform::SetConfig(TPlatform::kInstallKey, "other");
    TPrefs other(true);
    EXPECT_STREQ("10", other.GetStr("volume", "", kGlobal).c_str());
}

TEST_F(PrefsTest, OlderPlainXmlFormWithoutKey) {
    // Clearing removes the encryption key together with the rest, so the install key has to be set
    // after it. The document is then accepted without a wrapper or checksum.
    TConfig::Clear();
    TPlatform::SetConfig(TPlatform::kInstallKey, "retail");
    WriteText(PrefsPath(), kOldDocument);
    TPrefs prefs(true);
    EXPECT_STREQ("70", prefs.GetStr("volume", "", kGlobal).c_str());
    EXPECT_EQ(1u, prefs.GetNumUsers());
}

TEST_F(PrefsTest, OlderXmlFormFailingItsChecksumIsKept) {
    TEncrypt cipher("Vm8xTestKey9");
    str data = cipher.EncryptStr(kOldDocument);
    std::string file = "<>\n<data1 data=\"" + std::string(data.c_str()) +
                       "\"></data1>\n<data2 data=\"12345\"></data2>\n</>\n";
    // The data decrypts properly, but 12345 is not its checksum, so none of its values may be
    // used.
    WriteText(PrefsPath(), file);
    {
        TPrefs prefs(true);
        EXPECT_EQ(0u, prefs.GetNumUsers());
        EXPECT_NE(std::string::npos, mLog.find("checksum"));
        // Not replaced by an empty chunk file at start-up.
        EXPECT_EQ('<', ReadBytes(PrefsPath())[0]);
        // A save that is asked for does replace the rejected file, and the old one moves to the
        // backup.
        prefs.SetStr("a", "1", kGlobal, true);
    }
    EXPECT_EQ('<', ReadBytes(UserPath("prefs.dat.bak"))[0]);
    EXPECT_EQ('I', ReadBytes(PrefsPath())[0]);
}

TEST_F(PrefsTest, UnreadableFileIsNotSavedOver) {
    // The mode set below does not stop root from reading, so the failure could not be produced.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    {
        TPrefs prefs(true);
        prefs.SetStr("a", "1", kGlobal, true);
    }
    std::vector<unsigned char> const before = ReadBytes(PrefsPath());
    chmod(PrefsPath().c_str(), 0);
    {
        TPrefs prefs(true);
        EXPECT_NE(std::string::npos, mLog.find("cannot be opened"));
        // A store that could not read its file refuses to save, as it would replace values it
        // never saw with its own empty set.
        EXPECT_FALSE(prefs.SavePrefs());
    }
    // Reading has to be allowed again before the bytes can be compared.
    chmod(PrefsPath().c_str(), 0644);
    EXPECT_EQ(before, ReadBytes(PrefsPath()));
}
