#include "ho/guide/guidefixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/image/imagefixtures.h"
#include "ho/support/assetoverlay.h"
#include "testpaths.h"

namespace {

std::vector<std::string> GuideLines(std::string const& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        size_t const start = line.find_first_not_of(' ');
        lines.push_back(start == std::string::npos ? std::string() : line.substr(start));
    }
    return lines;
}

// Lines a fixture writes its own way: its includes stand for the page's (a declaration of a class
// ahead, in the fixture's unnamed namespace, would name another class), and its tests have names
// of their own.
bool GuideOwnLine(std::string const& line) {
    bool const declaration =
        line.rfind("class ", 0) == 0 && line.back() == ';' && line.find(' ', 6) == std::string::npos;
    return line.rfind("#include", 0) == 0 || line.rfind("#pragma", 0) == 0 || line.rfind("TEST(", 0) == 0 ||
           declaration;
}

}  // namespace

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
         R"(<Row><Cell><Data ss:Type="String">room_attic</Data></Cell><Cell><Data ss:Type="String">Attic</Data></Cell></Row>)"},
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
         R"(<Row><Cell><Data ss:Type="String">cursor_lamps</Data></Cell><Cell><Data ss:Type="String">Lamps</Data></Cell></Row>)"},
    };
    return changes;
}

bool ApplyGuideChanges(TAssetOverlay& overlay, std::vector<TGuideChange> const& changes) {
    for (TGuideChange const& change : changes) {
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
            ADD_FAILURE() << change.file << " has no line with " << change.anchor;
            return false;
        }
    }
    return true;
}

bool WriteAtticBackdrop(TAssetOverlay& overlay) {
    return imagefixtures::WriteSolidJpeg(overlay.NewFile("images/bgs/attic.jpg"), 1024, 768, kAtticColour);
}

std::string ReadSourceFile(std::string const& relative) {
    std::ifstream in(std::string(VELMORA_ASSETS) + "/../" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string GuideSection(std::string const& title) {
    std::string const page = ReadSourceFile("docs/guide.md");
    size_t const start = page.find("\n## " + title + "\n");
    if (start == std::string::npos) return std::string();
    size_t const end = page.find("\n## ", start + 1);
    return page.substr(start + 1, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<std::string> GuideCodeBlocks(std::string const& section, std::string const& language) {
    std::vector<std::string> blocks;
    std::string block;
    bool inside = false;
    bool wanted = false;
    for (std::string const& line : GuideLines(section)) {
        if (line.rfind("```", 0) != 0) {
            if (inside && wanted) block += line + "\n";
            continue;
        }
        if (inside) {
            if (wanted) blocks.push_back(block);
            block.clear();
        } else {
            wanted = line.substr(3) == language;
        }
        inside = !inside;
    }
    return blocks;
}

bool GuideHolds(std::string const& text, std::string const& snippet) {
    std::vector<std::string> const page = GuideLines(text);
    std::vector<std::string> const lines = GuideLines(snippet);
    for (size_t at = 0; at + lines.size() <= page.size(); ++at) {
        size_t n = 0;
        while (n < lines.size() && page[at + n] == lines[n]) ++n;
        if (n == lines.size()) return true;
    }
    return false;
}

bool GuideCodeIn(std::string const& source, std::string const& code) {
    std::vector<std::string> const held = GuideLines(source);
    size_t at = 0;
    for (std::string const& line : GuideLines(code)) {
        if (line.empty() || GuideOwnLine(line)) continue;
        while (at < held.size() && held[at] != line) ++at;
        if (at == held.size()) {
            ADD_FAILURE() << "the fixture's source lacks the page's line (or has it out of order): " << line;
            return false;
        }
        ++at;
    }
    return true;
}
