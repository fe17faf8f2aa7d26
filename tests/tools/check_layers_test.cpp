// tools/check-layers on fixture trees: a tree that keeps the layers passes, and each kind of
// forbidden include, added to it, fails with its file and line; so does a game folder that
// includes one on a higher floor, and a map of the game's folders (ho/src/README.md) that
// leaves a folder out or puts it on another floor.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testpaths.h"

// Runs the tools/check-layers program on small source trees built under /tmp and compares its exit
// status and its lines of output with what each case expects. The fixture makes a tree that
// passes, with its map of the game's folders; a test then adds one change, calls Run, and reads
// back the result. Run looks at whatever tree mRoot names at that moment, so a case that needs a
// fresh start removes the old tree before it makes the next. The expected texts repeat the tool's
// own wording and floor numbers, so a change to either in the tool has to be made here too.
extern char** environ;

namespace {

// The status stays -1 when the tool cannot be started or is ended by a signal, so such a run
// matches neither the 0 of a passing tree nor the 1 of a failing one.
struct TCheckResult {
    int status = -1;
    std::string output;  // standard output: one line per fault
};

// Each test has its own tree, made in SetUp and removed in TearDown, so tests share nothing on
// disk.
class CheckLayersTest : public ::testing::Test {
protected:
    void SetUp() override { MakeTree(); }
    void TearDown() override { RemoveTree(); }

    void MakeTree() {
        // mkdtemp writes the folder's real name over the six X's, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/velmora-layers-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        mRoot = pattern;
        // A tree in which every layer includes only what it may.
        Write("src/core/base/thing.cpp",
              "#include \"core/base/thing.h\"\n#include <vector>\n#include <boost/shared_ptr.hpp>\n"
              "// #include <SDL.h> is only a comment here\n");
        Write("src/core/base/thing.h", "#pragma once\n#include \"core/math/rect.h\"\n");
        Write("src/gl/glthing.cpp", "#include <GL/gl.h>\n#include \"core/base/thing.h\"\n");
        Write("src/al/althing.cpp",
              "#include <AL/al.h>\n#include <AL/alc.h>\n#include \"core/base/thing.h\"\n");
        // The platform layer may include both back ends and the movie window's message header.
        // Neither gl/glthing.h nor al/althing.h is ever written to the tree, and yet it must pass:
        // an include is judged by its path, not by whether the header exists.
        Write("src/sdl/sdlthing.cpp",
              "#include <SDL2/SDL.h>\n#include \"gl/glthing.h\"\n#include \"al/althing.h\"\n"
              "#include \"movieplayer/moviemessage.h\"\n");
        Write(
            "src/movieplayer/player.cpp",
            "#include <gtk/gtk.h>\n#include <webkit2/webkit2.h>\n#include \"movieplayer/moviemessage.h\"\n");
        // Game code may include its own folder and the core, but not the platform layer; the next
        // test but one relies on this file having no fault of its own.
        Write("ho/src/game/gamething.cpp", "#include \"game/gamething.h\"\n#include \"core/base/thing.h\"\n");
        Write("ho/src/physics/world.cpp", "#include <box2d/box2d.h>\n");
        // This file lies in ho/ and not in ho/src/, and here an include of the platform layer
        // passes; the same kind of include from ho/src/game/ is one of the forbidden cases.
        Write("ho/main.cpp", "#include \"sdl/quazelexec.h\"\n#include \"game/gamemain.h\"\n");
        // These are just the two game folders the tree holds. A folder with sources but no row, or
        // a row with no sources behind it, is a fault in itself.
        WriteMap({"physics", "game"});
    }
    // The map of the game's folders with a row for each folder named, on its floor.
    void WriteMap(std::vector<std::string> const& folders) {
        std::string map =
            "| floor | folder | may include | what it holds | main classes |\n|---|---|---|---|---|\n";
        for (std::string const& folder : folders)
            map += "| " + Floor(folder) + " | `" + folder + "/` | | | |\n";
        Write("ho/src/README.md", map);
    }
    // The floor written into the map, not one asked of the tool. Any name not listed gets 10, even
    // one that is no puzzle, such as attic.
    static std::string Floor(std::string const& folder) {
        if (folder == "base" || folder == "physics") return "1";
        if (folder == "scene") return "8";
        if (folder == "puzzles/frame") return "9";
        if (folder == "game") return "13";
        return "10";  // a puzzle
    }
    // Works on the tree mRoot names now. MakeTree overwrites mRoot, so calling it twice without
    // this in between would leave the first tree in /tmp.
    void RemoveTree() {
        std::string const command = "rm -rf '" + mRoot + "'";
        EXPECT_EQ(0, std::system(command.c_str()));
    }

