// Start-up fills the string table from "strings.xml" and the string files of the data folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/debug.h"
#include "core/io/scratchfolder.h"
#include "core/platform/platform.h"
#include "core/text/stringtable.h"
#include "sdl/platformdata.h"

namespace {

// Sets an environment variable for the life of the object.
class TScopedEnv {
public:
    // The old value is copied because setenv may invalidate the pointer getenv returned. mHad
    // tells a variable that was set but empty from one that was not set, so the destructor can
    // restore either state.
    TScopedEnv(char const* name, std::string const& value) : mName(name) {
        if (char const* old = std::getenv(name)) {
            mHad = true;
            mOld = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~TScopedEnv() {
        if (mHad)
            setenv(mName, mOld.c_str(), 1);
        else
            unsetenv(mName);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    char const* mName;
    bool mHad = false;
    std::string mOld;
};

// One workbook with a single row of label and text. Neither is escaped, so they must not contain
// markup.
std::string Sheet(std::string const& label, std::string const& text) {
    return "<Workbook><Table><Row><Cell><Data>" + label + "</Data></Cell><Cell><Data>" + text +
           "</Data></Cell></Row></Table></Workbook>";
}

TEST(PlatformStrings, StartUpLoadsStringsAndMergesTheDataFolders) {
    // Declared before the variables that point into it, so the environment is restored before the
    // folder object goes.
    TScratchFolder scratch;
    TScopedEnv root("VELMORA_ROOT", scratch.Root());
    TScopedEnv data("XDG_DATA_HOME", scratch.Path("data"));
    scratch.Write("assets/strings.xml", Sheet("title", "From assets") + Sheet("base", "base text"));
    scratch.Write("assets/settings.xml", "<settings><firstpeek>1</firstpeek></settings>");
    // Names a file that does exist in assets; after start-up it must no longer be found.
    scratch.Write("firstpeek.txt", "ignored.txt");
    scratch.Write("assets/ignored.txt", "x");

    std::string game = TPlatformData::GameFolderName().c_str();
    std::string publisher = TPlatformData::PublisherFolderName().c_str();
    scratch.Write("data/" + game + "/strings_user.xml", Sheet("title", "From user"));
    // Neither this name nor the subfolder below may be picked up, or "base" would read "wrong".
    scratch.Write("data/" + game + "/notstrings.xml", Sheet("base", "wrong"));
    scratch.Write("data/" + game + "/sub/strings.xml", Sheet("base", "wrong"));
    // The mixed case shows that the file name is matched without regard to case.
    scratch.Write("data/" + publisher + "/" + game + "/Strings-Common.XML", Sheet("common", "From common"));

    {
        // The files and variables must be in place first, since construction does the loading.
        TPlatform platform(new TPlatformData(0, nullptr, false));
        TStringTable* table = platform.GetStringTable();
        ASSERT_NE(nullptr, table);
        EXPECT_TRUE(table->IsLoaded());
        // The user's file replaces the text of the same label from assets, while labels it does
        // not mention keep theirs.
        EXPECT_STREQ("From user", table->GetString("title").c_str());
        EXPECT_STREQ("base text", table->GetString("base").c_str());
        EXPECT_STREQ("From common", table->GetString("common").c_str());
        EXPECT_TRUE(TFile::mFirstPeek);
        EXPECT_FALSE(TFile::Exists("ignored.txt"));
        EXPECT_TRUE(TFile::Exists("__systemcursor__.png"));
        EXPECT_STREQ("1", TPlatform::GetConfig("firstpeek", str()).c_str());
    }
    // The resource map is static and outlives the platform, so it must be emptied on shutdown or
    // entries would reach the next test.
    EXPECT_TRUE(TFile::mResourceMap.empty());
}

TEST(PlatformStrings, AStringTableThatCannotBeReadOrHoldsNoRowsIsLogged) {
    struct Case {
        char const* contents;  // of assets/strings.xml; null: no file
        char const* line;
    } const cases[] = {
        {nullptr, "strings.xml cannot be read"},
        {"<Workbook><Table></Table></Workbook>", "strings.xml holds no rows"},
    };
    for (Case const& c : cases) {
        TScratchFolder scratch;
        TScopedEnv root("VELMORA_ROOT", scratch.Root());
        TScopedEnv data("XDG_DATA_HOME", scratch.Path("data"));
        scratch.Write("assets/settings.xml", "<settings/>");
        if (c.contents) scratch.Write("assets/strings.xml", c.contents);
        std::vector<std::string> lines;
        // The sink refers to a local vector, so it is removed before the vector goes out of scope.
        SetDbgSink([&lines](char const* line) { lines.push_back(line); });
        { TPlatform platform(new TPlatformData(0, nullptr, false)); }
        SetDbgSink(nullptr);
        int found = 0;
        for (auto const& line : lines) found += line.find(c.line) != std::string::npos ? 1 : 0;
        // Counting the lines, not just finding one, also catches a message logged twice.
        EXPECT_EQ(1, found) << c.line;
    }
}

}  // namespace
