/*
 * Checks the TQzHiscores store and its file, hiscore.dat: ranking, medals, limits, saving, and
 * reading damaged or older files. A store built with true reads the file at once and saves as
 * scores and medals are kept, while one built with false stays in memory. Player name and game
 * mode are properties set beforehand, since the calls that keep a score or medal take neither.
 * Several tests write with one store and read with a second, so that only the disk connects them.
 * Where special file content is needed, MakeFile builds it in the store's own layout.
 */
#include "core/hiscore/hiscores.h"

#include <cstring>

#include "core/crypto/encrypt.h"
#include "core/prefs/userfolder_fixture.h"

namespace {

class HiscoresTest : public UserFolderTest {
protected:
    void SetUp() override {
        UserFolderTest::SetUp();
        TPlatform::SetConfig(TPlatform::kGameVersion, "1.2");
    }
    std::string ScorePath() const { return UserPath("hiscore.dat"); }

    // The file as the store writes it: the encrypted text, then the encrypted checksum.
    std::vector<unsigned char> MakeFile(std::string const& text, char const* key = "Vm8xTestKey9") {
        // The key has to be the one the store uses, or the checksum will not match.
        TEncrypt cipher(key);
        std::vector<unsigned char> out;
        // The terminating zero is encrypted with the text, hence size() + 1.
        cipher.AppendEncrypted(text.c_str(), static_cast<unsigned int>(text.size() + 1), &out);
        unsigned char sum[4] = {0, 0, 0, 0};
        // The checksum folds the encrypted bytes, not the plain text, into four by XOR: bytes 0,
        // 4, 8 and so on go to sum[0]. It must be formed before the next call adds to out.
        for (size_t i = 0; i < out.size(); ++i) sum[i % 4] ^= out[i];
        // Padding turns these 4 bytes into 8, so the last 8 bytes of a file are its checksum
        // block.
        cipher.AppendEncrypted(sum, 4, &out);
        return out;
    }

    // Keeps the order of the rows, so comparing the result checks sorting as well. The table must
    // not be null.
    static std::vector<int> Scores(TQzHiscoreTable const* table) {
        std::vector<int> scores;
        for (auto const& row : table->mRows) scores.push_back(row.mScore);
        return scores;
    }
    static std::vector<int> Ranks(TQzHiscoreTable const* table) {
        std::vector<int> ranks;
        for (auto const& row : table->mRows) ranks.push_back(row.mRank);
        return ranks;
    }
};

}  // namespace

TEST_F(HiscoresTest, RecordingRanksAndSaves) {
    {
        TQzHiscores store(true);
        store.SetProperty(TQzHiscores::kPlayerName, "Ann");
        store.SetProperty(TQzHiscores::kGameMode, "story");
        store.KeepScore(100, false, "first");
        ASSERT_NE(nullptr, store.GetTable("story"));
        EXPECT_EQ(1, store.GetTable("story")->mRows[0].mRank);
        EXPECT_TRUE(Exists(ScorePath()));
        store.KeepScore(20, false, "low");
        store.KeepScore(50, false, "mid");
        store.RecordScore(50, false, "new", "server");
        TQzHiscoreTable const* table = store.GetTable("story");
        // The second 50 goes below the first one. Equal scores share a rank and the next row takes
        // its place number, so 20 is fourth, not third.
        EXPECT_EQ((std::vector<int>{100, 50, 50, 20}), Scores(table));
        EXPECT_EQ((std::vector<int>{1, 2, 2, 4}), Ranks(table));
        EXPECT_STREQ("new", table->mRows[2].mGameData.c_str());
        EXPECT_STREQ("1.2", table->mRows[2].mVersion.c_str());
        EXPECT_EQ(32u, table->mRows[2].mGUID.length());
    }
    TQzHiscores reread(true);
    TQzHiscoreTable const* table = reread.GetTable("story");
    ASSERT_NE(nullptr, table);
    EXPECT_EQ((std::vector<int>{100, 50, 50, 20}), Scores(table));
    EXPECT_EQ((std::vector<int>{1, 2, 2, 4}), Ranks(table));
    EXPECT_STREQ("server", table->mRows[2].mServerData.c_str());
    EXPECT_STREQ("Ann", table->mRows[2].mName.c_str());
    EXPECT_TRUE(table->mRows[2].mInUse);
    EXPECT_FALSE(table->mRows[2].mSubmitted);
}

