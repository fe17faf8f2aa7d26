/*
 * Keeps the guide's how-to pages and their tests in step: the edits are held as tables of text,
 * which can be applied to an overlay of the sample content or looked up in the page. GuideSection
 * cuts one section out of docs/guide.md, and GuideCodeBlocks takes the fenced blocks from it for
 * drawing, comparing and format checks. Comparisons run on lines stripped by GuideLines, so
 * indentation does not count in them. LampsChanges edits the room file that AtticChanges writes,
 * so the attic's table has to be applied first.
 */
#include "ho/guide/guidefixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ho/support/assetoverlay.h"
#include "testpaths.h"

namespace {

// Only leading spaces go; tabs and trailing blanks stay and count in a comparison. A line of
// spaces alone becomes an empty string, and a final newline adds no extra line.
std::vector<std::string> GuideLines(std::string const& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        size_t const start = line.find_first_not_of(' ');
        lines.push_back(start == std::string::npos ? std::string() : line.substr(start));
    }
    return lines;
}

// Expects a line already stripped by GuideLines. Searching backwards from position 0 can match
// only at the very start, which makes rfind a prefix test.
bool GuideIncludeLine(std::string const& line) {
    return line.rfind("#include", 0) == 0;
}

// Lines a fixture writes its own way: one source holds the page's header, source and test, so it
// has no "#pragma once", and its tests have names of their own.
bool GuideOwnLine(std::string const& line) {
    return line.rfind("#pragma", 0) == 0 || line.rfind("TEST(", 0) == 0;
}

