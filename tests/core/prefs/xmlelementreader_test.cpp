/*
 * Feeds short texts to TXmlElementReader and checks which top-level elements come out, in order,
 * together with the verdict on whether the text was whole. Read fills the reader and returns that
 * verdict, Elements then gives the finished nodes, and a later Read replaces them. The nodes
 * belong to the reader, so a pointer taken from it is used only before the next Read.
 */
#include "core/prefs/xmlelementreader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Joins the top-level names with commas, so one string comparison checks count, order and names;
// no elements gives an empty string.
std::string Names(TXmlElementReader const& reader) {
    std::string names;
    for (auto const& element : reader.Elements()) {
        if (!names.empty()) names += ",";
        names += element->GetName().c_str();
    }
    return names;
}

// A cut or broken text still gives every top-level element read to its end before the fault.
TEST(XmlElementReader, KeepsTheElementsCompletedBeforeAFault) {
    struct Case {
        char const* text;
        bool whole;
        char const* names;
    };
    // In the fourth row b is still open when the text ends, so only a is kept although the nested
    // c was complete. Nested elements are never listed: the sixth row yields a, not b.
    Case const cases[] = {
        {"<a x=\"1\"></a><b></b>", true, "a,b"},
        {"<?xml version=\"1.0\"?>\n<a></a>", true, "?xml,a"},
        {"<>\n<a></a>\n<b></b>\n</>\n", true, "a,b"},
        {"<a></a><b><c></c>", false, "a"},        // ends inside an element
        {"<a></a><b></b><broken", false, "a,b"},  // ends inside a tag
        {"<a><b></b></a><c x=\"1", false, "a"},   // ends inside a quoted value
        {"", true, ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        TXmlElementReader reader;
        EXPECT_EQ(c.whole, reader.Read(c.text, std::strlen(c.text)));
        EXPECT_EQ(c.names, Names(reader));
    }
}

TEST(XmlElementReader, EndsAtTheFirstZeroByteAndDecodesEntities) {
    std::string text = "<a n=\"R&#195;&#169;e &amp; &lt;co&gt;\">one  two</a>";
    // The zero is appended separately because a literal assigned to a string would stop there. The
    // size passed to Read includes the b element after it, so the reader itself must stop at the
    // zero.
    text += '\0';
    text += "<b></b>";
    TXmlElementReader reader;
    EXPECT_TRUE(reader.Read(text.data(), text.size()));
    ASSERT_EQ("a", Names(reader));
    TXmlNode* a = reader.Elements()[0].get();
    EXPECT_STREQ(
        "R\xc3\xa9"
        "e & <co>",
        a->GetAttribute("n").c_str());
    // The two spaces between the words come back as one.
    EXPECT_STREQ("one two", a->GetContent().c_str());
    EXPECT_TRUE(HasXmlAttribute(a, "n"));
    EXPECT_FALSE(HasXmlAttribute(a, "m"));
    EXPECT_FALSE(HasXmlAttribute(nullptr, "n"));

    // A second read starts afresh.
    EXPECT_TRUE(reader.Read("<c></c>", 7));
    EXPECT_EQ("c", Names(reader));
}

}  // namespace
