// The guide's "Add a room" done step by step in a folder of the test's own (the sample content
// with the changes on top, ho/support/assetoverlay.h), never in the sample: the room's group in
// resources.xml, its room file, its name in strings.xml, its group and level in gamemap.xml, its
// function in the command script and the arrow in the hall that leads there; its backdrop is a
// small picture the test makes. The game then starts from the main menu, the hall's new arrow
// leads into the room, which shows its backdrop and name and runs the command script on entry,
// and its own arrow leads back. The snippets are the page's own: the page holding each of them
// is checked, so the page and its fixture change together.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/image/imagefixtures.h"
#include "ho/support/assetoverlay.h"
#include "ho/support/chaptersteps.h"
#include "ho/support/gamedriver.h"
#include "ho/support/halltutorial.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "testpaths.h"

namespace {

// One change of the page: text written as a file of its own (no anchor), or put into a file
// after the line that holds the anchor (before it, or at the file's end).
struct TRoomChange {
    enum EWhere { kNewFile, kAfter, kBefore, kAtEnd };
    char const* file;
    EWhere where;
    char const* anchor;
    char const* text;
};

TRoomChange const kRoomChanges[] = {
    {"resources.xml", TRoomChange::kBefore, "</root>", R"(<!-- The attic (tools/content/make-attic.py). -->
<resgroup id="attic">
    <res name="attic_bg" file="images/bgs/attic.jpg"/>
</resgroup>)"},
    {"rooms/attic.xml", TRoomChange::kNewFile, nullptr, R"(<?xml version="1.0" encoding="UTF-8"?>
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
    {"strings.xml", TRoomChange::kBefore, "</Table>",
     R"(<Row><Cell><Data ss:Type="String">room_attic</Data></Cell><Cell><Data ss:Type="String">Attic</Data></Cell></Row>)"},
    {"gamemap.xml", TRoomChange::kAfter, R"(<resgroup name="ch1" unload="1"/>)",
     R"(<resgroup name="attic" unload="1"/>)"},
    {"gamemap.xml", TRoomChange::kAfter, R"(<levels start="hall">)",
     R"(<level name="attic" file="rooms/attic.xml" open="0"/>)"},
    {"scripts/supercommander/supercommander.lua", TRoomChange::kAtEnd, nullptr,
     R"(-- Entering the attic (its trigger, on every entry): the chapter's music and the forest's
-- ambience go on, and the first visit is kept for the rooms' triggers.
function AtticEnter()
    RoomSounds("chapter1", "forest")
    if GetGlobalState("attic.visited", "") ~= "yes" then
        SetGlobalState("attic.visited", "yes")
    end
end)"},
    {"rooms/hall.xml", TRoomChange::kAfter, "<pics>",
     R"(<pic name="arrow_attic" texture="arrow_right" layer="3" x="480" y="40"/>)"},
    {"rooms/hall.xml", TRoomChange::kAfter, "<scripted_objects>", R"(<scripted_object name="exit_attic">
    <states first="arrow">
        <state name="arrow">
            <onMouseClick>FadeAndSetScene('attic');</onMouseClick>
        </state>
    </states>
</scripted_object>)"},
    {"rooms/hall.xml", TRoomChange::kAfter, "<clickzones>",
     R"(<clickzone obj_name="exit_attic" type="alpha" pic="arrow_attic" cursor="cur_move" cursortext="room_attic"/>)"},
};

// The attic's backdrop the test draws: one colour, where the page's tool draws planks.
uint32_t const kAtticColour = 0xFF5A4632u;

// The text's lines without the blanks they start with: the page indents its snippets under
// its steps.
std::vector<std::string> AddRoomLines(std::string const& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        size_t const start = line.find_first_not_of(' ');
        lines.push_back(start == std::string::npos ? std::string() : line.substr(start));
    }
    return lines;
}

// Whether the page holds the snippet as a run of whole lines.
bool AddRoomPageHolds(std::vector<std::string> const& page, std::string const& snippet) {
    std::vector<std::string> const lines = AddRoomLines(snippet);
    for (size_t at = 0; at + lines.size() <= page.size(); ++at) {
        size_t n = 0;
        while (n < lines.size() && page[at + n] == lines[n]) ++n;
        if (n == lines.size()) return true;
    }
    return false;
}

bool AddRoomNear(uint32_t pixel, uint32_t colour) {
    for (int shift : {0, 8, 16}) {
        int const a = static_cast<int>((pixel >> shift) & 0xFF);
        int const b = static_cast<int>((colour >> shift) & 0xFF);
        if (std::abs(a - b) > 6) return false;
    }
    return true;
}

}  // namespace

