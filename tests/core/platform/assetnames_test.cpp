// Logical file names are lower-cased before use, but the disk underneath is case-sensitive:
// every name in the sample content must be lower-case or the game cannot find it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "testpaths.h"

namespace {

TEST(AssetNames, SampleContentUsesLowerCaseNamesOnly) {
    namespace fs = std::filesystem;
    fs::path root(VELMORA_ASSETS);
    ASSERT_TRUE(fs::is_directory(root));
    int checked = 0;
    for (auto const& entry : fs::recursive_directory_iterator(root)) {
        std::string relative = fs::relative(entry.path(), root).generic_string();
        for (char c : relative) {
            if (std::isupper(static_cast<unsigned char>(c))) {
                ADD_FAILURE() << "upper-case letter in asset name: assets/" << relative;
                break;
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
