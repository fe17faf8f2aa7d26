// The cross-sell window in its dialogs: the sample dialog filled from "xsell/xsell.xml",
// links that reach the browser launcher, and the edge cases of the XML file (fewer or more
// than seven games, no site link, an empty link text, a missing file), placement by centre,
// and the script functions once the window is gone.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "../widgets/widgettest.h"
#include "core/image/imagefixtures.h"
#include "core/io/file.h"
#include "core/movie/xsellwindow.h"
#include "core/platform/platform.h"
#include "sdl/browserlauncher.h"
#include "sdl/platformdata.h"

namespace {

using Args = std::vector<std::string>;

std::string Games(int count, bool siteLink, bool centerText) {
    std::string xml = "<?xml version=\"1.0\"?>\n<xsell>\n";
    for (int n = 1; n <= count; ++n) {
        std::string id = std::to_string(n);
        xml += "<gameinfo description=\"Game " + id + "\" linktext=\"" + (n == 2 ? "" : "More " + id) +
               "\" link=\"https://example.com/" + id + "\"/>\n";
    }
    if (siteLink) xml += "<sitelink link=\"https://example.com/\"/>\n";
    if (centerText) xml += "<centertext text1=\"First\" text2=\"Second\"/>\n";
    return xml + "</xsell>\n";
}

std::string const gTwo = Games(2, false, false);
std::string const gNine = Games(9, true, true);
std::string const gNoRoot = "<?xml version=\"1.0\"?>\n<games><gameinfo description=\"x\"/></games>\n";
std::string const gUnsafe =
    "<xsell><gameinfo description=\"d\" linktext=\"l\" link=\"file:///etc/passwd\"/>"
    "<sitelink link=\"https://example.com/site\"/></xsell>";

// Every named child the window knows, as plain windows (texts for the first two entries),
// with the cross-sell window at the screen's origin.
std::string EdgeDialog(char const* config, bool autoexpand) {
    std::string lua =
        "local font = { '__DEFAULT', 14, { 1, 1, 1, 1 } }\n"
        "local box = { name = 'xs', x = 0, y = 0, w = 900, h = 700, config = '" +
        std::string(config) + "', autoexpand = " + (autoexpand ? "true" : "false") + " }\n";
    lua +=
        "table.insert(box, Text({ name = 'descrip1', x = 0, y = 0, w = 400, h = 40, font = font }))\n"
        "table.insert(box, Text({ name = 'descrip2', x = 0, y = 40, w = 400, h = 40, font = font }))\n"
        "table.insert(box, Text({ name = 'centertext1', x = 0, y = 600, w = 400, h = 40, font = font }))\n"
        "table.insert(box, Text({ name = 'centertext2', x = 0, y = 640, w = 400, h = 40, font = font }))\n"
        "for n = 3, 7 do table.insert(box, Window({ name = 'descrip' .. n, x = 0, y = 40 * n, w = 10, h = 10 "
        "})) end\n"
        "for n = 1, 7 do table.insert(box, Window({ name = 'xsellbutton' .. n, x = 300, y = 200 + 50 * n,"
        " w = 100, h = 40 })) end\n"
        "table.insert(box, Window({ name = 'gamesite', x = 600, y = 600, w = 80, h = 20 }))\n"
        "MakeDialog({ XSellWindow(box) })\n";
    return lua;
}

class XSellTest : public WidgetTest {
protected:
    void SetUp() override {
        // The platform carries the browser service; the fixture's own window manager (made
        // next) runs the dialogs.
        platform = new TPlatform(new TPlatformData(0, nullptr, false));
        WidgetTest::SetUp();
        TBrowserLauncher::SetLaunchFunction([this](Args const& argv) {
            launched.push_back(argv);
            return true;
        });
        AddFile("xsell/two.xml", gTwo);
        AddFile("xsell/nine.xml", gNine);
        AddFile("xsell/noroot.xml", gNoRoot);
        AddFile("xsell/unsafe.xml", gUnsafe);
    }
    void TearDown() override {
        TBrowserLauncher::SetLaunchFunction(nullptr);
        WidgetTest::TearDown();
        delete platform;
    }

