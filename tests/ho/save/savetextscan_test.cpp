// Where a damaged save text stops being trustworthy: the elements one level inside the top one
// that were read to their end, and where the structure breaks.
#include "save/savetextscan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(SaveTextScan, KeepsTheSecondLevelElementsReadToTheirEnd) {
    struct TCase {
        char const* text;
        char const* kept;  // the prefix the scan keeps
        int children;
        bool whole;
        long fault;  // -1: the text's length
    };
    TCase const cases[] = {
        {"<chapter a=\"1\"><scene><card/></scene><inv>", "<chapter a=\"1\"><scene><card/></scene>", 1, false,
         -1},
        {"<chapter><a/><b x='>'/><c", "<chapter><a/><b x='>'/>", 2, false, 23},
        {"<?xml version=\"1.0\"?><!-- <x> --><chapter><a></a>",
         "<?xml version=\"1.0\"?><!-- <x> --><chapter><a></a>", 1, false, -1},
        {"<chapter><a><!-- cut", "<chapter>", 0, false, 12},
        {"<chap", "", 0, false, 0},
        {"no markup at all", "", 0, false, -1},
        {"<chapter><a/></chapter>", "<chapter><a/></chapter>", 1, true, -1},
        {"<chapter x=\"a>b\"><a/>", "<chapter x=\"a>b\"><a/>", 1, false, -1},
    };
    for (TCase const& c : cases) {
        SCOPED_TRACE(c.text);
        size_t const length = std::strlen(c.text);
        TSaveTextScan::TResult const result = TSaveTextScan::Scan(c.text, length);
        EXPECT_EQ(std::string(c.kept), std::string(c.text, result.keep));
        EXPECT_EQ(c.children, result.children);
        EXPECT_EQ(c.whole, result.whole);
        EXPECT_EQ(c.fault < 0 ? length : static_cast<size_t>(c.fault), result.fault);
    }
}
