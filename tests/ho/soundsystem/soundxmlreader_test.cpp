// "sound.xml": effects and music tracks by name, their files in their volume groups, their
// defaults, and which records replace which.
#include "soundsystem/soundxmlreader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/xml/xmlnode.h"

namespace {

// Each test feeds XML to a TSoundXMLReader and inspects the two maps it fills, effects in one and
// music in the other, both keyed by id. The first two tests parse text in memory through
// ReadSoundXml and Parse; the last goes through ParseXml with a file path and also checks its
// return value. Every test starts from its own empty Tables, so the sizes count only what its own
// input added.
struct Tables {
    TSoundTable sounds;
    TMusicTable music;
};

// The result goes out through a pointer because ASSERT_TRUE needs a function returning void. A
// failed parse leaves only this helper; the calling test goes on with empty tables.
void ReadSoundXml(char const* text, Tables* tables) {
    TXmlNode document;
    ASSERT_TRUE(document.ParseString(text));
    TSoundXMLReader reader;
    reader.Parse(document, &tables->sounds, &tables->music);
}

}  // namespace

TEST(SoundXmlReaderTest, EffectsWithTheirVolumesAndDucking) {
    Tables t;
    ReadSoundXml(
        "<SoundAndMusic>"
        "<Sound id=\"found_item\" file=\"sounds/found_item.ogg\" volume=\"0.9\" music_down=\"0.5\" "
        "md_duration=\"2\"/>"
        "<Sound id=\"plain\" file=\"sounds/plain\"/>"
        "<Sound id=\"empty\" file=\"x.ogg\" volume=\"\" music_down=\"\"/>"
        "<Sound id=\"plain\" file=\"sounds/second.ogg\" volume=\"0.25\"/>"
        "<Other id=\"ignored\" file=\"no.ogg\"/>"
        "</SoundAndMusic>",
        &t);
    // Five elements give three records: the two "plain" ones share a key and Other is skipped.
    ASSERT_EQ(3u, t.sounds.size());
    EXPECT_TRUE(t.music.empty());

    TSoundWrapper const& found = *t.sounds.at("found_item");
    EXPECT_EQ(str("found_item"), found.mId);
    EXPECT_EQ(str("sounds/found_item.ogg?group=1002"), found.mFile);
    EXPECT_FLOAT_EQ(0.9f, found.mVolume);
    EXPECT_FLOAT_EQ(0.5f, found.mMusicDown);
    EXPECT_FLOAT_EQ(2.0f, found.mMusicDownDuration);

    // Absent and empty numbers take their defaults.
    TSoundWrapper const& empty = *t.sounds.at("empty");
    EXPECT_FLOAT_EQ(1.0f, empty.mVolume);
    EXPECT_FLOAT_EQ(-1.0f, empty.mMusicDown);
    // md_duration is the absent case here, while volume and music_down are present but empty.
    EXPECT_FLOAT_EQ(-1.0f, empty.mMusicDownDuration);

    // The later record of a name wins.
    EXPECT_EQ(str("sounds/second.ogg?group=1002"), t.sounds.at("plain")->mFile);
    EXPECT_FLOAT_EQ(0.25f, t.sounds.at("plain")->mVolume);
}

TEST(SoundXmlReaderTest, MusicLoopsUnlessExactlyFalse) {
    Tables t;
    ReadSoundXml(
        "<SoundAndMusic>"
        "<Music id=\"absent\" file=\"m/a.ogg\" next=\"other\"/>"
        "<Music id=\"false\" file=\"m/b.ogg\" loop=\"false\" volume=\"0.5\"/>"
        "<Music id=\"False\" file=\"m/c.ogg\" loop=\"False\"/>"
        "<Music id=\"zero\" file=\"m/d.ogg\" loop=\"0\"/>"
        "</SoundAndMusic>"
        "<SoundAndMusic><Music id=\"second\" file=\"m/e.ogg\"/></SoundAndMusic>"
        "<Sound id=\"outside\" file=\"no.ogg\"/>",
        &t);
    // The only Sound stands after the closing root tags, so it is not picked up.
    EXPECT_TRUE(t.sounds.empty());
    // Four tracks come from the first SoundAndMusic and one from the second, so every such
    // top-level element is read.
    ASSERT_EQ(5u, t.music.size());
    EXPECT_TRUE(t.music.at("absent")->mLoop);
    // The next track is kept as a plain name; no track "other" exists in this document.
    EXPECT_EQ(str("other"), t.music.at("absent")->mNext);
    EXPECT_EQ(str("m/a.ogg?group=1001"), t.music.at("absent")->mFile);
    EXPECT_FALSE(t.music.at("false")->mLoop);
    EXPECT_FLOAT_EQ(0.5f, t.music.at("false")->mVolume);
    // The comparison is case-sensitive, and "0" does not count as false either.
    EXPECT_TRUE(t.music.at("False")->mLoop);
    EXPECT_TRUE(t.music.at("zero")->mLoop);
    EXPECT_EQ(str("m/e.ogg?group=1001"), t.music.at("second")->mFile);
}

TEST(SoundXmlReaderTest, MissingFileLeavesTheTablesAloneACutOneGivesWhatCameBeforeTheCut) {
    Tables t;
    TSoundXMLReader reader;
    EXPECT_FALSE(reader.ParseXml("::no/such/sound.xml", &t.sounds, &t.music));
    EXPECT_TRUE(t.sounds.empty());
    EXPECT_TRUE(t.music.empty());

    // A writable array, since mkstemp replaces the X characters in place.
    char path[] = "/tmp/velmora-sound-XXXXXX";
    int const fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // The file ends with its element still open.
    std::string const text =
        "<SoundAndMusic><Sound id=\"a\" file=\"a.ogg\"/><Music id=\"m\" file=\"m.ogg\"/>";
    ASSERT_EQ(static_cast<ssize_t>(text.size()), write(fd, text.data(), text.size()));
    close(fd);
    EXPECT_TRUE(reader.ParseXml(str("::") + path, &t.sounds, &t.music));
    // The reader opens the file by name, so it can go only after the parse.
    unlink(path);
    EXPECT_EQ(1u, t.sounds.count("a"));
    EXPECT_EQ(1u, t.music.count("m"));
}