    void AddFile(char const* name, std::string const& text) {
        texts.push_back(text);
        TFile::AddMemoryFile(name, const_cast<char*>(texts.back().data()),
                             static_cast<unsigned>(texts.back().size()));
    }
    // Runs a dialog file as the dialog coroutine; it waits until its modal closes.
    void OpenDialog(char const* file) {
        Run(std::string("return function() DoModal('") + file + "'); dialogDone = true end");
        ASSERT_TRUE(script->CoroutineActive());
        Turn();
    }
    void OpenEdge(char const* config, bool autoexpand = false) {
        AddFile("xsell/edge.lua", EdgeDialog(config, autoexpand));
        OpenDialog("xsell/edge.lua");
        ASSERT_NE(nullptr, Find<TXSellWindow>("xs"));
    }
    bool Shown(std::string const& name) {
        TWindow* w = Find(name.c_str());
        return w && w->HasFlag(TWindow::kVisible);
    }
    std::string Shown() {
        std::string out;
        for (int n = 1; n <= 7; ++n) out += Shown("descrip" + std::to_string(n)) ? "1" : "0";
        out += " ";
        for (int n = 1; n <= 7; ++n) out += Shown("xsellbutton" + std::to_string(n)) ? "1" : "0";
        return out;
    }
    static std::string Text(TWindow* w) {
        TText* text = TWindow::GetCast<TText>(w);
        return text ? text->GetText().c_str() : "<not a text>";
    }

