#include "sdl/librarykeeper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sdl/sdldisplay.h"

// The GL driver's libraries, loaded for the first display, stay when the display closes and
// SDL unloads its GL library: a display opened again finds them, and what their loading
// allocated is not left behind once more.
TEST(LibraryKeeperTest, TheLibrariesADisplayLoadedStayLoadedAfterItCloses) {
    std::vector<std::string> whileOpen;
    {
        TSdlDisplay display;
        ASSERT_TRUE(display.Create(64, 48, "library keeper"));
        whileOpen = TLibraryKeeper::LoadedLibraries();
    }
    std::vector<std::string> after = TLibraryKeeper::LoadedLibraries();
    std::sort(after.begin(), after.end());
    bool anyGl = false;
    for (std::string const& name : whileOpen) {
        anyGl = anyGl || name.find("GL") != std::string::npos;
        EXPECT_TRUE(std::binary_search(after.begin(), after.end(), name)) << name << " was unloaded";
    }
    EXPECT_TRUE(anyGl);
}
