// Inputs the fuzz targets found faults with (tests/data/fuzz-regressions/): each is read in every
// way the program reads XML, under the sanitizers in CI.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/xml/xmlnode.h"
#include "testpaths.h"

namespace {

std::string Regression(char const* name) {
    std::ifstream in(std::string(VELMORA_TEST_DATA "/fuzz-regressions/") + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(XmlFuzzRegressions, ZeroBytesInElementTextEndTheText) {
    // A zero byte inside text once made the reader copy the token's full length from the text
    // cut at the zero byte, reading past its end.
    for (char const* name : {"xml/zero-byte-in-text.xml", "zxml/zero-byte-in-text.zxml"}) {
        std::string bytes = Regression(name);
        ASSERT_FALSE(bytes.empty()) << name;
        TXmlNode text;
        text.ParseString(bytes.data(), bytes.size());
        TXmlNode container;
        container.DecompressAndParse(bytes.data(), bytes.size());
        TXmlNode file;
        file.ParseFile((std::string("::" VELMORA_TEST_DATA "/fuzz-regressions/") + name).c_str());
    }

    std::string const input("<a>one\0two</a><b>x</b>", 22);
    TXmlNode document;
    ASSERT_TRUE(document.ParseString(input.data(), input.size()));
    ASSERT_NE(nullptr, document.GetChild("a"));
    EXPECT_STREQ("one", document.GetChild("a")->GetContent().c_str());
    ASSERT_NE(nullptr, document.GetChild("b"));
    EXPECT_STREQ("x", document.GetChild("b")->GetContent().c_str());
}

}  // namespace