TEST_F(HiscoresTest, BestOnlyKeepsOneRowPerPlayer) {
    TQzHiscores store(true);
    store.SetProperty(TQzHiscores::kGameMode, "timed");
    store.SetProperty(TQzHiscores::kPlayerName, "Bea");
    store.KeepScore(300, false, "");
    store.SetProperty(TQzHiscores::kPlayerName, "Ann");
    store.KeepScore(100, true, "");
    // A copy, because it is compared after the table has changed. Ann's 100 stands below Bea's
    // 300, at index 1.
    str guid = store.GetTable("timed")->mRows[1].mGUID;
    // With the file gone, its return shows that a save took place even though neither score
    // changes the table.
    std::remove(ScorePath().c_str());
    store.KeepScore(100, true, "");
    store.KeepScore(90, true, "");
    EXPECT_EQ((std::vector<int>{300, 100}), Scores(store.GetTable("timed")));
    EXPECT_TRUE(Exists(ScorePath()));  // rewritten all the same
    // The better score takes over Ann's row, which moves to the top and keeps its GUID.
    store.KeepScore(400, true, "");
    TQzHiscoreTable const* table = store.GetTable("timed");
    EXPECT_EQ((std::vector<int>{400, 300}), Scores(table));
    EXPECT_STREQ(guid.c_str(), table->mRows[0].mGUID.c_str());
}

TEST_F(HiscoresTest, TablesHoldAtMostFiveHundredRows) {
    TQzHiscores store(false);
    store.SetProperty(TQzHiscores::kGameMode, "m");
    for (int i = 0; i < 500; ++i) store.KeepScore(1000 - i, false, "");
    EXPECT_EQ(500, store.GetTable("m")->GetRowCount());
    // The rows now run from 1000 down to 501, so a score of 1 falls off the end.
    store.KeepScore(1, false, "dropped");
    EXPECT_EQ(500, store.GetTable("m")->GetRowCount());
    EXPECT_EQ(501, store.GetTable("m")->mRows.back().mScore);
    store.KeepScore(2000, false, "top");
    EXPECT_EQ(500, store.GetTable("m")->GetRowCount());
    EXPECT_EQ(2000, store.GetTable("m")->mRows.front().mScore);
    EXPECT_EQ(502, store.GetTable("m")->mRows.back().mScore);
    EXPECT_FALSE(Exists(ScorePath()));
}

TEST_F(HiscoresTest, Medals) {
    TQzHiscores store(true);
    store.SetProperty(TQzHiscores::kPlayerName, "Ann");
    store.SetProperty(TQzHiscores::kGameMode, "story");
    EXPECT_EQ(0, store.GetNumMedalsEarned());
    store.KeepMedal("finder", TQzHiscores::kGameMedal, "g1");
    std::remove(ScorePath().c_str());
    // A game medal counts once for a player. The repeat changes nothing, and the first data, "g1",
    // stays.
    store.KeepMedal("finder", TQzHiscores::kGameMedal, "g2");
    EXPECT_FALSE(Exists(ScorePath()));  // nothing new: not saved
    store.KeepMedal("fast", TQzHiscores::kModeMedal, "");
    store.SetProperty(TQzHiscores::kGameMode, "timed");
    // A mode medal counts once in each mode, so "fast" is new here, while "finder" below is not:
    // three medals in all.
    store.KeepMedal("fast", TQzHiscores::kModeMedal, "");
    store.KeepMedal("finder", TQzHiscores::kGameMedal, "");
    EXPECT_EQ(3, store.GetNumMedalsEarned());
    EXPECT_EQ(3, store.GetNumMedalsToSubmit());
    str name, mode, data;
    TQzHiscores::EMedalType kind = TQzHiscores::kModeMedal;
    EXPECT_TRUE(store.GetEarnedMedalInfo(0, &name, &kind, &mode, &data));
    EXPECT_STREQ("finder", name.c_str());
    EXPECT_EQ(TQzHiscores::kGameMedal, kind);
    EXPECT_STREQ("story", mode.c_str());
    EXPECT_STREQ("g1", data.c_str());
    EXPECT_TRUE(store.GetEarnedMedalInfo(2, &name, &kind, &mode, nullptr));
    EXPECT_EQ(TQzHiscores::kModeMedal, kind);
    EXPECT_STREQ("timed", mode.c_str());
    // Valid indexes are 0 to 2, within the current player's medals.
    EXPECT_FALSE(store.GetEarnedMedalInfo(-1, &name, &kind, &mode, &data));
    EXPECT_FALSE(store.GetEarnedMedalInfo(3, &name, &kind, &mode, &data));
    store.SetProperty(TQzHiscores::kPlayerName, "Bea");
    EXPECT_EQ(0, store.GetNumMedalsEarned());
    EXPECT_FALSE(store.GetEarnedMedalInfo(0, &name, &kind, &mode, &data));

    TQzHiscores reread(true);
    reread.SetProperty(TQzHiscores::kPlayerName, "Ann");
    EXPECT_EQ(3, reread.GetNumMedalsEarned());
}