TEST(AddARoomPlay, ThePageHoldsEverySnippetTheFixtureUses) {
    std::ifstream in(std::string(VELMORA_ASSETS) + "/../docs/guide.md");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> const page = AddRoomLines(text.str());
    ASSERT_FALSE(page.empty());
    for (TRoomChange const& change : kRoomChanges)
        EXPECT_TRUE(AddRoomPageHolds(page, change.text)) << "docs/guide.md lacks:\n" << change.text;
    // The anchors are named on the page too, as the places the snippets go.
    for (TRoomChange const& change : kRoomChanges)
        if (change.anchor) EXPECT_NE(std::string::npos, text.str().find(change.anchor)) << change.anchor;
}

TEST(AddARoomPlay, TheHallLeadsIntoTheNewRoomAndBack) {
    TAssetOverlay overlay;
    for (TRoomChange const& change : kRoomChanges) {
        SCOPED_TRACE(change.file);
        switch (change.where) {
            case TRoomChange::kNewFile:
                overlay.Write(change.file, change.text);
                break;
            case TRoomChange::kAfter:
                ASSERT_TRUE(overlay.InsertAfter(change.file, change.anchor, change.text)) << change.anchor;
                break;
            case TRoomChange::kBefore:
                ASSERT_TRUE(overlay.InsertBefore(change.file, change.anchor, change.text)) << change.anchor;
                break;
            case TRoomChange::kAtEnd:
                overlay.Append(change.file, change.text);
                break;
        }
    }
    ASSERT_TRUE(imagefixtures::WriteSolidJpeg(overlay.Folder("images/bgs") + "/attic.jpg", 1024, 768,
                                              kAtticColour));

    TGameDriver game;
    game.RunGame([&](TGameDriver& g) {
        ASSERT_TRUE(g.PlayFromMainMenu());
        ASSERT_TRUE(g.TurnUntilTop("ch1"));
        ASSERT_TRUE(DismissHallTutorial(g, TChapterSteps::Window()));
        TChapterSteps steps(g);
        ASSERT_EQ("hall", TChapterSteps::Room());

        TPoint const arrow = TChapterSteps::Middle("exit_attic");
        ASSERT_GE(arrow.x, 0) << "the hall has no arrow to the attic";
        ASSERT_TRUE(steps.GoTo("attic", arrow.x, arrow.y)) << g.Log();
        EXPECT_STREQ("Attic", TChapterSteps::Chapter()->GetCurrentScene()->GetText().c_str());
        // The command script's function ran from the room's trigger.
        EXPECT_TRUE(g.TurnUntil([&] { return g.EvalCommander("GetGlobalState('attic.visited', '')") == "yes"; }, 50));
        g.DrawFrame();
        EXPECT_TRUE(AddRoomNear(g.Pixel(600, 300), kAtticColour)) << std::hex << g.Pixel(600, 300);
        EXPECT_EQ(std::string::npos, g.Log().find("not found")) << g.Log();

        TPoint const back = TChapterSteps::Middle("exit_hall");
        ASSERT_GE(back.x, 0);
        EXPECT_TRUE(steps.GoTo("hall", back.x, back.y));
    });
}
