#include "movieplayer/movieplayer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

// Last: Xlib's macros (None, Bool, Status ...) would break the headers above.
#include <gdk/gdkx.h>

namespace {

// Starts the web player on pages that hold a movie; the player reads its settings from
// window.RufflePlayer.config: drawn on a 2D canvas (the software GL of a headless display shows
// nothing through WebGL), no context menu, no splash, no overlays.
std::string PlayerScript(bool verbose) {
    std::string base = TMovieScheme::UrlOf(TMovieScheme::kPlayerPath);
    return "if (document.querySelector('object, embed')) {\n"
           "  window.RufflePlayer = window.RufflePlayer || {};\n"
           "  window.RufflePlayer.config = { publicPath: '" +
           base +
           "', preferredRenderer: 'canvas', contextMenu: 'off', autoplay: 'on', unmuteOverlay: 'hidden',\n"
           "    splashScreen: false, letterbox: 'on', warnOnUnsupportedContent: false, showSwfDownload: "
           "false,\n"
           "    openUrlMode: 'allow', allowNetworking: 'all', logLevel: '" +
           std::string(verbose ? "info" : "error") +
           "', backgroundColor: '#000000' };\n"
           "  var script = document.createElement('script');\n"
           "  script.src = '" +
           base +
           "ruffle.js';\n"
           "  document.head ? document.head.appendChild(script) : "
           "document.documentElement.appendChild(script);\n"
           "}\n";
}

// Tells the program that the page is there and what its players do: a beat every second (every
// two in a hidden window: a page that spins, or whose process is stopped, misses them); "loaded"
// once a player has loaded its movie (its body can go then: a player taken away in the midst of
// its start breaks the player's code that the page's players share), after the event's own task,
// so that the player has finished the load first; and, for the record, the page's uncaught errors
// and what its player reports as errors (a player that fails to start says why there only).
constexpr char const* kPageScript =
    "(function () {\n"
    "  var handlers = window.webkit && window.webkit.messageHandlers;\n"
    "  var handler = handlers && handlers.velmora;\n"
    "  if (!handler) return;\n"
    "  var post = function (text) { try { handler.postMessage(String(text).slice(0, 300)); } catch (e) {} "
    "};\n"
    "  window.addEventListener('error', function (event) { post('error: ' + event.message); });\n"
    "  window.addEventListener('unhandledrejection', function (event) {\n"
    "    post('unhandled rejection: ' + event.reason);\n"
    "  });\n"
    "  var error = console.error;\n"
    "  console.error = function () {\n"
    "    post('console: ' + Array.prototype.join.call(arguments, ' '));\n"
    "    return error.apply(console, arguments);\n"
    "  };\n"
    "  setInterval(function () { post('beat'); }, 1000);\n"
    "  document.addEventListener('loadeddata', function () {\n"
    "    setTimeout(function () { post('loaded'); }, 0);\n"
    "  }, true);\n"
    "})();\n";

// The page's messages that it is there and that a player has loaded its movie; the others are
// errors.
constexpr char const* kBeatMessage = "beat";
constexpr char const* kLoadedMessage = "loaded";

// A movie of one empty frame: loading it makes the player compile its code.
std::string WarmUpMovie() {
    // "FWS", version 6, length 17, an empty stage (a rectangle of 0-bit fields), 1 fps, one
    // frame, ShowFrame, End.
    static unsigned char const bytes[] = {'F',  'W',  'S',  6,    17,   0,    0,    0,   0x00,
                                          0x00, 0x01, 0x01, 0x00, 0x40, 0x00, 0x00, 0x00};
    return std::string(reinterpret_cast<char const*>(bytes), sizeof bytes);
}

// The resting page's body: the warm-up movie, in a corner of one pixel.
std::string WarmUpBody() {
    return "<object data=\"" + TMovieScheme::UrlOf(TMoviePlayer::kWarmUpPath) +
           "\" width=\"1\" height=\"1\"></object>";
}

constexpr char const* kPageStyle =
    "html, body { overflow: hidden !important; background-color: #000000 !important; }\n"
    "object, embed, ruffle-object, ruffle-embed { position: fixed !important; left: 0px !important;"
    " top: 0px !important; width: 100vw !important; height: 100vh !important; }";

// The text as a JavaScript string literal.
std::string Quoted(std::string const& text) {
    std::string out = "'";
    for (unsigned char c : text) {
        if (c == '\\' || c == '\'') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            g_snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else if (c == '<') {
            out += "\\x3c";  // never "</script>" in a script
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "'";
}

// What lies between the page's body tags; false when the page has no body.
bool BodyOf(std::string const& html, std::string* body) {
    size_t open = html.find("<body");
    size_t start = open == std::string::npos ? open : html.find('>', open);
    size_t end = start == std::string::npos ? start : html.rfind("</body>");
    if (end == std::string::npos || end < start) return false;
    *body = html.substr(start + 1, end - start - 1);
    return true;
}

// The modifiers of an input event passed on to the game: "s" shift, "c" control, "a" alt.
std::string ModifierLetters(guint state) {
    std::string letters;
    if (state & GDK_SHIFT_MASK) letters += 's';
    if (state & GDK_CONTROL_MASK) letters += 'c';
    if (state & GDK_MOD1_MASK) letters += 'a';
    return letters;
}

// The name the game knows a key by, for the keys that skip a movie; null for the others.
char const* SkipKeyName(guint keyval) {
    switch (keyval) {
        case GDK_KEY_Escape:
            return "escape";
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
            return "enter";
        case GDK_KEY_space:
            return "space";
        default:
            return nullptr;
    }
}

// The text of a script's value; empty, with the error in *error, when it has none.
std::string ScriptValue(GObject* view, GAsyncResult* result, std::string* error) {
    GError* failure = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &failure);
    std::string text;
    if (value) {
        gchar* string = jsc_value_to_string(value);
        text = string ? string : "";
        g_free(string);
        g_object_unref(value);
    } else {
        *error = failure ? failure->message : "no value";
    }
    if (failure) g_error_free(failure);
    return text;
}

// A swap script on its way: the answer is for the page it was sent to.
struct TPendingSwap {
    TMoviePlayer* player;
    unsigned page;
    bool rest;
};

int ToInt(std::string const& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

TMoviePlayer::TMoviePlayer(int inFd, int outFd, std::string const& playerFolder)
    : mInFd(inFd), mOutFd(outFd), mScheme(playerFolder) {
    mLoop = g_main_loop_new(nullptr, FALSE);

    // Nothing of the web view's is kept on disk (no caches, no site data): movie windows running
    // side by side, or one after the other, share no files.
    mContext = webkit_web_context_new_ephemeral();
    WebKitWebContext* context = mContext;
    mScheme.Install(context);
    // The player refuses to start under the C locale's empty language list.
    char const* languages[] = {"en-US", "en", nullptr};
    webkit_web_context_set_preferred_languages(context, languages);
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

    // VELMORA_MOVIE_DEBUG=1: the page's console and the player's messages go to the log.
    char const* debugSetting = std::getenv("VELMORA_MOVIE_DEBUG");
    bool const debug = debugSetting && *debugSetting == '1';
    mDebug = debug;
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    g_signal_connect(content, "script-message-received::velmora", G_CALLBACK(&TMoviePlayer::OnPageMessage),
                     this);
    webkit_user_content_manager_register_script_message_handler(content, "velmora");
    WebKitUserScript* errors =
        webkit_user_script_new(kPageScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, errors);
    webkit_user_script_unref(errors);
    WebKitUserScript* script =
        webkit_user_script_new(PlayerScript(debug).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    // No scroll bars: the page is exactly the window. The movie fills the window, its stage
    // scaled to fit and centred (the player's letterbox), as the game frames its own picture on a
    // display of another shape in full screen.
    WebKitUserStyleSheet* style = webkit_user_style_sheet_new(
        kPageStyle, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content, style);
    webkit_user_style_sheet_unref(style);

    mView = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
    g_object_unref(content);
    WebKitSettings* settings = webkit_web_view_get_settings(mView);
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, debug);
    GdkRGBA black = {0.0, 0.0, 0.0, 1.0};
    webkit_web_view_set_background_color(mView, &black);

    // Black from the moment the window maps: the theme's light window background would show
    // until the web view paints its first frame.
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "window, window * { background-color: #000000; }", -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    mWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(mWindow), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(mWindow), 1024, 768);
    gtk_container_add(GTK_CONTAINER(mWindow), GTK_WIDGET(mView));
    gtk_widget_show(GTK_WIDGET(mView));
    gtk_widget_realize(mWindow);
    // And the display server's own fill of the window as it maps, before GTK draws.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_set_background_rgba(gtk_widget_get_window(mWindow), &black);
    G_GNUC_END_IGNORE_DEPRECATIONS

    g_signal_connect(mWindow, "delete-event", G_CALLBACK(&TMoviePlayer::OnDelete), this);
    // The input filter: no right button, no Control with the left one (the player's menu).
    g_signal_connect(mView, "button-press-event", G_CALLBACK(&TMoviePlayer::OnButton), this);
    g_signal_connect(mView, "button-release-event", G_CALLBACK(&TMoviePlayer::OnButton), this);
    g_signal_connect(mWindow, "key-press-event", G_CALLBACK(&TMoviePlayer::OnKey), this);
    g_signal_connect(mWindow, "key-release-event", G_CALLBACK(&TMoviePlayer::OnKey), this);
    // The game's own window is hidden while a movie plays: whether the game is the active
    // application is this window's focus then.
    g_signal_connect(mWindow, "focus-in-event", G_CALLBACK(&TMoviePlayer::OnFocus), this);
    g_signal_connect(mWindow, "focus-out-event", G_CALLBACK(&TMoviePlayer::OnFocus), this);
    g_signal_connect(mWindow, "map-event", G_CALLBACK(&TMoviePlayer::OnMapped), this);
    g_signal_connect(mView, "web-process-terminated", G_CALLBACK(&TMoviePlayer::OnWebProcessTerminated),
                     this);
    g_signal_connect(mView, "context-menu", G_CALLBACK(&TMoviePlayer::OnContextMenu), this);
    g_signal_connect(mView, "load-changed", G_CALLBACK(&TMoviePlayer::OnLoadChanged), this);
    g_signal_connect(mView, "load-failed", G_CALLBACK(&TMoviePlayer::OnLoadFailed), this);
    g_signal_connect(mView, "decide-policy", G_CALLBACK(&TMoviePlayer::OnDecidePolicy), this);

    mScheme.ServeText(kWarmUpPath, WarmUpMovie(), "application/x-shockwave-flash");
    mScheme.OnAsked([this](std::string const& path) { Doing("serving " + path); });
    mScheme.OnAnswered([this](std::string const& path, bool served) {
        Note((served ? "served " : "not served ") + path);
        // Asked for by the page that a load is replacing: it says nothing of the page to come.
        if (!mReplacing) Step();
    });
    mScheme.OnFileServed([this](std::string const& path) {
        Tell({"event", "read", path});
        // The movie's own file read: its page has started the movie.
        if (mReplacing || mMoviePage.empty() || mMovieStarted || path != mMoviePath) return;
        mMovieStarted = true;
        Note("movie started");
    });
    mScheme.ServeText(
        kRestPath, "<html><body style=\"margin: 0px\" bgcolor='#000000'>" + WarmUpBody() + "</body></html>",
        "text/html");
    mPageWatch =
        std::make_unique<TPageWatch>([this] { return mActivity.Take(); }, [this] { return !IsStarted(); },
                                     [this](std::string const& seen) { WayOut(seen); },
                                     [this](std::string const& seen) { Note("the page " + seen); });
    mLoopWatch = std::make_unique<TLoopWatch>([this](gint64 ms) {
        Note("the program's loop stood still for " + std::to_string(ms) + " ms; what it did last: " + mDoing);
    });
    mBeatSource = g_timeout_add(1000, &TMoviePlayer::OnBeat, this);

    GIOChannel* channel = g_io_channel_unix_new(mInFd);
    g_io_add_watch(channel, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), &TMoviePlayer::OnInput,
                   this);
    g_io_channel_unref(channel);
}

TMoviePlayer::~TMoviePlayer() {
    mPageWatch.reset();
    mLoopWatch.reset();
    if (mRecordSource != 0) g_source_remove(mRecordSource);
    if (mBeatSource != 0) g_source_remove(mBeatSource);
    if (mWindow) gtk_widget_destroy(mWindow);
    g_object_unref(mContext);
    g_main_loop_unref(mLoop);
}

void TMoviePlayer::Run() {
    g_main_loop_run(mLoop);
}

gboolean TMoviePlayer::OnInput(GIOChannel*, GIOCondition, gpointer self) {
    auto* player = static_cast<TMoviePlayer*>(self);
    char buffer[65536];
    ssize_t n = ::read(player->mInFd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return TRUE;
    if (n <= 0) {
        // The game has gone: so does its movie window.
        g_main_loop_quit(player->mLoop);
        return FALSE;
    }
    player->mReader.Feed(buffer, static_cast<size_t>(n));
    TMovieMessage message;
    while (player->mReader.Next(&message)) player->Handle(message);
    if (player->mReader.IsBroken()) {
        g_printerr("velmora-movie: a broken message from the game; ending\n");
        g_main_loop_quit(player->mLoop);
        return FALSE;
    }
    return TRUE;
}

void TMoviePlayer::Tell(TMovieMessage message) {
    if (!WriteAllToFd(mOutFd, EncodeMovieMessage(message))) g_main_loop_quit(mLoop);
}

void TMoviePlayer::Place(TMovieMessage const& message, size_t first) {
    if (message.size() < first + 5) return;
    mFullscreen = message[first] == "1";
    int x = ToInt(message[first + 1]);
    int y = ToInt(message[first + 2]);
    int width = ToInt(message[first + 3]);
    int height = ToInt(message[first + 4]);
    if (width > 0 && height > 0) {
        gtk_window_move(GTK_WINDOW(mWindow), x, y);
        gtk_window_resize(GTK_WINDOW(mWindow), width, height);
    }
    if (mFullscreen)
        gtk_window_fullscreen(GTK_WINDOW(mWindow));
    else
        gtk_window_unfullscreen(GTK_WINDOW(mWindow));
}

void TMoviePlayer::Handle(TMovieMessage const& message) {
    if (message.empty()) return;
    std::string const& op = message[0];
    Doing("op " + op);
    // The game's operations, but for the one it repeats on every poll of a movie.
    if (op != "refresh")
        Note("op " + op + (message.size() == 2 && op != "load" ? " " + message[1] : std::string()));
    if (op == "serve" && message.size() == 2) {
        mScheme.Serve(message[1]);
    } else if (op == "forget" && message.size() == 2) {
        mScheme.Forget(message[1]);
    } else if (op == "show" && message.size() == 7) {
        // show, title, full screen, x, y, width, height
        gtk_window_set_title(GTK_WINDOW(mWindow), message[1].c_str());
        Place(message, 2);
        bool const mapped = gtk_widget_get_mapped(mWindow);
        gtk_widget_show(mWindow);
        gtk_window_present(GTK_WINDOW(mWindow));
        // The keyboard, where no window manager gives it: once the window is on view.
        mTakeKeyboard = true;
        if (mapped) TakeKeyboardWithoutWindowManager();
    } else if (op == "load" && message.size() == 4) {
        // load, page, the movie's file, its end page
        LoadPage(message[1], message[2], message[3]);
    } else if (op == "refresh" && message.size() == 7) {
        // refresh, active, full screen, x, y, width, height. The view draws itself as its page
        // changes: a draw asked for on every poll would wait, each time, up to half a second for a
        // web process that does not answer.
        if (message[1] == "1") {
            if (!gtk_widget_get_visible(mWindow) || mIconified) {
                mIconified = false;
                gtk_widget_show(mWindow);
                gtk_window_present(GTK_WINDOW(mWindow));
            }
        } else if (!mIconified) {
            // The game is in the background: the movie window goes out of the way, minimised
            // rather than hidden so that the player can bring it back from the task bar.
            mIconified = true;
            gtk_window_iconify(GTK_WINDOW(mWindow));
        }
        if (message[2] == "1") Place(message, 2);
    } else if (op == "hide") {
        Hide();
    } else if (op == "warmup") {
        if (!mResting && !mRestLoading) LoadRestingPage();
    } else if (op == "quit") {
        g_main_loop_quit(mLoop);
    } else {
        g_printerr("velmora-movie: unknown message \"%s\" (%zu fields)\n", op.c_str(), message.size());
    }
}

void TMoviePlayer::Hide() {
    int x = 0, y = 0, width = 0, height = 0;
    gtk_window_get_position(GTK_WINDOW(mWindow), &x, &y);
    gtk_window_get_size(GTK_WINDOW(mWindow), &width, &height);
    gtk_widget_hide(mWindow);
    if (mIconified) gtk_window_deiconify(GTK_WINDOW(mWindow));
    mIconified = false;
    mTakeKeyboard = false;
    mKeysDown.clear();
    mMoviePage.clear();
    mMoviePath.clear();
    mEndPath.clear();
    mMovieStarted = false;
    mPagePending = false;
    mRenewals = 0;
    // Between movies the view rests: a movie's body goes, a page that is not the resting page
    // (or none, after a page given up) makes way for it, in a new web process where there is none.
    if (mResting) {
        if (mMovieBodyIn) Rest();
    } else if (!mRestLoading) {
        LoadRestingPage();
    }
    Tell({"event", "hidden", std::to_string(x), std::to_string(y), std::to_string(width),
          std::to_string(height)});
}

void TMoviePlayer::LoadPage(std::string const& html, std::string const& moviePath,
                            std::string const& endPath) {
    mMoviePage = html;
    mMoviePath = moviePath;
    mEndPath = endPath;
    mMovieStarted = false;
    mRenewals = 0;
    // The movie's start is watched from now.
    mPageWatch->Arm();
    // The resting page still loading (its web process may still be starting): the movie's body
    // goes into it once it has loaded.
    if (mRestLoading) {
        mPagePending = true;
        Note("movie page waits for the resting page");
        return;
    }
    ShowMoviePage();
}

std::string TMoviePlayer::SwapScript(std::string const& body) {
    // A player's element reports its movie as loaded (2) once it is; until then the player is
    // starting (compiling its code, building itself or reading its movie).
    return "(function () {\n"
           "  var players = document.querySelectorAll('ruffle-object, ruffle-embed');\n"
           "  for (var i = 0; i < players.length; ++i)\n"
           "    if (players[i].readyState !== 2) return 'busy';\n"
           "  document.body.innerHTML = " +
           Quoted(body) +
           ";\n"
           "  return 'ok';\n"
           "})()";
}

void TMoviePlayer::Swap(std::string const& body, bool rest) {
    webkit_web_view_evaluate_javascript(mView, SwapScript(body).c_str(), -1, nullptr, nullptr, nullptr,
                                        &TMoviePlayer::OnSwapped, new TPendingSwap{this, mPageNumber, rest});
}

void TMoviePlayer::ShowMoviePage() {
    mPagePending = false;
    if (mMoviePage.empty()) return;
    std::string body;
    if (mResting && BodyOf(mMoviePage, &body)) {
        // The player's code is loaded already: the movie's body goes into the resting page, once
        // its player has loaded its movie.
        if (!mPlayerLoaded) {
            mPagePending = true;
            Note("movie page waits for the page's player to load its movie");
            return;
        }
        mPlayerLoaded = false;
        mMovieBodyIn = true;
        Swap(body, false);
        Note("movie page into the resting page");
        return;
    }
    // No resting page: the page itself, at the resting page's address (the player loads with it).
    Note("movie page loaded itself");
    LoadMoviePage();
}

void TMoviePlayer::OnSwapped(GObject* view, GAsyncResult* result, gpointer pending) {
    std::unique_ptr<TPendingSwap> const swap(static_cast<TPendingSwap*>(pending));
    TMoviePlayer* const player = swap->player;
    player->Doing(swap->rest ? "resting" : "putting the movie's body in place");
    std::string error;
    std::string const answer = ScriptValue(view, result, &error);
    // Meant for a page that has gone since.
    if (swap->page != player->mPageNumber) return;
    if (swap->rest) {
        if (answer == "ok") return;
        // The movie's player is still starting (or the page is broken): the resting page loads.
        player->Note("the page did not rest (" + (answer.empty() ? error : answer) +
                     "): the resting page loads");
        player->LoadRestingPage();
        return;
    }
    if (player->mMoviePage.empty()) return;
    if (answer == "ok") {
        player->Step();
        player->Note("movie page in place");
        return;
    }
    if (answer == "busy") {
        // Once the page's player has loaded its movie.
        player->mPagePending = true;
        player->Note("movie page waits for the page's player to load its movie");
        return;
    }
    // The page broke, or its process is ending: the watch sees a page that does not start, the
    // view a process that ends.
    player->Note("movie page not put in place: " + error);
}

void TMoviePlayer::LoadRestingPage() {
    ++mPageNumber;
    mPlayerLoaded = false;
    mRestLoading = true;
    mReplacing = true;
    mMovieBodyIn = false;
    // A movie's page on view goes into the new resting page once it has loaded.
    if (!mMoviePage.empty()) mPagePending = true;
    Note("resting page loads");
    webkit_web_view_load_uri(mView, TMovieScheme::UrlOf(kRestPath).c_str());
    mPageWatch->NewPage();
    mPageWatch->Arm();
}

void TMoviePlayer::LoadMoviePage() {
    ++mPageNumber;
    mPlayerLoaded = false;
    mResting = false;
    mRestLoading = false;
    mPagePending = false;
    mReplacing = true;
    mMovieBodyIn = true;
    webkit_web_view_load_html(mView, mMoviePage.c_str(), TMovieScheme::UrlOf(kRestPath).c_str());
    mPageWatch->NewPage();
    mPageWatch->Arm();
}

void TMoviePlayer::LoadCurrentPage() {
    if (mMoviePage.empty()) {
        LoadRestingPage();
        return;
    }
    Note("movie page loaded itself");
    LoadMoviePage();
}

void TMoviePlayer::WentTo(std::string const& path) {
    Tell({"event", "went", path});
    if (mMoviePage.empty() || path != mEndPath) return;
    // The movie is over: whatever comes to the page now, it does not play again.
    Note("the movie is over");
    mMoviePage.clear();
    mMoviePath.clear();
    mEndPath.clear();
    mMovieStarted = false;
    mPagePending = false;
    if (mResting)
        Rest();
    else
        LoadRestingPage();
}

void TMoviePlayer::WayOut(std::string const& why) {
    // What the page does as the program ends its process (a script's answer that fails) is of
    // no matter: the way out is taken already.
    if (mEnding) return;
    if (mRenewals < kMaxRenewals) {
        ++mRenewals;
        g_printerr("velmora-movie: the page %s; it loads in a new web process\n", why.c_str());
        Note("the page " + why + ": it loads in a new web process");
        EndWebProcess();
        LoadCurrentPage();
        return;
    }
    g_printerr("velmora-movie: the page %s; it has been renewed %d times and is given up\n", why.c_str(),
               mRenewals);
    Note("the page " + why + "; renewed " + std::to_string(mRenewals) + " times, it is given up");
    EndWebProcess();
    mPageWatch->Disarm();
    // The view waits for the next page, which loads in a new web process.
    mResting = false;
    mRestLoading = false;
    mPagePending = false;
    if (mMoviePage.empty()) return;
    // The movie's page is known by its end page, which no other page has.
    std::string const page = mEndPath;
    mMoviePage.clear();
    mMoviePath.clear();
    mEndPath.clear();
    mMovieStarted = false;
    Tell({"event", "failed", page, why, DescribePage()});
}

void TMoviePlayer::EndWebProcess() {
    // The scripts sent to the page answer as the process goes: their answers are for a page gone.
    ++mPageNumber;
    mEnding = true;
    // The view tells of the end as it ends the process (its reason says it was the program's).
    webkit_web_view_terminate_web_process(mView);
    mEnding = false;
}

void TMoviePlayer::Step() {
    mPageWatch->Step();
}

bool TMoviePlayer::IsStarted() const {
    return mMoviePage.empty() ? mPlayerLoaded : mMovieStarted;
}

void TMoviePlayer::OnPageMessage(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self) {
    auto* player = static_cast<TMoviePlayer*>(self);
    player->Doing("reading the page's message");
    JSCValue* value = webkit_javascript_result_get_js_value(message);
    gchar* string = value ? jsc_value_to_string(value) : nullptr;
    std::string const text = string ? string : "?";
    g_free(string);
    if (text == kBeatMessage) {
        player->mPageWatch->Beat();
        return;
    }
    player->Step();
    // What the page that a load replaces says is of no matter.
    if (player->mReplacing) return;
    if (text == kLoadedMessage) {
        player->Note("player loaded");
        player->mPlayerLoaded = true;
        player->mPageWatch->CodeReady();
        // A movie's body waiting for the player goes in now.
        if (player->mPagePending && player->mResting && !player->mRestLoading) player->ShowMoviePage();
        return;
    }
    int const count = ++player->mPageMessages;
    if (count < kMaxPageMessages)
        player->Note("the page: " + text);
    else if (count == kMaxPageMessages)
        player->Note("the page: more errors, not noted");
    player->PageError(text);
}

void TMoviePlayer::PageError(std::string const& text) {
    // A trap of the player's code (a WebAssembly run-time error, uncaught): the code, which the
    // page's players share, can be left broken, and a page loaded afresh starts clean. (A player
    // taken away leaves callbacks that throw plain errors as they come; they break nothing.)
    bool const trap =
        text.rfind("error: RuntimeError", 0) == 0 || text.rfind("unhandled rejection: RuntimeError", 0) == 0;
    if (trap) WayOut("reported a trap of its player's code");
}

void TMoviePlayer::Rest() {
    // The player's code stays loaded; it plays the warm-up movie again.
    Note("rest");
    mPlayerLoaded = false;
    mMovieBodyIn = false;
    Swap(WarmUpBody(), true);
    mPageWatch->Arm();
}

gboolean TMoviePlayer::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                      WebKitPolicyDecisionType type, gpointer self) {
    auto* player = static_cast<TMoviePlayer*>(self);
    player->Doing("a navigation");
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    char const* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    std::string const prefix = TMovieScheme::UrlOf("/");
    if (!uri || std::string(uri).compare(0, prefix.size(), prefix) != 0) {
        // The window shows the game's pages only: a movie's links go nowhere.
        if (uri && std::string(uri) != "about:blank") {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        return FALSE;
    }
    std::string path = TMovieScheme::DecodePath(uri + prefix.size() - 1);
    char const* frame = webkit_navigation_action_get_frame_name(action);
    player->Note("navigation to " + path + (frame ? std::string(" in frame ") + frame : std::string()));
    if (!player->mScheme.IsFile(path)) return FALSE;
    // A file of the game's is never a page of the window's: the loader goes to the movie's end page
    // once the movie is over, which the game learns of, and the view rests.
    webkit_policy_decision_ignore(decision);
    player->WentTo(path);
    return TRUE;
}

void TMoviePlayer::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* player = static_cast<TMoviePlayer*>(self);
    char const* uri = webkit_web_view_get_uri(view);
    char const* name = event == WEBKIT_LOAD_STARTED      ? "started"
                       : event == WEBKIT_LOAD_REDIRECTED ? "redirected"
                       : event == WEBKIT_LOAD_COMMITTED  ? "committed"
                                                         : "finished";
    player->Doing(std::string("the load event ") + name);
    player->mLastLoadEvent = std::string(name) + " " + (uri ? uri : "?") + " at " + player->mRecord.Now();
    player->Note(std::string("load ") + name + " " + (uri ? uri : "?"));
    player->Step();
    if (event == WEBKIT_LOAD_STARTED) {
        player->mLoadFailed = false;
        player->mPageMessages = 0;
    } else if (event == WEBKIT_LOAD_COMMITTED) {
        player->mResting = false;
        player->mReplacing = false;
    } else if (event == WEBKIT_LOAD_FINISHED && player->mLoadFailed) {
        // The end of a load that failed: the view's address may already be the next load's (the
        // resting page's, which the movie's page has too), and the failure has been handled.
        player->mResting = false;
    } else if (event == WEBKIT_LOAD_FINISHED) {
        player->mResting = uri && TMovieScheme::UrlOf(kRestPath) == uri;
        player->RestingPageDone();
    }
}

gboolean TMoviePlayer::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                    gpointer self) {
    auto* player = static_cast<TMoviePlayer*>(self);
    player->Doing("a failed load");
    player->Step();
    // A load cut short by the next one says nothing; a page that fails shows no movie, which the
    // game ends in time.
    if (!g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED))
        g_printerr("velmora-movie: a page failed to load: %s\n", error ? error->message : "?");
    player->mLastLoadEvent = std::string("failed ") + (uri ? uri : "?") + " (" +
                             (error ? error->message : "?") + ") at " + player->mRecord.Now();
    player->Note(std::string("load failed ") + (uri ? uri : "?") + " (" + (error ? error->message : "?") +
                 ")");
    player->mLoadFailed = true;
    // Cut short by the next load, which is ours and sets the page's states itself; a page that
    // failed is no longer being replaced, and a movie's page waiting for it loads itself.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) return FALSE;
    player->mReplacing = false;
    player->RestingPageDone();
    return FALSE;
}