TEST_F(HiscoresTest, OlderFileRoundTripsAccountDataWithoutLoggingIt) {
    std::string text =
        "<?xml version=\"1.0\"?>\n"
        "<user\n    player=\"Ann\"\n    name=\"ann_online\"\n    pass=\"hunter2&amp;co\">\n</user>\n"
        "<score\n    name=\"story\">\n"
        "    <row\n        rank=\"1\"\n        score=\"70\"\n        submit=\"1\"\n        "
        "guid=\"00112233445566778899aabbccddeeff\"\n"
        "        name=\"Ren&#195;&#169;e\"\n        gameData=\"a&lt;b\">\n    </row>\n</score>\n"
        "<score\n    name=\"empty\">\n</score>\n"
        "<medals\n    user=\"Ann\">\n    <medal\n        medalname=\"m\"\n        type=\"game\"\n        "
        "mode=\"story\"\n"
        "        gameData=\"\"\n        submit=\"1\">\n    </medal>\n</medals>\n";
    WriteBytes(ScorePath(), MakeFile(text));
    {
        TQzHiscores store(true);
        TQzHiscoreTable const* table = store.GetTable("story");
        ASSERT_NE(nullptr, table);
        EXPECT_EQ(nullptr, store.GetTable("empty"));
        EXPECT_TRUE(table->mRows[0].mSubmitted);
        // Each number in "&#195;&#169;" stands for one UTF-8 byte, 0xC3 and 0xA9, not for a code
        // point. The literal is split because the "e" is a hex digit and would otherwise join the
        // escape before it.
        EXPECT_STREQ(
            "Ren\xc3\xa9"
            "e",
            table->mRows[0].mName.c_str());
        EXPECT_STREQ("a<b", table->mRows[0].mGameData.c_str());
        store.SetProperty(TQzHiscores::kPlayerName, "Ann");
        // The file marks this medal as submitted, so it is earned but not waiting.
        EXPECT_EQ(0, store.GetNumMedalsToSubmit());
        store.SetProperty(TQzHiscores::kGameMode, "story");
        store.KeepScore(10, false, "");
    }
    // The saved text carries the account record unchanged.
    std::vector<unsigned char> file = ReadBytes(ScorePath());
    TEncrypt cipher("Vm8xTestKey9");
    std::vector<unsigned char> plain;
    // The last 8 bytes are the checksum block, encrypted on its own, so they are left out.
    ASSERT_TRUE(cipher.DecryptChecked(file.data(), static_cast<unsigned int>(file.size() - 8), &plain));
    std::string saved(plain.begin(), plain.end() - 1);
    EXPECT_EQ(0u, saved.find("<?xml version=\"1.0\"?>\n<user\n    player=\"Ann\"\n    name=\"ann_online\"\n"
                             "    pass=\"hunter2&amp;co\">\n</user>\n<score"))
        << saved;
    EXPECT_NE(std::string::npos, saved.find("name=\"Ren&#195;&#169;e\""));
    EXPECT_NE(std::string::npos,
              saved.find("<row\n        rank=\"1\"\n        score=\"70\"\n        submit=\"1\"\n"
                         "        guid=\"00112233445566778899aabbccddeeff\""));
    EXPECT_EQ(std::string::npos, mLog.find("hunter2"));
}

