// The movie window: a borderless GTK window holding a web view with the Flash player, driven by
// the game over its standard input and telling the game what happens on its standard output (see
// moviemessage.h). The game never waits on it: no operation has an answer, and what the game
// needs comes as events that it reads when it looks.
// Operations: "serve"/"forget" a file, "show" over the game window, "load" a movie's page (with
// the movie's file), "refresh", "hide", "warmup" and "quit".
// Events: "close" (the window's close), "read" and a served file's path (the page read it; the
// movie's own file read: its page has started the movie), "went" and a served file's path (the
// page went to it: the loader goes to the movie's end page once the movie is over), "failed",
// the movie's end page, why and the page's record (the movie's page stuck, or lost its web
// process, once too often: the movie cannot go on), "hidden" and the window's last place (after "hide"),
// "record" and the record of what the page went through (as it changes, for the game's log),
// "beat" (every second: the program is there), and the keys, clicks and focus passed on to the
// game.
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
#include "movieplayer/pagewatch.h"

class TMoviePlayer {
public:
    // The page the window rests on: black, with the player's code loaded (it takes seconds to
    // compile), so that a movie page's body goes into it and plays at once.
    static constexpr char const* kRestPath = "/velmora-page.html";
    // The empty movie the resting page plays, so that the player compiles its code ahead.
    static constexpr char const* kWarmUpPath = "/velmora-warmup.swf";
    // How often a page is renewed (its web process ended and the page loaded in a new one) for
    // one movie, or between two movies; a page stuck once more is given up.
    static constexpr int kMaxRenewals = 2;
    // The most of a page's errors that go in the record.
    static constexpr int kMaxPageMessages = 6;
    // How long the record waits for more notes before it goes to the game.
    static constexpr guint kRecordDelayMs = 200;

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
    static void OnSwapped(GObject* view, GAsyncResult* result, gpointer pending);
    static void OnPageMessage(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self);
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static gboolean OnBeat(gpointer self);
    static gboolean OnSendRecord(gpointer self);

    void Handle(TMovieMessage const& message);
    void Tell(TMovieMessage message);
    void Place(TMovieMessage const& message, size_t first);
    void Hide();
    // Takes the movie's page, the movie's file (its page has started once it has read it) and its
    // end page (the movie is over once its page goes there).
    void LoadPage(std::string const& html, std::string const& moviePath, std::string const& endPath);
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
    // The page went to a file of the game's, which the game learns of: the loader goes to the
    // movie's end page once the movie is over, and the view rests.
    void WentTo(std::string const& path);
    // The way out of a page that is stuck or has lost its web process: the page is renewed (its
    // web process ended, where there still is one, and the page of the moment loaded in a new
    // one) at most kMaxRenewals times for a movie, or between two movies; after that it is given
    // up: its web process is ended, a movie playing fails (the game ends it), and the view waits
    // for the next page in a new process.
    void WayOut(std::string const& why);
    // Ends the web process, where there is one; its end is the program's own.
    void EndWebProcess();
    // The script that puts the body in the page; the page answers "busy" instead while one of its
    // players is still loading its movie.
    static std::string SwapScript(std::string const& body);
    // Runs a swap script; its answer comes to OnSwapped, tagged with the page it was meant for.
    void Swap(std::string const& body, bool rest);
    // Gives the window the keyboard where no window manager does (on a bare X display); the
    // window is on view.
    void TakeKeyboardWithoutWindowManager();
    // Puts the resting page's body back (the movie goes; the player's code stays); a page whose
    // player is still starting loads the resting page afresh instead.
    void Rest();
    // The page has moved on: a load event, a file served, a word from the page.
    void Step();
    // The page's start is over: the movie's page has read the movie's file, the resting page's
    // player has loaded its movie (between movies).
    bool IsStarted() const;
    // The page reported an error: a trap of the player's code renews the page.
    void PageError(std::string const& text);
    // The page's states now and the record of what it went through lately, as one line.
    std::string DescribePage() const;
    // Notes it in the record (and in the log under VELMORA_MOVIE_DEBUG=1); the record goes to the
    // game shortly.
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
    // The page of the movie playing, the movie's file and its end page (empty between movies, and
    // once the movie is over), and whether the page has read the movie's file.
    std::string mMoviePage;
    std::string mMoviePath;
    std::string mEndPath;
    bool mMovieStarted = false;
    // The view holds a movie's body (put into the resting page, or the movie's page itself), or
    // is on its way to.
    bool mMovieBodyIn = false;
    // The program is ending the web process.
    bool mEnding = false;
    // Counts the pages asked for and the web processes ended: a script's answer meant for an
    // earlier page says nothing of the page on view.
    unsigned mPageNumber = 0;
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
    guint mRecordSource = 0;
    guint mBeatSource = 0;
    bool mDebug = false;
    // The view's last load event, with its address and time.
    std::string mLastLoadEvent;
    // What the program did last, with its time.
    std::string mDoing;
    // What the web view's processes do, and the page on view.
    TChildActivity mActivity;
    std::unique_ptr<TPageWatch> mPageWatch;
    std::unique_ptr<TLoopWatch> mLoopWatch;
};