    // Replaces the file if it is there already, which is how tests change the map or a source. The
    // temporary stream closes at the end of its statement, so the text is on disk before the tool
    // starts.
    void Write(std::string const& relative, std::string const& text) {
        std::string const path = mRoot + "/" + relative;
        // Tries to make each parent in turn, from the outermost: /tmp, then the root, then
        // root/src and so on. The failure for a folder that exists is ignored. The search starts
        // at 1 to pass over the leading slash.
        for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
            mkdir(path.substr(0, slash).c_str(), 0755);
        std::ofstream(path) << text;
    }

    // Starts the tool with the tree's root as its first argument and the extra ones after it,
    // waits for it to end, and returns its status with what it printed.
    TCheckResult Run(std::vector<std::string> extra = {}) const {
        // The output file lies in the tree being checked, but it is no source file and the passing
        // tree shows that it draws no complaint.
        std::string const out = mRoot + "/check.out";
        std::vector<std::string> args = {std::string(VELMORA_ASSETS) + "/../tools/check-layers", mRoot};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        // These pointers lead into the strings of args, so args must be complete before this loop
        // and stay unchanged until the spawn.
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Standard error is dropped, so a test that counts lines counts only what the tool prints
        // on standard output.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        TCheckResult result;
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            // The output is read only after the tool has ended; before that the file could be
            // incomplete.
            waitpid(pid, &status, 0);
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        result.output = text.str();
        return result;
    }