// A file that fails its checksum (or cannot be read) loads nothing, stays as it is until the
// next save and is then kept once as "hiscore.dat.bak".
TEST_F(HiscoresTest, DamagedFilesAreIgnoredAndKept) {
    std::string text =
        "<?xml version=\"1.0\"?>\n<score\n    name=\"m\">\n    <row\n        rank=\"1\"\n"
        "        score=\"5\"\n        submit=\"0\">\n    </row>\n</score>\n";
    std::vector<unsigned char> const good = MakeFile(text);
    {
        WriteBytes(ScorePath(), good);
        TQzHiscores store(true);
        // Without this proof that the undamaged file loads, the cases below could pass for a wrong
        // reason.
        ASSERT_NE(nullptr, store.GetTable("m"));  // the checksum is accepted
        EXPECT_EQ(std::string::npos, mLog.find("Checksum"));
    }
    struct Case {
        char const* name;
        std::vector<unsigned char> file;
        char const* line;
    };
    std::vector<Case> cases;
    auto flipped = good;
    // One changed bit in the encrypted text changes one bit of the XOR, so it cannot go unnoticed.
    flipped[3] ^= 1;
    cases.push_back({"one byte of the text changed", flipped, "Checksum did not match"});
    auto checksum = good;
    checksum.back() ^= 0x80;
    cases.push_back({"checksum block changed", checksum, "Checksum did not match"});
    cases.push_back({"another key", MakeFile(text, "OtherKey1234"), "Checksum did not match"});
    // Without its checksum block, the file's last text block is taken for one.
    cases.push_back(
        {"cut short", std::vector<unsigned char>(good.begin(), good.end() - 8), "Checksum did not match"});
    auto odd = good;
    odd.insert(odd.begin() + 8, 0x42);
    cases.push_back({"not whole blocks", odd, "Checksum did not match"});
    cases.push_back({"too short", std::vector<unsigned char>(good.begin(), good.begin() + 5), "too short"});
    // MakeFile gives this text a valid checksum, so only the parser can find the fault.
    cases.push_back({"garbage text",
                     MakeFile("<score name=\"m\"><row rank=\"1\" score=\"9\"></row></score><broken"),
                     "damaged"});
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(ScorePath(), c.file);
        // The backup is made once and not replaced, so one left by the case before would spoil
        // this one.
        std::remove(UserPath("hiscore.dat.bak").c_str());
        mLog.clear();
        TQzHiscores store(true);
        EXPECT_NE(std::string::npos, mLog.find(c.line)) << mLog;
        if (std::string(c.name) == "garbage text") {
            ASSERT_NE(nullptr, store.GetTable("m"));  // what was read before the fault stays
            EXPECT_EQ(9, store.GetTable("m")->mRows[0].mScore);
        } else {
            EXPECT_EQ(nullptr, store.GetTable("m"));
        }
        // Loading alone must leave the file as it was; only a later save may replace it.
        EXPECT_EQ(c.file, ReadBytes(ScorePath()));
        store.SetProperty(TQzHiscores::kGameMode, "m");
        store.KeepScore(1, false, "");
        // The second save must not replace the damaged original in the backup with the first
        // save's file.
        store.KeepScore(2, false, "");
        EXPECT_EQ(c.file, ReadBytes(UserPath("hiscore.dat.bak")));
        TQzHiscores reread(true);
        ASSERT_NE(nullptr, reread.GetTable("m"));
    }
}

TEST_F(HiscoresTest, InterruptedSaveKeepsTheOldFile) {
    {
        TQzHiscores store(true);
        store.SetProperty(TQzHiscores::kGameMode, "m");
        store.KeepScore(5, false, "");
    }
    std::vector<unsigned char> const before = ReadBytes(ScorePath());
    // A save writes a temporary file and then renames it over the old one. Making the rename fail
    // stops it at the last step.
    TSafeSave::SetRenameFunc([](char const*, char const*) { return -1; });
    {
        TQzHiscores store(true);
        store.SetProperty(TQzHiscores::kGameMode, "m");
        store.KeepScore(7, false, "");
        EXPECT_EQ(2, store.GetTable("m")->GetRowCount());  // memory keeps the change
    }
    // Null puts the normal rename back, so that the tests after this one can save.
    TSafeSave::SetRenameFunc(nullptr);
    EXPECT_EQ(before, ReadBytes(ScorePath()));
    EXPECT_FALSE(Exists(ScorePath() + ".tmp"));
    TQzHiscores store(true);
    EXPECT_EQ(1, store.GetTable("m")->GetRowCount());
}

TEST_F(HiscoresTest, SettingsAndServerFiles) {
    {
        TQzHiscores store(false);
        EXPECT_STREQ("en", store.GetLanguage().c_str());
        EXPECT_STREQ("", store.GetServerAddress().c_str());
        store.SetProperty(TQzHiscores::kLanguage, "de");
        EXPECT_STREQ("de", store.GetLanguage().c_str());
    }
    // Outer spaces are cut and the line break with its indent becomes one space, so the error
    // reads "No server".
    WriteText(
        mRoot + "/hiscore.xml",
        "<hiscore>\n  <language> fr </language>\n  <defaulterror>No\n  server</defaulterror>\n</hiscore>\n");
    WriteText(mRoot + "/hiscoreserver.txt", "https://scores.example.org/api\nsecond line\n");
    TPlatform::SetConfig(TPlatform::kGameName, "velmora");
    TQzHiscores store(false);
    EXPECT_STREQ("fr", store.GetLanguage().c_str());
    store.SetProperty(TQzHiscores::kLanguage, "de");
    // A language from the file wins over the property.
    EXPECT_STREQ("fr", store.GetLanguage().c_str());
    EXPECT_STREQ("No server", store.GetDefaultError().c_str());
    EXPECT_STREQ("https://scores.example.org/api", store.GetServerAddress().c_str());
    EXPECT_STREQ("velmora", store.GetGameHandle().c_str());
}
