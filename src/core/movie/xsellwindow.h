// The window behind a dialog that advertises other games: up to seven entries (a
// description with an underlined link), the publisher's site, two centred texts and logos.
// The dialog script places named children in it; the texts and web addresses come from an
// XML file ("xsell/xsell.xml" unless the style names another). The window binds two script
// functions, "SetupXSell" and "LaunchGameLink", to itself while it exists.
#pragma once

#include "core/base/str.h"
#include "core/window/window.h"

TWindow* TXSellWindowDynamicCreate();

class TXSellWindow : public TWindow {
    VELMORA_IDENTITY_WITH_FACTORY(TXSellWindow, TWindow)

public:
    static constexpr int kMaxEntries = 7;

    // Binds "SetupXSell" and "LaunchGameLink" of the window script to this window (a later
    // cross-sell window takes them over).
    TXSellWindow();
    // Unbinds the two functions when they are still this window's: later calls do nothing.
    ~TXSellWindow() override;

    // Reads the style keys "config" (the XML file) and "autoexpand".
    void Init(TWindowStyle& style) override;

    // Fills the entries' texts from the XML file, hides the unused ones and places the
    // buttons and logos by their centres.
    void SetupXSell();
    // Opens game link n (1..7), or the site link for 0, in the user's web browser. An empty
    // link or another number does nothing.
    void LaunchGameLink(int n);

    str const& GetGameLink(int n) const { return mGameLinks[n - 1]; }
    str const& GetSiteLink() const { return mSiteLink; }
    str const& GetConfig() const { return mConfig; }
    bool GetAutoExpand() const { return mAutoExpand; }

    // The window the two script functions are bound to; null when none is.
    static TXSellWindow* GetBoundWindow() { return mBound; }

private:
    void Hide(str const& name);
    void PlaceByCentre(str const& name);

    static TXSellWindow* mBound;

    str mGameLinks[kMaxEntries];
    str mSiteLink;
    str mConfig = "xsell/xsell.xml";
    bool mAutoExpand = false;
};