void TMoviePlayer::RestingPageDone() {
    if (!mRestLoading) return;
    mRestLoading = false;
    // Loaded: the movie's body goes in once the page's player has loaded its movie; failed: the
    // movie's page is loaded itself.
    if (mPagePending) ShowMoviePage();
}

gboolean TMoviePlayer::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
    // The window stays; the game decides, as for its own close.
    static_cast<TMoviePlayer*>(self)->Tell({"event", "close"});
    return TRUE;
}

gboolean TMoviePlayer::OnButton(GtkWidget*, GdkEventButton* event, gpointer self) {
    bool right = event->button == 3;
    bool controlLeft = event->button == 1 && (event->state & GDK_CONTROL_MASK) != 0;
    if (right || controlLeft) return TRUE;
    // A left click goes to the game as well (double-click events add nothing to its presses).
    bool const press = event->type == GDK_BUTTON_PRESS;
    if (event->button == 1 && (press || event->type == GDK_BUTTON_RELEASE)) {
        static_cast<TMoviePlayer*>(self)->Tell(
            {"event", "button", press ? "down" : "up", std::to_string(static_cast<int>(event->x)),
             std::to_string(static_cast<int>(event->y)), ModifierLetters(event->state)});
    }
    return FALSE;
}

gboolean TMoviePlayer::OnKey(GtkWidget*, GdkEventKey* event, gpointer self) {
    char const* name = SkipKeyName(event->keyval);
    if (!name) return FALSE;
    auto* player = static_cast<TMoviePlayer*>(self);
    player->Doing(std::string("the key ") + name);
    bool const press = event->type == GDK_KEY_PRESS;
    // The web view hands a key it does not use back to the window once its page has said so: the
    // same event again, often after the key's release. Passed on twice, one press would reach the
    // game as two (a press and its release, then a press), and a key held over the movie would
    // press again once let go. The display's times of one key's events only grow: an event no
    // later than one already passed on is such a second delivery.
    std::map<guint16, guint32>& passed = press ? player->mPressesPassed : player->mReleasesPassed;
    auto const last = passed.find(event->hardware_keycode);
    if (last != passed.end() && static_cast<gint32>(event->time - last->second) <= 0) return FALSE;
    passed[event->hardware_keycode] = event->time;
    char const* action = "up";
    if (press)
        action = player->mKeysDown.insert(name).second ? "down" : "repeat";
    else
        player->mKeysDown.erase(name);
    player->Tell({"event", "key", action, name, ModifierLetters(event->state)});
    return FALSE;
}

