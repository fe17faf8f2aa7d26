// Test entry of the core alone: its tests run in a home of their own, as every test program's do.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/privatehome.h"

int main(int argc, char** argv) {
    TPrivateHome const home;
    if (home.Root().empty()) {
        std::perror("Cannot make the tests' temporary home");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