    std::string mRoot;
};

// The ground the other tests stand on: since the plain tree gives no output, a single line in them
// must come from the change they made.
TEST_F(CheckLayersTest, ATreeThatKeepsTheLayersPasses) {
    TCheckResult const result = Run();
    EXPECT_EQ(0, result.status);
    EXPECT_EQ("", result.output);
}

TEST_F(CheckLayersTest, EachForbiddenIncludeFailsWithItsFileAndLine) {
    struct Case {
        char const* file;
        char const* include;  // the line added as the file's second line
        char const* reported;
    };
    // One entry spells the directive with spaces before and after the hash sign, which the
    // preprocessor accepts too, so the tool has to find it.
    Case const cases[] = {
        {"src/core/base/thing.cpp", "#include <SDL.h>", "SDL.h: an SDL header"},
        {"src/core/base/thing.cpp", "#include <SDL2/SDL_events.h>", "SDL2/SDL_events.h: an SDL header"},
        {"src/core/base/thing.cpp", "#include <GL/gl.h>", "GL/gl.h: an OpenGL header"},
        {"src/core/base/thing.h", "  #  include <OpenGL/gl.h>", "OpenGL/gl.h: an OpenGL header"},
        {"src/core/base/thing.cpp", "#include <AL/alc.h>", "AL/alc.h: an OpenAL header"},
        {"src/core/base/thing.cpp", "#include \"gl/gltexturedata.h\"", "the OpenGL back end"},
        {"src/core/base/thing.cpp", "#include \"al/aldevice.h\"", "the OpenAL back end"},
        {"src/core/base/thing.cpp", "#include \"sdl/platformdata.h\"", "the SDL platform layer"},
        {"ho/src/game/gamething.cpp", "#include \"sdl/eventpump.h\"", "the SDL platform layer"},
        {"ho/src/game/gamething.cpp", "#include <GL/glu.h>", "an OpenGL header"},
        {"ho/src/game/gamething.cpp", "#include <box2d/box2d.h>", "Box2D outside ho/src/physics/"},
        {"src/core/base/thing.cpp", "#include <box2d/b2_world.h>", "Box2D outside ho/src/physics/"},
        {"src/gl/glthing.cpp", "#include \"sdl/sdldisplay.h\"", "the SDL platform layer"},
        {"src/al/althing.cpp", "#include \"gl/glthing.h\"", "the OpenGL back end"},
        {"src/core/base/thing.cpp", "#include <gtk/gtk.h>", "a GTK or WebKit header"},
        {"src/sdl/sdlthing.cpp", "#include <webkit2/webkit2.h>", "a GTK or WebKit header"},
        {"src/gl/glthing.cpp", "#include <glib.h>", "a GTK or WebKit header"},
        {"ho/src/game/gamething.cpp", "#include \"movieplayer/moviemessage.h\"",
         "the movie window's program"},
        {"src/movieplayer/player.cpp", "#include \"sdl/platformdata.h\"", "the SDL platform layer"},
        {"src/movieplayer/player.cpp", "#include <SDL2/SDL.h>", "an SDL header"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.include);
        // Starting afresh keeps the include added by one case from showing up as a second fault in
        // the next.
        RemoveTree();
        MakeTree();
        std::ifstream in(mRoot + "/" + c.file);
        std::string first;
        std::getline(in, first);
        std::stringstream rest;
        rest << in.rdbuf();
        Write(c.file, first + "\n" + c.include + "\n" + rest.str());
        TCheckResult const result = Run();
        EXPECT_EQ(1, result.status);
        std::string const where = std::string(c.file) + ":2: includes ";
        // Position 0 means the output begins with this file and line.
        EXPECT_EQ(0u, result.output.find(where)) << result.output;
        EXPECT_NE(std::string::npos, result.output.find(c.reported)) << result.output;
        // One newline is one fault: the rest of the file and tree must stay unreported.
        EXPECT_EQ(1, std::count(result.output.begin(), result.output.end(), '\n')) << result.output;
    }
}

TEST_F(CheckLayersTest, AGameIncludeThatClimbsAFloorFails) {
    // Two files: the room (scene/) and a ground service (base/), and what each includes.
    struct Case {
        char const* name;
        char const* file;
        char const* include;
        char const* reported;  // "" when the tree passes
    };
    // Two different puzzles are both on floor 10 and may not include each other, while
    // puzzles/frame is on 9, below them, and may be used by a puzzle.
    Case const cases[] = {
        {"down a floor", "ho/src/scene/room.cpp", "base/ground.h", ""},
        {"up a floor", "ho/src/base/ground.cpp", "scene/room.h",
         "ho/src/base/ground.cpp:1: includes scene/room.h: scene/ (floor 8) is above base/ (floor 1)"},
        {"another puzzle", "ho/src/puzzles/torch/torch.cpp", "puzzles/safe/safe.h",
         "ho/src/puzzles/torch/torch.cpp:1: includes puzzles/safe/safe.h: puzzles/safe/ is on the floor of "
         "puzzles/torch/"},
        {"a puzzle on the shared frame", "ho/src/puzzles/table/table.cpp", "puzzles/frame/pieces.h", ""},
        {"a folder with no floor", "ho/src/attic/old.cpp", "base/ground.h",
         "ho/src/attic/: a game folder with no floor"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveTree();
        MakeTree();
        // These headers also give each folder in the map below a source file; without one its row
        // would be reported.
        Write("ho/src/base/ground.h", "#pragma once\n");
        Write("ho/src/scene/room.h", "#pragma once\n");
        Write("ho/src/puzzles/safe/safe.h", "#pragma once\n");
        Write("ho/src/puzzles/frame/pieces.h", "#pragma once\n");
        Write(c.file, std::string("#include \"") + c.include + "\"\n");
        // Cuts the folder out of the path: 7 is the length of ho/src/. In
        // ho/src/puzzles/torch/torch.cpp the last slash is at 20, so 13 characters are taken,
        // giving puzzles/torch.
        std::string const folder = std::string(c.file).substr(7, std::string(c.file).rfind('/') - 7);
        // For the scene and base cases the folder is already in the list and gets a second, equal
        // row, which the tool lets pass.
        WriteMap({"physics", "game", "base", "scene", "puzzles/safe", "puzzles/frame", folder});
        TCheckResult const result = Run();
        if (*c.reported == '\0') {
            EXPECT_EQ(0, result.status);
            EXPECT_EQ("", result.output);
        } else {
            EXPECT_EQ(1, result.status);
            EXPECT_EQ(0u, result.output.find(c.reported)) << result.output;
            EXPECT_EQ(1, std::count(result.output.begin(), result.output.end(), '\n')) << result.output;
        }
    }
}

TEST_F(CheckLayersTest, TheMapOfTheGameFoldersPutsEachFolderOnItsFloor) {
    struct Case {
        char const* name;
        std::vector<std::string> mapped;
        char const* reported;  // "" when the tree passes
    };
    Case const cases[] = {
        {"every folder on its floor", {"physics", "game", "puzzles/lamps"}, ""},
        {"a puzzle left out", {"physics", "game"}, "ho/src/README.md: no row for puzzles/lamps/ (floor 10)"},
        {"a row for a folder that is gone",
         {"physics", "game", "puzzles/lamps", "puzzles/bells"},
         "ho/src/README.md:6: a row for puzzles/bells/, which holds no sources"},
    };
    // The tree is not remade here: each round writes the same source again and replaces the whole
    // map.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Write("ho/src/puzzles/lamps/lampspuzzle.cpp", "#include \"base/ground.h\"\n");
        WriteMap(c.mapped);
        TCheckResult const result = Run();
        if (*c.reported == '\0') {
            EXPECT_EQ(0, result.status);
            EXPECT_EQ("", result.output);
        } else {
            EXPECT_EQ(1, result.status);
            EXPECT_EQ(std::string(c.reported) + "\n", result.output);
        }
    }
    // A row on another floor than the folder's.
    Write("ho/src/README.md",
          "| 9 | `puzzles/lamps/` | | | |\n| 1 | `physics/` | | | |\n| 13 | `game/` | | | |\n");
    TCheckResult const misplaced = Run();
    EXPECT_EQ(1, misplaced.status);
    EXPECT_EQ("ho/src/README.md:1: puzzles/lamps/ is on floor 10, not 9\n", misplaced.output);
    // No map at all.
    std::remove((mRoot + "/ho/src/README.md").c_str());
    TCheckResult const unmapped = Run();
    EXPECT_EQ(1, unmapped.status);
    EXPECT_NE(std::string::npos, unmapped.output.find("ho/src/README.md: cannot read the map"))
        << unmapped.output;
}

TEST_F(CheckLayersTest, TheGameFolderMayNotBeOnTheEnginesIncludePath) {
    // Builds one entry of a compile database. The target's name appears only in the object's path,
    // as in src/CMakeFiles/velmora_sdl.dir/x.cpp.o, so that is where the tool must learn which
    // library a command belongs to.
    auto commands = [this](char const* target, bool withGame) {
        std::string const include = withGame ? " -I" + mRoot + "/ho/src" : "";
        return "{\"directory\": \"" + mRoot + "/build\", \"file\": \"x.cpp\", \"command\": \"c++ -I" + mRoot +
               "/src" + include + " -o src/CMakeFiles/" + target + ".dir/x.cpp.o -c x.cpp\"}";
    };
    struct Case {
        std::string json;
        int status;
        char const* reported;
    };
    // The game's own target may have ho/src on its path. A database with no engine object in it
    // fails, so the check cannot pass by having looked at nothing.
    Case const cases[] = {
        {"[" + commands("velmora_core", false) + ", " + commands("velmora_ho", true) + "]", 0, ""},
        {"[" + commands("velmora_sdl", true) + "]", 1,
         "velmora_sdl: the game's ho/src is on the engine's include path\n"},
        {"[" + commands("velmora_ho", true) + "]", 1, "no object of the engine libraries to check"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.json);
        Write("build/compile_commands.json", c.json);
        TCheckResult const result = Run({"--compile-commands", mRoot + "/build/compile_commands.json"});
        EXPECT_EQ(c.status, result.status);
        // An empty text is found in any output, so for the passing case the status decides.
        EXPECT_NE(std::string::npos, result.output.find(c.reported)) << result.output;
    }
}

}  // namespace
