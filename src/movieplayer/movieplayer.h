// The movie window: a borderless GTK window holding a web view with the Flash player, driven by
// the game over its standard input and answering on its standard output (see moviemessage.h).
// Operations: "serve"/"forget" a file, "show" over the game window, "load" a page, "eval" a
// script, "refresh", "hide", "warmup", "reload" (the movie's page afresh, for one that has not
// started its movie in time, unless its start is going on) and "record" (answered with the record
// of the page's states, for the game's log); its own close is sent back as the event "close", and
// each read of a served file by the page as the event "read" with the file's path (the movie's
// file read: its page has started the movie).
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "movieplayer/moviemessage.h"
#include "movieplayer/moviescheme.h"
#include "movieplayer/pagerecord.h"

class TMoviePlayer {
public:
    // The page the window rests on: black, with the player's code loaded (it takes seconds to
    // compile), so that a movie page's body goes into it and plays at once.
    static constexpr char const* kRestPath = "/velmora-page.html";
    // The empty movie the resting page plays, so that the player compiles its code ahead.
    static constexpr char const* kWarmUpPath = "/velmora-warmup.swf";
    // How often one movie's page is loaded again after the web view's process died.
    static constexpr int kMaxMovieRestarts = 2;
    // How long the web view's process has to answer before a page is loaded afresh; one that
    // does not is ended, and the page loads in a new one.
    static constexpr unsigned kProbeTimeoutMs = 5000;
    // The most of a page's errors that go in the record.
    static constexpr int kMaxPageMessages = 6;
    // How long a page's player may compile its code before it counts as stuck: a cold start
    // takes seconds (20 to 40 on a busy machine); one seen stuck had its page idle and its web
    // process answering, with no end in two minutes. A stuck player's web process is ended, once
    // for a movie, and a movie's page loads in a new one. VELMORA_MOVIE_COMPILE_LIMIT_MS gives
    // another limit (tests).
    static constexpr unsigned kCompileLimitMs = 50000;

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
    static void OnPageSwapped(GObject* view, GAsyncResult* result, gpointer self);
    static void OnProbeAnswered(GObject* view, GAsyncResult* result, gpointer self);
    static gboolean OnProbeTimeout(gpointer self);
    static gboolean OnCompileTimeout(gpointer self);
    static void OnPageMessage(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self);
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);

    void Handle(TMovieMessage const& message);
    void Reply(TMovieMessage message);
    void Place(TMovieMessage const& message, size_t first);
    // Starts loading the page (answered at once: the page loads meanwhile, and the game learns
    // from the reads of its files that it has started).
    void LoadPage(std::string const& html);
    // Puts the movie's page in the view: into the resting page when its player has started,
    // else loaded itself.
    void ShowMoviePage();
    // The resting page's load has finished or failed: a movie's page waiting for it follows.
    void RestingPageDone();
    // Loads the resting page afresh: the player loads and starts with it.
    void LoadRestingPage();
    // Loads the movie's page itself, at the resting page's address (the player loads with it).
    void LoadMoviePage();
    // Loads the movie's page afresh, by itself, once its web process has answered (or in a new
    // web process when it does not): whatever state the page was stuck in is left behind. A page
    // whose start is going on (its player compiling its code, or a step of the start made since
    // the reload was asked for) waits on instead, in a web process that answers.
    void ReloadMoviePage();
    void LoadMoviePageAfresh();
    // Ends the web view's process; a movie's page loads in a new one.
    void EndWebProcess();
    // The page on view has been served its player's code, which its player compiles now
    // (watched for kCompileLimitMs), or its player is no longer compiling it.
    void PlayerCompiles(bool compiling);
    // Drops a question to the web process that has not been answered yet.
    void CancelProbe();
    // Gives the window the keyboard where no window manager does (on a bare X display); the
    // window is on view.
    void TakeKeyboardWithoutWindowManager();
    // Puts the resting page's body back (the movie goes; the player's code stays) and gives the
    // page the location of url.
    void Rest(std::string const& url);
    // The page's states now and the record of what it went through lately, as one line.
    std::string DescribePage() const;
    // Notes it in the record (and in the log under VELMORA_MOVIE_DEBUG=1).
    void Note(std::string text);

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
    // The player of the resting page has started: it asked for the warm-up movie. Until then a
    // movie's body is not put into the page (the player would drop it while it starts).
    bool mPlayerStarted = false;
    // The resting page is loading afresh; a movie's page that comes meanwhile waits for it and
    // its player.
    bool mRestLoading = false;
    bool mPagePending = false;
    // A load was asked for and has not committed: the page on view is going (what its player
    // asks for says nothing of the page to come).
    bool mReplacing = false;
    // The view's current load failed (or was cut short by the next one).
    bool mLoadFailed = false;
    // The page of the movie playing (empty between movies), loaded again when the web view's
    // process dies, a limited number of times.
    std::string mMoviePage;
    int mMovieRestarts = 0;
    // Minimised because the game went to the back (a hidden window could not be brought back).
    bool mIconified = false;
    // Shown over the game's window and not on view yet: it takes the keyboard once it is.
    bool mTakeKeyboard = false;
    // The timer of the question to the web process before a page is loaded afresh; 0 when none
    // is waiting.
    guint mProbeTimer = 0;
    // The page on view has been served its player's code and the player has not started since:
    // it compiles the code (since the time noted); the timer ends a compile that does not.
    bool mPlayerCompiling = false;
    std::string mPlayerCodeServedAt;
    guint mCompileTimer = 0;
    unsigned mCompileLimitMs = kCompileLimitMs;
    // A stuck player's web process has been ended for this movie (or before any): the pages
    // after it compile as long as they take, so that a machine too busy to compile within the
    // limit still plays the movie.
    bool mStuckEnded = false;
    // The page's errors noted since its load started: a few, so that a page erring on every
    // frame does not push the rest out of the record.
    int mPageMessages = 0;
    // The steps of a movie's start made (the player's code served, the player started, the
    // movie's page put in place, a file of the game's read), and their count when the last
    // reload was asked for.
    int mStartSteps = 0;
    int mStartStepsAtReload = 0;
    // How often the web view's process has ended.
    int mWebProcessEnds = 0;
    TPageRecord mRecord;
    bool mDebug = false;
    // The view's last load event, with its address and time.
    std::string mLastLoadEvent;
};
