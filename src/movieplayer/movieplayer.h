// The movie window: a borderless GTK window holding a web view with the Flash player, driven by
// the game over its standard input and answering on its standard output (see moviemessage.h).
// Operations: "serve"/"forget" a file, "show" over the game window, "load" a page, "eval" a
// script, "refresh", "hide", "warmup" and "record" (answered with the record of the page's
// states, for the game's log); its own close is sent back as the event "close", and
// each read of a served file by the page as the event "read" with the file's path (the movie's
// file read: its page has started the movie).
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "movieplayer/childactivity.h"
#include "movieplayer/loopwatch.h"
#include "movieplayer/moviemessage.h"
#include "movieplayer/moviescheme.h"
#include "movieplayer/pagerecord.h"
#include "movieplayer/startwatch.h"

class TMoviePlayer {
public:
    // The page the window rests on: black, with the player's code loaded (it takes seconds to
    // compile), so that a movie page's body goes into it and plays at once.
    static constexpr char const* kRestPath = "/velmora-page.html";
    // The empty movie the resting page plays, so that the player compiles its code ahead.
    static constexpr char const* kWarmUpPath = "/velmora-warmup.swf";
    // How often a page is renewed (its web process ended and the page loaded in a new one) for
    // one movie, or between two movies.
    static constexpr int kMaxRenewals = 2;
    // The most of a page's errors that go in the record.
    static constexpr int kMaxPageMessages = 6;

    // Messages come in on inFd and go out on outFd; the player's files are in playerFolder.
    TMoviePlayer(int inFd, int outFd, std::string const& playerFolder);
    ~TMoviePlayer();
    TMoviePlayer(TMoviePlayer const&) = delete;
    TMoviePlayer& operator=(TMoviePlayer const&) = delete;

    // Runs until the game closes the pipe or asks the program to end.
    void Run();

private:
    static gboolean OnInput(GIOChannel* channel, GIOCondition condition, gpointer self);
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean OnFocus(GtkWidget*, GdkEventFocus* event, gpointer self);
    static gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer self);
    static void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                       gpointer self);
    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                  gpointer);
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self);
    static void OnEvaluated(GObject* view, GAsyncResult* result, gpointer self);
    static void OnMovieBodySwapped(GObject* view, GAsyncResult* result, gpointer self);
    static void OnRested(GObject* view, GAsyncResult* result, gpointer self);
    static gboolean OnLoadCurrentPage(gpointer self);
    static void OnPageMessage(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self);
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);

    void Handle(TMovieMessage const& message);
    void Reply(TMovieMessage message);
    void Place(TMovieMessage const& message, size_t first);
    // Starts loading the page (answered at once: the page loads meanwhile, and the game learns
    // from the reads of its files that it has started).
    void LoadPage(std::string const& html);
    // Puts the movie's page in the view: its body into the resting page, else the page itself.
    // The body waits while the resting page loads, or while its player is still loading its
    // movie (a player taken away in the midst of its start breaks the player's code that the
    // page's players share).
    void ShowMoviePage();
    // The resting page's load has finished or failed: a movie's page waiting for it follows.
    void RestingPageDone();
    // Loads the resting page afresh: the player loads and starts with it.
    void LoadRestingPage();
    // Loads the movie's page itself, at the resting page's address (the player loads with it).
    void LoadMoviePage();
    // Loads the page of the moment: the movie's, or the resting page between movies.
    void LoadCurrentPage();
    // Ends the web process (where there is one) and loads the page of the moment in a new one;
    // at most kMaxRenewals times for a movie, or between two movies.
    // False when the page has been renewed that often already.
    bool RenewPage(std::string const& why);
    // Counts a renewal, with a line; false (and a line) when there have been kMaxRenewals.
    bool TakeRenewal(std::string const& why);
    // The script that puts the body in the page and gives the page the location of url; the page
    // answers "busy" instead while one of its players is still loading its movie.
    static std::string SwapScript(std::string const& url, std::string const& body);
    // Gives the window the keyboard where no window manager does (on a bare X display); the
    // window is on view.
    void TakeKeyboardWithoutWindowManager();
    // Puts the resting page's body back (the movie goes; the player's code stays) and gives the
    // page the location of url; a page whose player is still starting loads url itself instead.
    void Rest(std::string const& url);
    // The page has moved on in its start: a load event, a file served, a word from the page.
    void Step();
    // The page has read a file of the game's: it has started its movie.
    void MovieStarted();
    // The page's start is over: the movie's page has started its movie, the resting page's player
    // has loaded its movie (between movies).
    bool IsStarted() const;
    // A page's start begins (a page loads, a body goes in): it is watched until it is over.
    void WatchStart();
    // The page reported an error: before its movie has started, the page is renewed.
    void PageError(std::string const& text);
    // The page's states now and the record of what it went through lately, as one line.
    std::string DescribePage() const;
    // Notes it in the record (and in the log under VELMORA_MOVIE_DEBUG=1).
    void Note(std::string text);
    // What the program is doing, for the record of a loop that stood still.
    void Doing(std::string what);

    int mInFd;
    int mOutFd;
    TMovieScheme mScheme;
    TMovieMessageReader mReader;
    GMainLoop* mLoop = nullptr;
    WebKitWebContext* mContext = nullptr;
    GtkWidget* mWindow = nullptr;
    WebKitWebView* mView = nullptr;
    bool mFullscreen = false;
    // The keys passed on that are down: a second press is the key repeating.
    std::set<std::string> mKeysDown;
    // The display's time of the last press and release passed on, by key code.
    std::map<guint16, guint32> mPressesPassed;
    std::map<guint16, guint32> mReleasesPassed;
    // The view shows the resting page (or a movie page put into it), loaded.
    bool mResting = false;
    // The resting page is loading afresh; a movie's page that comes meanwhile waits for it.
    bool mRestLoading = false;
    // The movie's body waits to go into the resting page.
    bool mPagePending = false;
    // The page's player has loaded its movie (its body can go).
    bool mPlayerLoaded = false;
    // A load was asked for and has not committed: the page on view is going (what it says or
    // asks for says nothing of the page to come).
    bool mReplacing = false;
    // The view's current load failed (or was cut short by the next one).
    bool mLoadFailed = false;
    // The page of the movie playing (empty between movies), and whether its page has read a
    // file of the game's.
    std::string mMoviePage;
    bool mMovieStarted = false;
    // The web process is being ended by the program; the page of the moment loads in a new one
    // once it has (mLoadSource).
    bool mEnding = false;
    guint mLoadSource = 0;
    // The address of the last rest asked for.
    std::string mRestUrl;
    // The renewals made for this movie, or since the last one.
    int mRenewals = 0;
    // Minimised because the game went to the back (a hidden window could not be brought back).
    bool mIconified = false;
    // Shown over the game's window and not on view yet: it takes the keyboard once it is.
    bool mTakeKeyboard = false;
    // The page's errors noted since its load started: a few, so that a page erring on every
    // frame does not push the rest out of the record.
    int mPageMessages = 0;
    // How often the web view's process has ended.
    int mWebProcessEnds = 0;
    TPageRecord mRecord;
    bool mDebug = false;
    // The view's last load event, with its address and time.
    std::string mLastLoadEvent;
    // What the program did last, with its time.
    std::string mDoing;
    // What the web view's processes do, and the start of the page on view.
    TChildActivity mActivity;
    std::unique_ptr<TStartWatch> mStartWatch;
    std::unique_ptr<TLoopWatch> mLoopWatch;
};
