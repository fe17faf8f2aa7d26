// The content tools round-trip the sample content byte for byte.
#include <dirent.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/packarchive.h"
#include "testpaths.h"

// Runs the built content tools as separate programs on the sample content and checks that what
// they pack or wrap comes back with the same bytes, and that bad input or arguments end in a
// failure status. ToolPath finds a tool from the test program's own place, RunTool starts it and
// waits, and Collect and ReadFile load the results for comparison. Files made on the way go into a
// scratch folder that each fixture test has to itself. The last test calls the archive's name
// check directly, with no tool and no folder.
extern char** environ;

namespace {

// The tools are built beside the test programs: build/tests/.. /tools/<name>.
std::string ToolPath(char const* name) {
    char exe[4096];
    // readlink adds no closing zero, so the string is built from the length it returns.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return name;
    std::string dir(exe, static_cast<size_t>(n));
    // Two cuts, one for the program's name and one for its folder: /b/build/tests/prog becomes
    // /b/build/tests, then /b/build, to which /tools/qzpack is added.
    dir = dir.substr(0, dir.rfind('/'));
    return dir.substr(0, dir.rfind('/')) + "/tools/" + name;
}

// Returns the tool's exit status, or -1 when it could not be started or was ended by a signal. The
// arguments are taken by value because argv needs writable strings that live until the spawn.
int RunTool(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every regular file below a folder, by relative path, with its bytes.
void Collect(std::string const& root, std::string const& relative,
             std::map<std::string, std::string>* files) {
    std::string path = relative.empty() ? root : root + "/" + relative;
    DIR* dir = opendir(path.c_str());
    // A folder that cannot be opened adds nothing, so callers must check for themselves that
    // something was found.
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        // Without this the walk would enter the same folder again and climb out of the root.
        if (name == "." || name == "..") continue;
        std::string rel = relative.empty() ? name : relative + "/" + name;
        struct stat st;
        if (stat((root + "/" + rel).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            Collect(root, rel, files);
        else if (S_ISREG(st.st_mode))
            (*files)[rel] = ReadFile(root + "/" + rel);
    }
    closedir(dir);
}

// Called by nftw for each entry; a result other than zero, here a failed removal, stops the walk.
int RemoveEntry(char const* path, struct stat const*, int, struct FTW*) {
    return std::remove(path);
}

class ContentTools : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/velmora-tools-XXXXXX";
        scratch = mkdtemp(pattern);
    }
    // FTW_DEPTH hands over a folder after its contents, when it is empty and can be removed.
    // FTW_PHYS keeps the walk from following links out of the scratch folder.
    void TearDown() override { nftw(scratch.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

    std::string scratch;
};

TEST_F(ContentTools, PackListAndExtractRoundTripTheSampleContent) {
    std::string archive = scratch + "/sample.qzp";
    ASSERT_EQ(0, RunTool({ToolPath("qzpack"), "pack", VELMORA_ASSETS, archive}));
    ASSERT_EQ(0, RunTool({ToolPath("qzpack"), "list", archive}));
    ASSERT_EQ(0, RunTool({ToolPath("qzpack"), "extract", archive, scratch + "/out"}));

    std::map<std::string, std::string> original;
    std::map<std::string, std::string> extracted;
    Collect(VELMORA_ASSETS, "", &original);
    Collect(scratch + "/out", "", &extracted);
    ASSERT_FALSE(original.empty());
    // Equal counts, together with finding each original name below, mean that extraction added no
    // files and lost none.
    EXPECT_EQ(original.size(), extracted.size());
    for (auto const& file : original) {
        auto found = extracted.find(file.first);
        ASSERT_NE(extracted.end(), found) << file.first;
        // Compared inside EXPECT_TRUE so that a difference prints the file's name and not the
        // contents of both files.
        EXPECT_TRUE(found->second == file.second) << file.first << " differs";
    }
}

TEST_F(ContentTools, ZxmlWrapsAndUnwrapsByteForByte) {
    std::map<std::string, std::string> original;
    Collect(VELMORA_ASSETS, "", &original);
    int checked = 0;
    for (auto const& file : original) {
        // The length is tested first because size() - 4 would wrap round for a shorter name.
        if (file.first.size() < 4 || file.first.substr(file.first.size() - 4) != ".xml") continue;
        std::string wrapped = scratch + "/wrapped";
        std::string unwrapped = scratch + "/unwrapped.xml";
        ASSERT_EQ(
            0, RunTool({ToolPath("zxml"), "wrap", std::string(VELMORA_ASSETS) + "/" + file.first, wrapped}));
        EXPECT_EQ("ZXML", ReadFile(wrapped).substr(0, 4));
        ASSERT_EQ(0, RunTool({ToolPath("zxml"), "unwrap", wrapped, unwrapped}));
        EXPECT_TRUE(ReadFile(unwrapped) == file.second) << file.first;
        ++checked;
    }
    // Keeps the test from passing when the loop found no XML to try.
    EXPECT_GE(checked, 2);
}

TEST_F(ContentTools, BadInputFailsWithoutOutput) {
    std::ofstream(scratch + "/junk") << "not an archive";
    EXPECT_NE(0, RunTool({ToolPath("qzpack"), "list", scratch + "/junk"}));
    EXPECT_NE(0, RunTool({ToolPath("qzpack"), "extract", scratch + "/junk", scratch + "/x"}));
    EXPECT_NE(0, RunTool({ToolPath("zxml"), "unwrap", scratch + "/junk", scratch + "/y"}));
    EXPECT_NE(0, RunTool({ToolPath("qzpack"), "bogus"}));
    EXPECT_NE(0, access((scratch + "/y").c_str(), F_OK));  // no output for a refused container
}

TEST_F(ContentTools, RefusedArgumentsEndWithAFailureStatus) {
    // A folder that is not there makes no (empty) archive.
    std::string const archive = scratch + "/none.qzp";
    EXPECT_NE(0, RunTool({ToolPath("qzpack"), "pack", scratch + "/no-such-folder", archive}));
    EXPECT_NE(0, access(archive.c_str(), F_OK));

    std::string const animation = std::string(VELMORA_ASSETS) + "/anims/compass/compass.xml";
    std::string const anm = scratch + "/compass.anm";
    // 4 and -1 lie just outside the accepted range, whose ends, 0 and 3, are tried below. 2x
    // starts with a digit but is not a number as a whole.
    for (char const* version : {"4", "-1", "x", "2x", ""}) {
        EXPECT_NE(0, RunTool({ToolPath("anmwrite"), animation, anm, "--version", version})) << version;
    }
    EXPECT_NE(0, RunTool({ToolPath("anmwrite"), animation, anm, "--version"}));
    // This has to come before the accepted versions, which write to the same path.
    EXPECT_NE(0, access(anm.c_str(), F_OK));
    for (char const* version : {"0", "3"}) {
        EXPECT_EQ(0, RunTool({ToolPath("anmwrite"), animation, anm, "--version", version})) << version;
    }

    // The scene benchmark is built beside the tools (build/bench/) unless benchmarks are off.
    std::string bench = ToolPath("bench_scene");
    // Replaces the last /tools/, 7 characters long, since a folder further up the path may have
    // the same name.
    bench.replace(bench.rfind("/tools/"), 7, "/bench/");
    if (access(bench.c_str(), X_OK) == 0) {
        // One misspelt or empty name in the list is enough for a refusal, even beside good ones.
        EXPECT_NE(0, RunTool({bench, "1", "1", "1", "--draw=sprites,sprits"}));
        EXPECT_NE(0, RunTool({bench, "1", "1", "1", "--draw=backdrop,,text"}));
    }
}

// The check goes by the text of the name alone: a/../b is refused although it would stay inside
// the root, and so are backslashes, a drive letter, an empty part and a leading dot folder.
TEST(PackArchiveNames, OnlyRelativeNamesInsideTheRootAreStored) {
    struct Case {
        char const* name;
        bool safe;
    } const cases[] = {
        {"images/a.png", true}, {"a", true},         {"../a", false}, {"a/../b", false}, {"/abs", false},
        {"a//b", false},        {"a\\..\\b", false}, {"c:/x", false}, {"", false},       {"./a", false},
    };
    for (auto const& c : cases) EXPECT_EQ(c.safe, TPackArchive::IsSafeName(c.name)) << c.name;
}

}  // namespace
