// Random damage to a valid file never crashes the readers: a fixed seed keeps it repeatable.
#include <random>

#include "core/hiscore/hiscores.h"
#include "core/prefs/prefs.h"
#include "core/prefs/userfolder_fixture.h"

namespace {

// Works on its own copy, so the caller's valid bytes serve every round. One of four kinds of
// damage is drawn: changed bytes, a cut, an overwritten 4-byte value or inserted bytes.
std::vector<unsigned char> Mutate(std::vector<unsigned char> file, std::mt19937& random) {
    switch (random() % 4) {
        case 0:
            // 1 + random() % 255 lies in 1 to 255, so an XOR with it changes the byte it hits.
            for (int i = 0; i < 3 && !file.empty(); ++i)
                file[random() % file.size()] ^= static_cast<unsigned char>(1 + random() % 255);
            break;
        case 1:
            // The new size runs from 0 to the full size, so an empty file and an uncut one can
            // both occur.
            file.resize(random() % (file.size() + 1));
            break;
        case 2:
            // A length field somewhere gets a large or odd value.
            if (file.size() > 8) {
                // With more than 8 bytes, the offset is at most size - 5, so the four writes stay
                // inside. For 9 bytes it is 0 to 4, and the last write reaches index 7 at most.
                size_t at = random() % (file.size() - 4);
                uint32_t value = random() % 3 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(random() % 64);
                for (int i = 0; i < 4; ++i) file[at + i] = static_cast<unsigned char>(value >> (8 * i));
            }
            break;
        default:
            for (int i = 0; i < 16; ++i)
                file.insert(file.begin() + static_cast<long>(random() % (file.size() + 1)),
                            static_cast<unsigned char>(random()));
            break;
    }
    return file;
}

}  // namespace

using MutationTest = UserFolderTest;

TEST_F(MutationTest, DamagedPreferencesNeverCrash) {
    {
        TPrefs prefs(true);
        for (int user = -1; user < 3; ++user)
            for (int i = 0; i < 4; ++i)
                prefs.SetStr(str::getFormatted("key%d", i), str::getFormatted("value %d %d", user, i), user,
                             false);
        prefs.SavePrefs();
    }
    std::vector<unsigned char> const good = ReadBytes(UserPath("prefs.dat"));
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round) {
        WriteBytes(UserPath("prefs.dat"), Mutate(good, random));
        // With the save flag off the reader leaves the file alone. There is nothing to compare:
        // the round passes when loading and both reads return.
        TPrefs prefs(false);
        prefs.GetNumUsers();
        prefs.GetStr("key0", "", 0);
    }
}

TEST_F(MutationTest, DamagedHiscoresNeverCrash) {
    {
        TQzHiscores store(true);
        store.SetProperty(TQzHiscores::kPlayerName, "Ann");
        store.SetProperty(TQzHiscores::kGameMode, "story");
        for (int i = 0; i < 10; ++i) store.KeepScore(i * 10, false, "data");
        store.KeepMedal("medal", TQzHiscores::kGameMedal, "");
    }
    std::vector<unsigned char> const good = ReadBytes(UserPath("hiscore.dat"));
    std::mt19937 random(4321);
    for (int round = 0; round < 300; ++round) {
        WriteBytes(UserPath("hiscore.dat"), Mutate(good, random));
        TQzHiscores store(false);
        store.GetNumMedalsEarned();
    }
}
