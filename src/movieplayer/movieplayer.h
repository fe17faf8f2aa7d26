// The movie window: a borderless GTK window holding a web view with the Flash player, driven by
// the game over its standard input and answering on its standard output (see moviemessage.h).
// Operations: "serve"/"forget" a file, "show" over the game window, "load" a page, "eval" a
// script, "refresh", "hide" and "warmup"; its own close is sent back as the event "close".
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <set>
#include <string>

#include "movieplayer/moviemessage.h"
#include "movieplayer/moviescheme.h"

class TMoviePlayer {
public:
    // The page the window rests on: black, with the player's code loaded (it takes seconds to
    // compile), so that a movie page's body goes into it and plays at once.
    static constexpr char const* kRestPath = "/velmora-page.html";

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
    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                  gpointer);
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self);
    static void OnEvaluated(GObject* view, GAsyncResult* result, gpointer self);
    static void OnPageSwapped(GObject* view, GAsyncResult* result, gpointer self);
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);

    void Handle(TMovieMessage const& message);
    void Reply(TMovieMessage message);
    void Place(TMovieMessage const& message, size_t first);
    void AnswerLoad(char const* outcome);
    void LoadPage(std::string const& html);
    // Empties the resting page (the player goes) and gives it the location of url.
    void Rest(std::string const& url);

    int mInFd;
    int mOutFd;
    TMovieScheme mScheme;
    TMovieMessageReader mReader;
    GMainLoop* mLoop = nullptr;
    GtkWidget* mWindow = nullptr;
    WebKitWebView* mView = nullptr;
    bool mFullscreen = false;
    // The keys passed on that are down: a second press is the key repeating.
    std::set<std::string> mKeysDown;
    bool mLoadPending = false;
    // The view shows the resting page (or a movie page put into it), loaded and ready.
    bool mResting = false;
};
