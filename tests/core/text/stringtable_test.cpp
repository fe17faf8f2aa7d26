/*
 * Feeds small spreadsheet texts to a TStringTable and checks what its lookups return and log. Row
 * and Sheet build the XML; the fixture's Load writes it to a scratch folder, has the resources
 * scanned and loads it by name, so a test that writes a further file scans again before naming it.
 * A log capture takes messages from where it is declared, so its place in a test matters.
 */
#include "core/text/stringtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/scratchfolder.h"
#include "core/platform/platform.h"
#include "core/xml/zxml.h"
#include "testpaths.h"

namespace {

// Label and text go in unescaped, so a test can hand entities and tags straight to the reader.
std::string Row(std::string const& label, std::string const& text) {
    return "<Row><Cell><Data ss:Type=\"String\">" + label + "</Data></Cell><Cell><Data ss:Type=\"String\">" +
           text + "</Data></Cell></Row>\n";
}

std::string Sheet(std::string const& rows) {
    return "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n" + rows +
           "</Table></Worksheet></Workbook>\n";
}

class StringTableTest : public ::testing::Test {
protected:
    // A failed ASSERT_TRUE returns from Load alone; the calling test runs on.
    void Load(std::string const& rows) {
        scratch.Write("assets/strings.xml", Sheet(rows));
        TFile::ShutDownFileSystem();
        TFile::ScanForResources();
        ASSERT_TRUE(table.LoadStringTable("strings.xml"));
    }

