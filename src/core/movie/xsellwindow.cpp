/*
 * Fills a dialog's named child windows from an XML file and opens the web links read from it. Init
 * picks the file, so it has to run before SetupXSell for the style's choice to count; SetupXSell
 * then sets the texts, stores the links, hides unused entries and moves buttons and logos.
 * LaunchGameLink works from those stored links and does nothing while they are empty. The script
 * reaches both through bindings that belong to one window at a time, tracked in mBound.
 */
#include "core/movie/xsellwindow.h"

#include "core/base/debug.h"
#include "core/math/point.h"
#include "core/math/rect.h"
#include "core/platform/platform.h"
#include "core/script/luabind.h"
#include "core/widgets/text.h"
#include "core/window/windowmanager.h"
#include "core/window/windowscript.h"
#include "core/window/windowstyle.h"
#include "core/xml/xmlnode.h"

VELMORA_WINDOW_FACTORY(TXSellWindow)

TXSellWindow* TXSellWindow::mBound = nullptr;

namespace {

// Null when there is no window manager, window script or Lua state; the constructor and destructor
// then leave the bindings alone.
lua_State* ScriptState() {
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindowScript* script = manager ? manager->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
}

// What the two functions do once their window is gone.
void SetupWithoutWindow() {
    WriteDbg("SetupXSell: the cross-sell window no longer exists");
}

void LaunchWithoutWindow(int) {
    WriteDbg("LaunchGameLink: the cross-sell window no longer exists");
}

str Numbered(char const* format, int n) {
    return str::getFormatted(format, n);
}

}  // namespace

TXSellWindow::TXSellWindow() {
    mBound = this;
    if (lua_State* L = ScriptState()) {
        LuaBindMethod(L, "SetupXSell", this, &TXSellWindow::SetupXSell);
        LuaBindMethod(L, "LaunchGameLink", this, &TXSellWindow::LaunchGameLink);
    }
}

TXSellWindow::~TXSellWindow() {
    // A later window has taken the two names over, and unbinding here would cut that window off.
    if (mBound != this) return;
    mBound = nullptr;
    if (lua_State* L = ScriptState()) {
        // The names are bound to free functions rather than left as they are, since the old
        // bindings point at this object and a late script call would reach a destroyed window.
        LuaBindFunction(L, "SetupXSell", &SetupWithoutWindow);
        LuaBindFunction(L, "LaunchGameLink", &LaunchWithoutWindow);
    }
}

void TXSellWindow::Init(TWindowStyle& style) {
    TWindow::Init(style);
    mConfig = style.GetString("config", "xsell/xsell.xml");
    mAutoExpand = style.GetBool("autoexpand", false);
}

void TXSellWindow::Hide(str const& name) {
    if (TWindow* window = GetChildWindow(name, -1))
        window->SetFlags(window->GetFlags() & ~static_cast<uint32_t>(kVisible));
}

// Takes the child's current top left corner as the point its centre should have, and moves it up
// and left by half its size. A button of 80 x 40 at (200, 100) goes to (160, 80). The move starts
// from the current position, so a repeated call shifts the child again. A name without a child is
// skipped.
void TXSellWindow::PlaceByCentre(str const& name) {
    TWindow* window = GetChildWindow(name, -1);
    if (!window) return;
    TRect rect;
    window->GetWindowRect(&rect);
    TPoint topLeft(rect.left, rect.top);
    TPoint bottomRight(rect.right, rect.bottom);
    if (mAutoExpand && window->GetParent()) {
        // Both corners are converted, so that the size below is measured in the same coordinates
        // as the position.
        window->GetParent()->ScreenToClient(&topLeft);
        window->GetParent()->ScreenToClient(&bottomRight);
    }
    int width = bottomRight.x - topLeft.x;
    int height = bottomRight.y - topLeft.y;
    window->SetWindowPos(topLeft.x - width / 2, topLeft.y - height / 2);
}

void TXSellWindow::SetupXSell() {
    TXmlNode document;
    TXmlNode* root = nullptr;
    // On either failure root stays null and entries stays 0, so the loop further down hides all
    // the numbered entries.
    if (!document.ParseFile(mConfig.c_str())) {
        WriteDbg("Cross-sell: cannot read %s", mConfig.c_str());
    } else if (!(root = document.GetChild("xsell"))) {
        WriteDbg("Cross-sell: %s has no \"xsell\" element", mConfig.c_str());
    }

    int entries = 0;
    bool siteLink = false;
    bool centerText = false;
    bool tooMany = false;
    if (root) {
        str name;
        TXmlNode* child = nullptr;
        root->ResetChildren();
        while (root->GetNextChild(&name, &child)) {
            if (name == "gameinfo") {
                if (entries == kMaxEntries) {
                    if (!tooMany) {
                        WriteDbg("Cross-sell: %s has more than %d games; the rest are ignored",
                                 mConfig.c_str(), kMaxEntries);
                    }
                    tooMany = true;
                    // Goes on reading instead of stopping, because a "sitelink" or "centertext"
                    // element may still follow the surplus games.
                    continue;
                }
                // Entries are numbered from 1 in file order. The number is used up even when the
                // dialog has no matching "descrip" child, so link n still belongs to the nth game.
                int n = ++entries;
                if (TText* text = TWindow::GetCast<TText>(GetChildWindow(Numbered("descrip%d", n), -1))) {
                    str content = child->GetAttribute("description");
                    str linkText = child->GetAttribute("linktext");
                    if (!linkText.empty()) {
                        // The anchor's id equals the name of the entry's button, "xsellbutton2"
                        // for the second game.
                        content += " <u><font color=\"003cff\"><a id='" + Numbered("xsellbutton%d", n) +
                                   "'>" + linkText + "</a></font></u>";
                    }
                    text->SetText(content);
                }
                mGameLinks[n - 1] = child->GetAttribute("link");
            } else if (name == "sitelink" && !siteLink) {
                siteLink = true;
                mSiteLink = child->GetAttribute("link");
            } else if (name == "centertext" && !centerText) {
                centerText = true;
                if (TText* text = TWindow::GetCast<TText>(GetChildWindow("centertext1", -1)))
                    text->SetText(child->GetAttribute("text1"));
                if (TText* text = TWindow::GetCast<TText>(GetChildWindow("centertext2", -1)))
                    text->SetText(child->GetAttribute("text2"));
            }
        }
        if (!siteLink) Hide("gamesite");
    }

    // With three games in the file this hides entries 4 to 7, both description and button.
    for (int n = entries + 1; n <= kMaxEntries; ++n) {
        Hide(Numbered("descrip%d", n));
        Hide(Numbered("xsellbutton%d", n));
    }

    for (int n = 1; n <= kMaxEntries; ++n) PlaceByCentre(Numbered("xsellbutton%d", n));
    for (char const* name : {"sitelogo", "quazellogo", "gamesite"}) PlaceByCentre(name);
}

void TXSellWindow::LaunchGameLink(int n) {
    // 0 stands for the site link and 1 to kMaxEntries for the games, which are stored from index
    // 0.
    if (n < 0 || n > kMaxEntries) {
        WriteDbg("LaunchGameLink: no link %d", n);
        return;
    }
    str const& link = n == 0 ? mSiteLink : mGameLinks[n - 1];
    if (link.empty()) return;
    if (TPlatform* platform = TPlatform::GetInstance()) platform->OpenBrowser(link.c_str());
}