gboolean TMoviePlayer::OnFocus(GtkWidget*, GdkEventFocus* event, gpointer self) {
    static_cast<TMoviePlayer*>(self)->Tell({"event", "focus", event->in ? "1" : "0"});
    return FALSE;
}

gboolean TMoviePlayer::OnMapped(GtkWidget*, GdkEvent*, gpointer self) {
    auto* player = static_cast<TMoviePlayer*>(self);
    if (player->mTakeKeyboard) player->TakeKeyboardWithoutWindowManager();
    return FALSE;
}

void TMoviePlayer::TakeKeyboardWithoutWindowManager() {
    mTakeKeyboard = false;
    GdkWindow* window = gtk_widget_get_window(mWindow);
    if (!window || !GDK_IS_X11_WINDOW(window)) return;
    // A window manager gives the window the keyboard as the window is presented, or decides not to.
    if (gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(window),
                                            gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW")))
        return;
    // Without one, the present asked the display for the keyboard itself, with the time of the
    // last key or click the window had: older than the game's window taking the keyboard back
    // after the last movie, so the display refused it (and the game, its window hidden, got no
    // key at all). Asked for now, with the display's own time, it is given.
    gdk_window_focus(window, GDK_CURRENT_TIME);
}

void TMoviePlayer::OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                          gpointer self) {
    auto* player = static_cast<TMoviePlayer*>(self);
    player->Doing("the web process's end");
    char const* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "it ran out of memory"
                      : reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API   ? "it was ended"
                                                                         : "it crashed";
    // The page and the player's code went with the process: the next page loads them again.
    player->mResting = false;
    player->mRestLoading = false;
    player->mReplacing = false;
    player->mPlayerLoaded = false;
    player->mMovieBodyIn = false;
    ++player->mPageNumber;
    ++player->mWebProcessEnds;
    player->mPageWatch->NewProcess();
    player->Note(std::string("web process ended: ") + why);
    // Ended by the program itself, which goes on from there.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    player->WayOut(std::string("lost its web process (") + why + ")");
}