    TScratchFolder scratch;
    TStringTable table;
};

TEST_F(StringTableTest, SubstitutionFollowsTheCodes) {
    Load(Row("sure", "100%% sure") + Row("hello", "Hello %1%!") + Row("six", "x%6%") + Row("zero", "x%0%") +
         Row("other", "OTHER %1%") + Row("use", "[%1%]") + Row("nested", "see %other% and %sure%") +
         Row("two", "%2% then %1%") + Row("missingref", "a %nothere% b") + Row("amp", "Fish &amp; Chips") +
         Row("num", "&#65;"));
    // Text put in for a code is not expanded again: nested keeps both percent signs of sure, which
    // gives one when looked up by itself. An argument beginning with a percent sign is read as a
    // code, so %other% fetches a text and an unclosed %x fails the lookup; in plain %text the sign
    // is not first and is copied. An empty argument still counts as given.
    struct Case {
        char const* label;
        char const* a1;
        char const* a2;
        char const* expected;
    } const cases[] = {
        {"sure", "", "", "100% sure"},
        {"hello", "Ann", "", "Hello Ann!"},
        {"hello", "", "", "Hello !"},
        {"six", "a", "", "#####"},
        {"zero", "a", "", "#####"},
        {"use", "%other%", "", "[OTHER %1%]"},
        {"use", "%%", "", "[%]"},
        {"use", "%x", "", "#####"},
        {"use", "%", "", "#####"},
        {"use", "%none%", "", "#####"},
        {"use", "plain %text", "", "[plain %text]"},
        {"nested", "", "", "see OTHER %1% and 100%% sure"},
        {"two", "one", "two", "two then one"},
        {"missingref", "", "", "#####"},
        {"absent", "", "", "#####"},
        {"amp", "", "", "Fish & Chips"},
        {"num", "", "", "A"},
    };
    for (auto const& c : cases) {
        EXPECT_STREQ(c.expected, table.GetString(c.label, c.a1, c.a2).c_str()) << c.label << " " << c.a1;
    }
    // Declared after the loop, whose failing rows log too. The second lookup shows that a missing
    // label is reported again, not once per label.
    TLogCapture log;
    table.GetString("absent");
    table.GetString("absent");
    ASSERT_EQ(2u, log.Lines().size());
    EXPECT_EQ(" ##### : Missing string for label 'absent'", log.Lines()[0]);

    // A placeholder without its argument is logged as such, not as a missing string.
    struct Placeholder {
        char const* label;
        unsigned int count;
        char const* line;
    } const placeholders[] = {
        {"six", 5, " ##### : The placeholder %6% in label 'six' has no argument (arguments given: 5)"},
        {"zero", 5, " ##### : The placeholder %0% in label 'zero' has no argument (arguments given: 5)"},
        {"two", 1, " ##### : The placeholder %2% in label 'two' has no argument (arguments given: 1)"},
        {"hello", 0, " ##### : The placeholder %1% in label 'hello' has no argument (arguments given: 0)"},
    };
    // The count decides, not the array: two with a count of 1 fails at %2%, the first code in its
    // text, though arguments[1] exists.
    str arguments[5] = {"a", "b", "c", "d", "e"};
    for (auto const& p : placeholders) {
        TLogCapture one;
        EXPECT_STREQ("#####", table.GetString(p.label, p.count, arguments).c_str()) << p.label;
        ASSERT_EQ(1u, one.Lines().size()) << p.label;
        EXPECT_EQ(p.line, one.Lines()[0]);
    }
}

TEST_F(StringTableTest, UnmatchedPercentIsLoggedAndCopied) {
    // The sign has no partner, and the text is still delivered, whereas the closed but unknown
    // %nothere% in the test above turns the whole result into #####.
    Load(Row("half", "50% off"));
    TLogCapture log;
    EXPECT_STREQ("50% off", table.GetString("half").c_str());
    EXPECT_TRUE(log.Contains("Non-matched percent (%) escape found in string half, '50% off'"));
}

TEST_F(StringTableTest, StringTestMasksEveryCharacterButBlanks) {
    Load(Row("play", "Play now"));
    // The setting takes effect at lookup time: the table is loaded once and gives both forms.
    // Switching it back to 0 also keeps the mask out of the tests that follow.
    TPlatform::SetConfig("stringtest", "1");
    EXPECT_STREQ("xxxx xxx", table.GetString("play").c_str());
    TPlatform::SetConfig("stringtest", "0");
    EXPECT_STREQ("Play now", table.GetString("play").c_str());
}

TEST_F(StringTableTest, RowsAndCellsAreReadAsTheSheetHoldsThem) {
    // Six rows leave four labels: first, onlylabel, third and a. The row without a Data element
    // adds none, and the second row for first overwrites the earlier text. A text ends at the
    // first tag inside it, so three loses its bold part, and the third cell of a row is ignored.
    std::string rows =
        Row("first", "one") + "<Row><Cell><Data>onlylabel</Data></Cell></Row>\n" +
        "<Row><Cell>no data cell</Cell></Row>\n" + Row("third", "three<b>bold</b>") +
        "<Row><Cell><Data>a</Data></Cell><Cell><Data>b</Data></Cell><Cell><Data>c</Data></Cell></Row>\n" +
        Row("first", "replaced");
    Load(rows);
    EXPECT_EQ(4ul, table.Count());
    EXPECT_STREQ("replaced", table.GetString("first").c_str());
    EXPECT_STREQ("", table.GetString("onlylabel").c_str());
    EXPECT_STREQ("three", table.GetString("third").c_str());
    EXPECT_STREQ("b", table.GetString("a").c_str());

    // A last row after which no cell follows anywhere stores the empty text under the empty label.
    TStringTable tail;
    std::string text = Row("x", "y") + "<Row></Row>";
    tail.MergeText(&text[0]);
    EXPECT_TRUE(tail.HasLabel(""));
    EXPECT_TRUE(tail.HasLabel("x"));

    TStringTable none;
    // A workbook without a row adds nothing, not even the empty label that the empty row above
    // leaves behind.
    std::string empty = "<Workbook/>";
    none.MergeText(&empty[0]);
    EXPECT_EQ(0ul, none.Count());
}

TEST_F(StringTableTest, ASheetWithNamespacesReadsAsAPlainOne) {
    // A table saved by a sheet editor may declare namespaces and type every cell.
    scratch.Write(
        "assets/strings.xml",
        "<?xml version=\"1.0\"?>\n"
        "<Workbook xmlns=\"urn:velmora:workbook\"\n"
        " xmlns:ss=\"urn:velmora:workbook:cells\">\n"
        " <Worksheet ss:Name=\"Strings\"><Table>\n"
        "  <Row><Cell><Data ss:Type=\"String\">ok</Data></Cell>"
        "<Cell ss:StyleID=\"s1\"><Data ss:Type=\"String\">OK</Data></Cell></Row>\n"
        "  <Row ss:AutoFitHeight=\"0\"><Cell><Data>title</Data></Cell><Cell><Data>Title</Data></Cell></Row>\n"
        " </Table></Worksheet>\n</Workbook>\n");
    // Load would wrap the text in Sheet, so its steps are repeated here for a complete document.
    TFile::ShutDownFileSystem();
    TFile::ScanForResources();
    ASSERT_TRUE(table.LoadStringTable("strings.xml"));
    EXPECT_EQ(2ul, table.Count());
    EXPECT_STREQ("OK", table.GetString("ok").c_str());
    EXPECT_STREQ("Title", table.GetString("title").c_str());
}

TEST_F(StringTableTest, ALabelGivenTwiceInOneFileKeepsItsLastRowAndIsLogged) {
    // The capture has to exist before Load, since duplicates are reported during loading. The
    // label ok comes three times and yet gives one line.
    TLogCapture log;
    Load(Row("ok", "OK") + Row("tip", "Tip") + Row("ok", "Hint") + Row("tip", "Tip 2") + Row("ok", "Close") +
         Row("single", "one"));
    EXPECT_STREQ("Close", table.GetString("ok").c_str());
    EXPECT_STREQ("Tip 2", table.GetString("tip").c_str());
    EXPECT_EQ((std::vector<std::string>{
                  "Strings strings.xml: the label 'ok' is given more than once; its last row is used",
                  "Strings strings.xml: the label 'tip' is given more than once; its last row is used"}),
              log.Lines());

    // A later file that gives a label again replaces its text without a word: translations do.
    scratch.Write("assets/strings_fr.xml", Sheet(Row("ok", "D'accord") + Row("single", "un")));
    TFile::ScanForResources();
    TLogCapture later;
    EXPECT_TRUE(table.MergeStringTable("strings_fr.xml"));
    EXPECT_STREQ("D'accord", table.GetString("ok").c_str());
    EXPECT_STREQ("un", table.GetString("single").c_str());
    EXPECT_TRUE(later.Lines().empty());

    // Text merged from memory is named as such.
    TStringTable memory;
    std::string text = Row("x", "1") + Row("x", "2");
    TLogCapture fromMemory;
    memory.MergeText(&text[0]);
    EXPECT_EQ((std::vector<std::string>{
                  "Strings (text): the label 'x' is given more than once; its last row is used"}),
              fromMemory.Lines());
}

TEST_F(StringTableTest, LaterFilesReplaceEarlierTextsAndMissingFilesChangeNothing) {
    Load(Row("title", "Base") + Row("keep", "kept"));
    scratch.Write("assets/more.xml", Sheet(Row("title", "Override")));
    TFile::ScanForResources();
    EXPECT_TRUE(table.MergeStringTable("more.xml"));
    EXPECT_STREQ("Override", table.GetString("title").c_str());
    EXPECT_STREQ("kept", table.GetString("keep").c_str());
    // Both calls return false for a missing file, but the merge leaves the two labels in place
    // while the load leaves the table empty.
    EXPECT_FALSE(table.MergeStringTable("none.xml"));
    EXPECT_EQ(2ul, table.Count());
    EXPECT_FALSE(table.LoadStringTable("none.xml"));
    EXPECT_EQ(0ul, table.Count());
}

TEST_F(StringTableTest, CompressedFilesAreReadAndBrokenOnesRefused) {
    std::string sheet = Sheet(Row("z", "zipped"));
    std::string container;
    ASSERT_TRUE(TZxml::Wrap(sheet.data(), sheet.size(), &container));
    scratch.Write("assets/zipped.xml", container);
    // Half a container can still be found by name, so the merge fails on its content; the entry
    // loaded before has to survive that.
    scratch.Write("assets/broken.xml", container.substr(0, container.size() / 2));
    TFile::ScanForResources();
    EXPECT_TRUE(table.LoadStringTable("zipped.xml"));
    EXPECT_STREQ("zipped", table.GetString("z").c_str());
    TLogCapture log;
    EXPECT_FALSE(table.MergeStringTable("broken.xml"));
    EXPECT_TRUE(log.Contains("ZXML"));
    EXPECT_STREQ("zipped", table.GetString("z").c_str());
}

TEST_F(StringTableTest, FlashLabelsPreferTheUpperCaseForm) {
    // One label in the upper-case form is enough to shut out the lower-case ones. Without it,
    // flash01_02 and flash3 are listed, where a digit follows the word, and flashy is not.
    Load(Row("FLASH_A", "a") + Row("flash01_02", "b") + Row("flash3", "c") + Row("flashy", "d"));
    std::list<str> labels;
    table.GetFlashStrings(labels);
    EXPECT_EQ((std::list<str>{"FLASH_A"}), labels);

    Load(Row("flash01_02", "b") + Row("flash3", "c") + Row("flashy", "d") + Row("other", "e"));
    labels.clear();
    table.GetFlashStrings(labels);
    EXPECT_EQ((std::list<str>{"flash01_02", "flash3"}), labels);
}

TEST(SafeString, RejectsUtf8LeadBytes) {
    // A true result does not mean plain ASCII: the continuation bytes 80 and BF pass when no lead
    // byte such as C3 or F0 comes before them.
    struct Case {
        char const* text;
        bool safe;
    } const cases[] = {
        {"", true},         {"plain ascii", true},       {"caf\xc3\xa9", false},
        {"\x80\xbf", true}, {"\xf0\x9f\x98\x80", false},
    };
    for (auto const& c : cases) EXPECT_EQ(c.safe, SafeString(c.text)) << c.text;
}

TEST(SampleStrings, TheShippedTableHoldsTheLabelsTheSampleUses) {
    TScratchFolder scratch;
    TStringTable table;
    TLogCapture log;
    ASSERT_TRUE(table.LoadStringTable(str("::") + VELMORA_ASSETS "/strings.xml"));
    // The streamed message is evaluated only when the check fails, so front is not called on an
    // empty list, which would be undefined.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();  // no label given twice
    for (char const* label : {"window_title", "ok", "cancel", "yes", "no", "PLAY_text", "quit_text"}) {
        EXPECT_TRUE(table.HasLabel(label)) << label;
    }
    EXPECT_STREQ("OK", table.GetString("ok").c_str());
    EXPECT_STREQ("Welcome to Hollow Clues: The Brass Compass Riddle\u2122, Ann.",
                 table.GetString("welcome_text", "Ann").c_str());
}

}  // namespace