// A command run by the shell; its exit status, or -1 when it did not end by itself.
int RunShell(std::string const& command) {
    // std::system gives a wait status, not an exit code: a command that exits with 1 has to be
    // unpacked by WEXITSTATUS to read as 1.
    int const status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty string, the same as an empty file, so callers
// that care must test for emptiness.
std::string ReadFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, closed at the end of its statement, so the text is written out before
// a command run next reads the file.
void WriteFile(std::string const& path, std::string const& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string SourceRoot() {
    return std::string(VELMORA_ASSETS) + "/..";
}

}  // namespace

// Built once on the first call and kept for the whole run, so the reference stays valid. Entries
// without an anchor are the new file and the text added at a file's end. Each text must match the
// page line for line, since the page's test looks it up with GuideHolds.
std::vector<TGuideChange> const& AtticChanges() {
    static std::vector<TGuideChange> const changes = {
        {"resources.xml", TGuideChange::kBefore, "</root>",
         R"(<!-- The attic (tools/content/make-attic.py). -->
<resgroup id="attic">
    <res name="attic_bg" file="images/bgs/attic.jpg"/>
</resgroup>)"},
        {"rooms/attic.xml", TGuideChange::kNewFile, nullptr, R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- The attic above the hall (tools/content/make-attic.py draws it); the arrow at the
     bottom left leads back down. -->
<scene name="attic" background="attic_bg" text="room_attic">
    <pics>
        <pic name="arrow_hall" texture="arrow_left" layer="3" x="180" y="590"/>
    </pics>
    <objects>
        <scripted_objects>
            <scripted_object name="exit_hall">
                <states first="arrow">
                    <state name="arrow">
                        <onMouseClick>FadeAndSetScene('hall');</onMouseClick>
                    </state>
                </states>
            </scripted_object>
        </scripted_objects>
    </objects>
    <triggers>
        <trigger name="attic_enter" persistent="1" alter="0" active="1">
            <conditions type="AND">
                <condition globalstate="player.location" value="attic"/>
            </conditions>
            <script>AtticEnter();</script>
        </trigger>
    </triggers>
    <clickzones>
        <clickzone obj_name="exit_hall" type="alpha" pic="arrow_hall" cursor="cur_move" cursortext="room_hall"/>
    </clickzones>
</scene>)"},
        {"strings.xml", TGuideChange::kBefore, "</Table>",
         R"(<Row><Cell><Data>room_attic</Data></Cell><Cell><Data>Attic</Data></Cell></Row>)"},
        {"gamemap.xml", TGuideChange::kAfter, R"(<resgroup name="ch1" unload="1"/>)",
         R"(<resgroup name="attic" unload="1"/>)"},
        {"gamemap.xml", TGuideChange::kAfter, R"(<levels start="hall">)",
         R"(<level name="attic" file="rooms/attic.xml" open="0"/>)"},
        {"scripts/supercommander/supercommander.lua", TGuideChange::kAtEnd, nullptr,
         R"(-- Entering the attic (its trigger, on every entry): the chapter's music and the forest's
-- ambience go on, and the first visit is kept for the rooms' triggers.
function AtticEnter()
    RoomSounds("chapter1", "forest")
    if GetGlobalState("attic.visited", "") ~= "yes" then
        SetGlobalState("attic.visited", "yes")
    end
end)"},
        {"rooms/hall.xml", TGuideChange::kAfter, "<pics>",
         R"(<pic name="arrow_attic" texture="arrow_right" layer="3" x="480" y="40"/>)"},
        {"rooms/hall.xml", TGuideChange::kAfter, "<scripted_objects>", R"(<scripted_object name="exit_attic">
    <states first="arrow">
        <state name="arrow">
            <onMouseClick>FadeAndSetScene('attic');</onMouseClick>
        </state>
    </states>
</scripted_object>)"},
        {"rooms/hall.xml", TGuideChange::kAfter, R"(<clickzone obj_name="cellar_hatch")",
         R"(<clickzone obj_name="exit_attic" type="alpha" pic="arrow_attic" cursor="cur_move" cursortext="room_attic"/>)"},
    };
    return changes;
}

std::vector<TGuideChange> const& LampsChanges() {
    static std::vector<TGuideChange> const changes = {
        {"resources.xml", TGuideChange::kBefore, "</root>",
         R"(<!-- The lamp panel (tools/content/puzzles/lamps.py). -->
<resgroup id="lamps">
    <res name="lamps_panel" file="images/puzzles/lamps/panel.png"/>
    <res name="lamp_off" file="images/puzzles/lamps/lamp_off.png"/>
    <res name="lamp_on" file="images/puzzles/lamps/lamp_on.png"/>
    <res name="lamps.help" file="images/puzzles/lamps/help.png"/>
    <res name="lamps_plaque" file="images/puzzles/lamps/plaque.png"/>
    <res name="lamps_plaque_lit" file="images/puzzles/lamps/plaque_lit.png"/>
</resgroup>)"},
        {"gamemap.xml", TGuideChange::kAfter, R"(<resgroup name="ch1" unload="1"/>)",
         R"(<resgroup name="lamps" unload="1"/>)"},
        {"rooms/attic.xml", TGuideChange::kAfter, "<pics>",
         R"(<pic name="plaque_lamps_pic" texture="lamps_plaque" layer="2" x="300" y="300"/>
<pic name="plaque_lamps_lit_pic" texture="lamps_plaque_lit" layer="3" x="300" y="300" visible="0"/>)"},
        {"rooms/attic.xml", TGuideChange::kAfter, "<scripted_objects>",
         R"(<scripted_object name="plaque_lamps">
    <states first="on">
        <state name="on">
            <onMouseClick>Puzzle('lamps');</onMouseClick>
        </state>
        <state name="solved">
            <onStateEnter>ShowPic('plaque_lamps_lit_pic');</onStateEnter>
            <onMouseClick>Puzzle('lamps');</onMouseClick>
        </state>
    </states>
</scripted_object>)"},
        {"rooms/attic.xml", TGuideChange::kAfter, "<triggers>",
         R"(<trigger name="solved_lamps" persistent="0" alter="0" active="1">
    <conditions type="AND">
        <condition globalstate="puzzle.lamps" value="solved"/>
    </conditions>
    <script>SetState('plaque_lamps', 'solved');</script>
</trigger>)"},
        {"rooms/attic.xml", TGuideChange::kAfter, "<clickzones>",
         R"(<clickzone obj_name="plaque_lamps" type="alpha" pic="plaque_lamps_pic" cursor="cur_puzzle" cursortext="cursor_lamps"/>)"},
        {"strings.xml", TGuideChange::kBefore, "</Table>",
         R"(<Row><Cell><Data>cursor_lamps</Data></Cell><Cell><Data>Lamps</Data></Cell></Row>)"},
    };
    return changes;
}

bool ApplyGuideChanges(TAssetOverlay& overlay, std::vector<TGuideChange> const& changes) {
    for (TGuideChange const& change : changes) {
        // A new file is written without this check, and the short circuit keeps it from being read
        // first. For the others the whole text must be there as one run; a change held only in
        // part counts as absent and is inserted whole.
        if (change.where != TGuideChange::kNewFile && GuideHolds(overlay.Read(change.file), change.text))
            continue;
        // Stays true for a new file and for text at the end, which need no anchor; only the two
        // insertions can fail.
        bool placed = true;
        switch (change.where) {
            case TGuideChange::kNewFile:
                overlay.Write(change.file, change.text);
                break;
            case TGuideChange::kAfter:
                placed = overlay.InsertAfter(change.file, change.anchor, change.text);
                break;
            case TGuideChange::kBefore:
                placed = overlay.InsertBefore(change.file, change.anchor, change.text);
                break;
            case TGuideChange::kAtEnd:
                overlay.Append(change.file, change.text);
                break;
        }
        if (!placed) {
            // ADD_FAILURE records the failure but does not leave the function, hence the explicit
            // return. Changes before this one are already in the overlay by then.
            ADD_FAILURE() << change.file << " has no line with " << change.anchor;
            return false;
        }
    }
    return true;
}

bool RunGuideDrawing(TAssetOverlay& overlay, std::string const& section, std::string const& script,
                     std::vector<std::string> const& pictures) {
    std::vector<std::string> const code = GuideCodeBlocks(section, "python");
    // The page's command that runs the script.
    std::vector<std::string> commands = GuideCodeBlocks(section, "sh");
    // remove_if keeps the order of the blocks that stay, so front() below is the first one on the
    // page that names the script.
    commands.erase(std::remove_if(commands.begin(), commands.end(),
                                  [&](std::string const& c) { return c.find(script) == std::string::npos; }),
                   commands.end());
    if (code.empty() || commands.empty()) {
        ADD_FAILURE() << "the page has no drawing step for " << script;
        return false;
    }
    // Written at the same relative path the page's command uses, because that command runs from
    // the overlay's root.
    WriteFile(overlay.Root() + "/" + script, code.front());
    // The pictures' folders made real, so that the script's writes stay in the overlay.
    for (std::string const& picture : pictures) overlay.NewFile(picture);
    // The content tools' modules (roomart, helpcard) from the source tree.
    std::string const tools = SourceRoot() + "/tools/content";
    // The export makes the module path hold for every command in the page's block, not just its
    // first. Both folders are listed because Python does not search subfolders of a path entry for
    // top-level modules.
    std::string const command = "cd '" + overlay.Root() + "' && export PYTHONPATH='" + tools + ":" + tools +
                                "/puzzles' && " + commands.front();
    int const status = RunShell(command);
    if (status != 0) {
        ADD_FAILURE() << "the page's drawing step ended with " << status << ":\n" << commands.front();
        return false;
    }
    // An exit status of 0 does not prove that each picture was drawn, so each must also read back
    // with some content.
    for (std::string const& picture : pictures) {
        if (overlay.Read(picture).empty()) {
            ADD_FAILURE() << script << " drew no " << picture;
            return false;
        }
    }
    return true;
}

std::string ReadSourceFile(std::string const& relative) {
    return ReadFile(SourceRoot() + "/" + relative);
}

std::string GuideSection(std::string const& title) {
    std::string const page = ReadSourceFile("docs/guide.md");
    // The newlines on both sides make the title match a whole heading line: "Add a room" does not
    // find "## Add a room twice", nor a "###" heading. A heading on the page's very first line has
    // no newline before it and is not found.
    size_t const start = page.find("\n## " + title + "\n");
    if (start == std::string::npos) return std::string();
    // Starting one past the match skips this section's own heading. Deeper headings such as "\n###
    // " do not end the section, as a blank must follow the second #.
    size_t const end = page.find("\n## ", start + 1);
    // The newline before the next heading is kept: with start 10 and end 50, 40 characters from 11
    // on run through position 50.
    return page.substr(start + 1, end == std::string::npos ? std::string::npos : end - start);
}

// A fence line flips between inside and outside, and a block is stored only at its closing fence,
// so one left open at the section's end is dropped.
std::vector<std::string> GuideCodeBlocks(std::string const& section, std::string const& language) {
    std::vector<std::string> blocks;
    std::string block;
    bool inside = false;
    bool wanted = false;
    size_t indent = 0;  // the fence's, which the block's lines are indented by under their step
    std::istringstream in(section);
    for (std::string line; std::getline(in, line);) {
        size_t const start = line.find_first_not_of(' ');
        bool const fence = start != std::string::npos && line.compare(start, 3, "```") == 0;
        if (!fence) {
            // Removes the fence's indent at most, and never more than the line's own blanks. Under
            // a fence indented by 3, a line with 7 blanks keeps 4, which preserves the code's
            // nesting, and one with 1 blank loses just that.
            if (inside && wanted)
                block +=
                    line.substr(std::min(indent, start == std::string::npos ? line.size() : start)) + "\n";
            continue;
        }
        if (inside) {
            if (wanted) blocks.push_back(block);
            block.clear();
        } else {
            // The rest of the fence line must equal the language exactly, so a trailing blank or
            // further word makes it another language. This is set at the opening fence only and
            // holds until the closing one.
            wanted = line.substr(start + 3) == language;
            indent = start;
        }
        inside = !inside;
    }
    return blocks;
}

bool GuideHolds(std::string const& text, std::string const& snippet) {
    std::vector<std::string> const page = GuideLines(text);
    std::vector<std::string> const lines = GuideLines(snippet);
    // Adding on the left avoids subtracting sizes, which would wrap around for a snippet longer
    // than the text; such a snippet is simply not held. With 5 lines and a snippet of 2, the
    // starts tried are 0 to 3. An empty snippet counts as held.
    for (size_t at = 0; at + lines.size() <= page.size(); ++at) {
        size_t n = 0;
        while (n < lines.size() && page[at + n] == lines[n]) ++n;
        if (n == lines.size()) return true;
    }
    return false;
}

bool GuideCodeIn(std::string const& source, std::string const& code, std::string const& ownHeader) {
    std::vector<std::string> const held = GuideLines(source);
    // The first source line not yet matched. It only moves forward, which is what enforces the
    // order; include lines are looked up in the whole source and leave it alone.
    size_t at = 0;
    for (std::string const& line : GuideLines(code)) {
        if (GuideIncludeLine(line)) {
            if (!ownHeader.empty() && line == "#include \"" + ownHeader + "\"") continue;
            if (std::find(held.begin(), held.end(), line) == held.end()) {
                ADD_FAILURE() << "the fixture's source lacks the page's include: " << line;
                return false;
            }
            continue;
        }
        if (line.empty() || GuideOwnLine(line)) continue;
        while (at < held.size() && held[at] != line) ++at;
        if (at == held.size()) {
            ADD_FAILURE() << "the fixture's source lacks the page's line (or has it out of order): " << line;
            return false;
        }
        // Steps past the match so that one source line cannot serve twice: two closing braces in
        // the page's code need two in the source.
        ++at;
    }
    return true;
}

std::string GuideFormatFaults(std::vector<TGuideFile> const& files) {
    // A writable array, because mkdtemp replaces the X characters in place with the folder's real
    // name.
    char pattern[] = "/tmp/velmora-guide-XXXXXX";
    if (!mkdtemp(pattern)) return "no scratch folder";
    std::string const root = pattern;
    WriteFile(root + "/.clang-format", ReadSourceFile(".clang-format"));
    std::string command = "cd '" + root + "' && clang-format --dry-run -Werror";
    for (TGuideFile const& file : files) {
        WriteFile(root + "/" + file.path, file.text);
        command += " '" + file.path + "'";
    }
    command += " >report 2>&1";
    int const status = RunShell(command);
    std::string const report = ReadFile(root + "/report");
    std::error_code ignored;
    // The report has been read by now. The error_code overload does not throw on a failed removal,
    // so cleaning up cannot change the answer.
    std::filesystem::remove_all(root, ignored);
    if (status == 0) return std::string();
    // An empty answer means well formatted, so a failure that left no report still has to return
    // some text.
    return report.empty() ? "clang-format ended with " + std::to_string(status) : report;
}