    TPlatform* platform = nullptr;
    std::vector<Args> launched;
    std::list<std::string> texts;
};

TEST_F(XSellTest, TheSampleDialogFillsItsTextsFromTheXmlFile) {
    OpenDialog("xsell/xsell.lua");
    TXSellWindow* xsell = Find<TXSellWindow>("xsell");
    ASSERT_NE(nullptr, xsell);
    EXPECT_EQ(str("xsell/xsell.xml"), xsell->GetConfig());
    EXPECT_TRUE(xsell->GetAutoExpand());
    EXPECT_EQ(xsell, TXSellWindow::GetBoundWindow());

    EXPECT_EQ(
        "Velmora: Glass Orchard. Find what the gardener hid among the glass trees. "
        "<u><font color=\"003cff\"><a id='xsellbutton2'>Learn more</a></font></u>",
        Text(Find("descrip2")));
    EXPECT_EQ("More games from Quazel", Text(Find("centertext1")));
    EXPECT_EQ("Find the next mystery on our web site.", Text(Find("centertext2")));
    // Three games: the other entries are hidden; the site link keeps its button.
    EXPECT_EQ("1110000 1110000", Shown());
    EXPECT_TRUE(Shown("gamesite"));
    EXPECT_EQ(str("https://www.example.com/games/clockmakers-attic"), xsell->GetGameLink(3));
    EXPECT_EQ(str("https://www.example.com/"), xsell->GetSiteLink());

    // Buttons and logos were given by their centres.
    TRect box, button, logo;
    xsell->GetWindowRect(&box);
    Find("xsellbutton1")->GetWindowRect(&button);
    EXPECT_EQ(TPoint(box.left + 700, box.top + 92 + 26),
              TPoint((button.left + button.right) / 2, (button.top + button.bottom) / 2));
    Find("sitelogo")->GetWindowRect(&logo);
    EXPECT_EQ(TPoint(box.left + 80, box.top + 540),
              TPoint((logo.left + logo.right) / 2, (logo.top + logo.bottom) / 2));
}

TEST_F(XSellTest, ALinkClickReachesTheBrowserLauncherAsOneArgument) {
    OpenDialog("xsell/xsell.lua");
    TText* text = Find<TText>("descrip2");
    ASSERT_NE(nullptr, text);
    TPoint link = LinkPoint(text, "xsellbutton2");
    ASSERT_GE(link.x, 0);
    TPoint at = OnScreen(text, link);
    Click(at.x, at.y);
    Turn();
    EXPECT_EQ((std::vector<Args>{{"xdg-open", "https://www.example.com/games/glass-orchard"}}), launched);

    // The site's button opens the site.
    launched.clear();
    TPoint site = Centre(Find("gamesite"));
    Click(site.x, site.y);
    Turn();
    EXPECT_EQ((std::vector<Args>{{"xdg-open", "https://www.example.com/"}}), launched);
}

TEST_F(XSellTest, TwoGamesWithoutASiteLink) {
    OpenEdge("xsell/two.xml");
    TXSellWindow* xsell = Find<TXSellWindow>("xs");
    xsell->SetupXSell();
    EXPECT_EQ("1100000 1100000", Shown());
    EXPECT_FALSE(Shown("gamesite"));
    // An empty link text gives the description alone.
    EXPECT_EQ("Game 1 <u><font color=\"003cff\"><a id='xsellbutton1'>More 1</a></font></u>",
              Text(Find("descrip1")));
    EXPECT_EQ("Game 2", Text(Find("descrip2")));
    EXPECT_EQ("", Text(Find("centertext1")));

    xsell->LaunchGameLink(2);
    // No site link, out-of-range numbers and unused entries open nothing.
    for (int n : {0, 3, 7, 8, -1}) xsell->LaunchGameLink(n);
    EXPECT_EQ((std::vector<Args>{{"xdg-open", "https://example.com/2"}}), launched);
}

TEST_F(XSellTest, GamesAfterTheSeventhAreIgnored) {
    OpenEdge("xsell/nine.xml");
    TXSellWindow* xsell = Find<TXSellWindow>("xs");
    xsell->SetupXSell();
    EXPECT_EQ("1111111 1111111", Shown());
    EXPECT_TRUE(Shown("gamesite"));
    EXPECT_EQ(str("https://example.com/7"), xsell->GetGameLink(7));
    EXPECT_TRUE(LogHas("more than 7 games"));
    EXPECT_EQ("First", Text(Find("centertext1")));
    EXPECT_EQ("Second", Text(Find("centertext2")));
    // A child of another kind gets no text, but its link is kept.
    EXPECT_EQ("<not a text>", Text(Find("descrip3")));
    EXPECT_EQ(str("https://example.com/3"), xsell->GetGameLink(3));
}

TEST_F(XSellTest, AMissingFileOrOneWithoutXsellHidesEveryEntry) {
    for (char const* config : {"xsell/none.xml", "xsell/noroot.xml"}) {
        SCOPED_TRACE(config);
        OpenEdge(config);
        TXSellWindow* xsell = Find<TXSellWindow>("xs");
        xsell->SetupXSell();
        EXPECT_EQ("0000000 0000000", Shown());
        EXPECT_TRUE(Shown("gamesite"));
        for (int n = 0; n <= 7; ++n) xsell->LaunchGameLink(n);
        EXPECT_TRUE(launched.empty());
        Run("CloseWindow(nil)");
        for (int i = 0; i < 4; ++i) Turn();
    }
    EXPECT_TRUE(LogHas("Cross-sell: cannot read xsell/none.xml"));
    EXPECT_TRUE(LogHas("Cross-sell: xsell/noroot.xml has no \"xsell\" element"));
}

TEST_F(XSellTest, AddressesOtherThanWebAndMailAreRefused) {
    OpenEdge("xsell/unsafe.xml");
    TXSellWindow* xsell = Find<TXSellWindow>("xs");
    xsell->SetupXSell();
    xsell->LaunchGameLink(1);
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(LogHas("OpenBrowser: refused to open \"file:///etc/passwd\""));
    xsell->LaunchGameLink(0);
    EXPECT_EQ((std::vector<Args>{{"xdg-open", "https://example.com/site"}}), launched);
}

TEST_F(XSellTest, ButtonsArePlacedByTheirCentres) {
    // At the screen's origin, screen and parent coordinates agree: 100 x 40 at (300, 250)
    // moves to (250, 230), with or without autoexpand.
    for (bool autoexpand : {false, true}) {
        SCOPED_TRACE(autoexpand);
        OpenEdge("xsell/nine.xml", autoexpand);
        Find<TXSellWindow>("xs")->SetupXSell();
        TRect rect;
        Find("xsellbutton1")->GetWindowRect(&rect);
        EXPECT_EQ(TRect(250, 230, 350, 270), rect);
        Find("gamesite")->GetWindowRect(&rect);
        EXPECT_EQ(TRect(560, 590, 640, 610), rect);
        Run("CloseWindow(nil)");
        for (int i = 0; i < 4; ++i) Turn();
    }
    // Elsewhere, autoexpand keeps the centre inside the parent.
    OpenEdge("xsell/nine.xml", true);
    TXSellWindow* xsell = Find<TXSellWindow>("xs");
    xsell->SetWindowPos(40, 30);
    xsell->SetupXSell();
    TRect rect;
    Find("xsellbutton1")->GetWindowRect(&rect);
    EXPECT_EQ(TRect(290, 260, 390, 300), rect);
}

TEST_F(XSellTest, TheScriptFunctionsDoNothingOnceTheWindowIsGone) {
    OpenEdge("xsell/two.xml");
    Find<TXSellWindow>("xs")->SetupXSell();
    Run("CloseWindow(nil)");
    for (int i = 0; i < 4; ++i) Turn();
    ASSERT_EQ(nullptr, Find<TXSellWindow>("xs"));
    EXPECT_EQ(nullptr, TXSellWindow::GetBoundWindow());
    // Run on the main state: the dialog has ended.
    Run("SetupXSell(); LaunchGameLink(1); lateCalls = 'done'");
    EXPECT_EQ("done", Global("lateCalls"));
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(LogHas("LaunchGameLink: the cross-sell window no longer exists"));
}

// The relative luminance of an sRGB colour (0..255 channels) and the contrast of two of them.
double XSellLuminance(int r, int g, int b) {
    auto linear = [](int c) {
        double const v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
double XSellContrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST_F(XSellTest, TheSampleDialogsTextsAndLinksReadOnItsPanel) {
    OpenDialog("xsell/xsell.lua");
    TWindow* panel = Find("panel");
    ASSERT_NE(nullptr, panel);
    TRect box, underneath;
    Find("xsell")->GetWindowRect(&box);
    panel->GetWindowRect(&underneath);
    EXPECT_EQ(box, underneath);  // the panel lies under the whole dialog
    for (int i = 0; i < 3; ++i) {
        manager->InvalidateScreen();
        Turn();
    }
    std::vector<unsigned char> rgba(1024 * 768 * 4);
    glFinish();
    glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    auto channel = [&](int x, int y, int c) {
        return rgba[(static_cast<size_t>(767 - y) * 1024 + x) * 4 + c];
    };
    // With VELMORA_SCREENSHOT set to a file name, the frame is also written there as a PNG.
    if (char const* file = std::getenv("VELMORA_SCREENSHOT")) {
        std::vector<uint32_t> argb(1024 * 768);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                argb[static_cast<size_t>(y) * 1024 + x] = 0xFF000000u | (uint32_t(channel(x, y, 0)) << 16) |
                                                          (uint32_t(channel(x, y, 1)) << 8) |
                                                          channel(x, y, 2);
        imagefixtures::WritePng(file, 1024, 768, argb);
    }

    TRect text;
    Find("descrip2")->GetWindowRect(&text);
    // The ground between two entries, and the ink of the description and of its link.
    int const gx = text.left + 4;
    int const gy = text.top - 4;
    double const ground = XSellLuminance(channel(gx, gy, 0), channel(gx, gy, 1), channel(gx, gy, 2));
    int ink = 0;
    int link = 0;
    for (int y = text.top; y < text.bottom; ++y) {
        for (int x = text.left; x < text.right; ++x) {
            int const r = channel(x, y, 0), g = channel(x, y, 1), b = channel(x, y, 2);
            if (b > r + 100 && b > g + 60) ++link;
            if (r < 90 && g < 70 && b < 50) ++ink;
        }
    }
    EXPECT_GT(link, 20);
    EXPECT_GT(ink, 100);
    // The link colour (003cff) and the text's dark brown both stand out from the panel.
    EXPECT_GE(XSellContrast(ground, XSellLuminance(0x00, 0x3c, 0xff)), 4.5);
    EXPECT_GE(XSellContrast(ground, XSellLuminance(41, 26, 10)), 4.5);
}

}  // namespace