void TMoviePlayer::Note(std::string text) {
    if (mDebug) g_printerr("velmora-movie: %s %s\n", mRecord.Now().c_str(), text.c_str());
    mRecord.Note(std::move(text));
    if (mRecordSource == 0) mRecordSource = g_timeout_add(kRecordDelayMs, &TMoviePlayer::OnSendRecord, this);
}

gboolean TMoviePlayer::OnSendRecord(gpointer self) {
    auto* player = static_cast<TMoviePlayer*>(self);
    player->mRecordSource = 0;
    player->Tell({"event", "record", player->DescribePage()});
    return G_SOURCE_REMOVE;
}

gboolean TMoviePlayer::OnBeat(gpointer self) {
    static_cast<TMoviePlayer*>(self)->Tell({"event", "beat"});
    return G_SOURCE_CONTINUE;
}

void TMoviePlayer::Doing(std::string what) {
    mDoing = std::move(what) + " at " + mRecord.Now();
}

std::string TMoviePlayer::DescribePage() const {
    auto yesNo = [](bool on) { return on ? std::string("yes") : std::string("no"); };
    return "resting page loading " + yesNo(mRestLoading) + ", movie page pending " + yesNo(mPagePending) +
           ", resting " + yesNo(mResting) + ", movie page " + (mMoviePage.empty() ? "none" : "set") +
           ", player has its movie " + yesNo(mPlayerLoaded) + ", movie started " + yesNo(mMovieStarted) +
           ", page watched " + yesNo(mPageWatch->IsArmed()) + ", renewals " + std::to_string(mRenewals) +
           ", web process ends " + std::to_string(mWebProcessEnds) + ", last load event " +
           (mLastLoadEvent.empty() ? "none" : mLastLoadEvent) + "; now " + mRecord.Now() +
           "; lately: " + mRecord.Notes();
}

gboolean TMoviePlayer::OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                     gpointer) {
    return TRUE;
}
