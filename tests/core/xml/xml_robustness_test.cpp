// Damaged input of every kind: the reader reads it whole, up to the damage, or refuses it, and never
// reads outside it.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/io/scratchfolder.h"
#include "core/xml/xmlnode.h"
#include "core/xml/zxml.h"

namespace {

// Holds quoted, single-quoted and bare attributes, named and numeric entities, a comment, an empty
// element and a two-byte character, so random edits can hit each of these.
std::string const kSample =
    "<?xml version=\"1.0\"?>\n<!-- sample -->\n<scene name=\"hall\" x=1>\n  <object id=\"7\">Lamp &amp; key "
    "&#233;</object>\n  <object id='8'/>\n  <text>caf\xc3\xa9 \"quoted\" a=b</text>\n</scene>\n";

// Makes one to four random edits: overwrite a byte, delete up to eight, insert one markup
// character, or cut the text off. It stops once the text is empty, because the position is taken
// modulo the size. The generator is the caller's, so a fixed seed repeats the same edits.
std::string Mutate(std::string text, std::mt19937& random) {
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> byte(0, 255);
    int edits = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < edits && !text.empty(); ++i) {
        size_t at = random() % text.size();
        switch (kind(random)) {
            case 0:
                text[at] = static_cast<char>(byte(random));
                break;
            case 1:
                // The count may run past the end; erase then removes just what is left.
                text.erase(at, 1 + random() % 8);
                break;
            case 2:
                text.insert(at, 1, "<>=\"&/?!;#"[random() % 10]);
                break;
            default:
                text.resize(at);
                break;
        }
    }
    return text;
}

TEST(XmlRobustness, MutatedDocumentsAreReadUpToTheDamage) {
    std::mt19937 random(20261214);
    TLogCapture quiet;
    int cut = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = Mutate(kSample, random);
        TXmlNode root;
        if (!root.ParseString(text.data(), text.size())) ++cut;
        // Whole or cut, what was read can be written and read back.
        TXmlNode again;
        // A root that got no children is exempt, as it holds no element to read back.
        EXPECT_TRUE(again.ParseString(root.AsString().c_str()) || !root.HasChildren()) << text;
    }
    // Fails if the edits never did any damage, which would leave the loop proving little.
    EXPECT_GT(cut, 0);
}

TEST(XmlRobustness, MutatedContainersAreReadOrRefused) {
    std::string container;
    ASSERT_TRUE(TZxml::Wrap(kSample.data(), kSample.size(), &container));
    std::mt19937 random(7);
    TLogCapture quiet;
    int refused = 0;
    for (int i = 0; i < 2000; ++i) {
        std::string bytes = Mutate(container, random);
        // The mark is put back after the edits, so the damage reaches the container reader instead
        // of being read as plain text.
        if (bytes.size() >= 4) bytes.replace(0, 4, "ZXML");
        TXmlNode root;
        if (!root.ParseString(bytes.data(), bytes.size())) ++refused;
    }
    EXPECT_GT(refused, 0);
}

TEST(XmlRobustness, MutatedArchivesAreIndexedSafely) {
    TScratchFolder scratch;
    std::string good = "QZPK" + U32(2);
    // std::string(1, 5) is a single byte of value 5, the length of the name that follows.
    good += std::string(1, 5) + "a.txt" + U32(34) + U32(3);
    good += std::string(1, 5) + "b.txt" + U32(37) + U32(2);
    good += "abcde";
    std::mt19937 random(99);
    TLogCapture quiet;
    for (int i = 0; i < 300; ++i) {
        std::string bytes = Mutate(good, random);
        if (bytes.size() >= 4) bytes.replace(0, 4, "QZPK");
        TScratchFolder::Reset();
        scratch.Write("assets/m.qzp", bytes);
        TFile::ScanForResources();
        for (auto const& entry : TFile::mResourceMap) {
            if (entry.second[0] != '@') continue;
            TFile f;
            if (!f.Open(entry.first, kFileRead)) continue;
            char buffer[64];
            unsigned long got = f.Read(buffer, sizeof buffer);
            EXPECT_LE(got, f.Size());
            // An entry may fail to open, but one that opens must not claim more bytes than the
            // whole archive has.
            EXPECT_LE(f.Size(), bytes.size());
        }
    }
}

}  // namespace
