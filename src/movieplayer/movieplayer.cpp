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

// Tells the program of the page's errors and of what its player reports as errors, for the record
// (a player that fails to start says why there only).
constexpr char const* kErrorScript =
    "(function () {\n"
    "  var handlers = window.webkit && window.webkit.messageHandlers;\n"
    "  var handler = handlers && handlers.velmora;\n"
    "  if (!handler) return;\n"
    "  var post = function (text) { try { handler.postMessage(String(text).slice(0, 300)); } catch (e) {} "
    "};\n"
    "  window.addEventListener('error', function (event) { post('error: ' + event.message); });\n"
    "  window.addEventListener('unhandledrejection', function (event) {\n"
    "    var reason = event.reason;\n"
    "    post('unhandled rejection: ' + (reason && reason.message ? reason.message : reason));\n"
    "  });\n"
    "  var error = console.error;\n"
    "  console.error = function () {\n"
    "    post('console: ' + Array.prototype.join.call(arguments, ' '));\n"
    "    return error.apply(console, arguments);\n"
    "  };\n"
    "})();\n";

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

// Whether the path is of the player's compiled code (its WebAssembly file): the page's player
// compiles it once it has it, which is the long part of its start.
bool IsPlayerCode(std::string const& path) {
    std::string const folder = TMovieScheme::kPlayerPath;
    std::string const suffix = ".wasm";
    return path.compare(0, folder.size(), folder) == 0 && path.size() > folder.size() + suffix.size() &&
           path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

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
    char const* compileLimit = std::getenv("VELMORA_MOVIE_COMPILE_LIMIT_MS");
    if (compileLimit && ToInt(compileLimit) > 0) mCompileLimitMs = static_cast<unsigned>(ToInt(compileLimit));
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    g_signal_connect(content, "script-message-received::velmora", G_CALLBACK(&TMoviePlayer::OnPageMessage),
                     this);
    webkit_user_content_manager_register_script_message_handler(content, "velmora");
    WebKitUserScript* errors =
        webkit_user_script_new(kErrorScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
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
    mScheme.OnAnswered([this](std::string const& path, bool served) {
        Note((served ? "served " : "not served ") + path);
        // The page on view has its player's code: its player compiles it now, which takes seconds
        // (20 to 40 on a busy machine). Its start is going on.
        if (served && !mReplacing && IsPlayerCode(path)) {
            PlayerCompiles(true);
            ++mStartSteps;
        }
    });
    mScheme.OnTextServed([this](std::string const& path) {
        if (path != kWarmUpPath) return;
        // Asked for by the page that a load is replacing (its player may start seconds after the
        // load was asked for, on a busy machine): that player goes with it.
        if (mReplacing) {
            Note("the warm-up of the page being replaced is dropped");
            return;
        }
        mPlayerStarted = true;
        PlayerCompiles(false);
        ++mStartSteps;
        Note("player started");
        // A movie's page waiting for the resting page's player goes in now.
        if (mPagePending && !mRestLoading) ShowMoviePage();
    });
    mScheme.OnFileServed([this](std::string const& path) {
        Reply({"event", "read", path});
        // A player reading the game's files has started.
        if (mReplacing) return;
        PlayerCompiles(false);
        ++mStartSteps;
    });
    mScheme.ServeText(
        kRestPath, "<html><body style=\"margin: 0px\" bgcolor='#000000'>" + WarmUpBody() + "</body></html>",
        "text/html");

    GIOChannel* channel = g_io_channel_unix_new(mInFd);
    g_io_add_watch(channel, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), &TMoviePlayer::OnInput,
                   this);
    g_io_channel_unref(channel);
}

TMoviePlayer::~TMoviePlayer() {
    CancelProbe();
    PlayerCompiles(false);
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

void TMoviePlayer::Reply(TMovieMessage message) {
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
    // The game's operations, but for those it repeats on every poll of a movie.
    if (op != "eval" && op != "refresh" && op != "record")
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
        Reply({"reply", "ok"});
    } else if (op == "load" && message.size() == 2) {
        LoadPage(message[1]);
    } else if (op == "eval" && message.size() == 2) {
        webkit_web_view_evaluate_javascript(mView, message[1].c_str(), -1, nullptr, nullptr, nullptr,
                                            &TMoviePlayer::OnEvaluated, this);
    } else if (op == "refresh" && message.size() == 7) {
        // refresh, active, full screen, x, y, width, height
        gtk_widget_queue_draw(GTK_WIDGET(mView));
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
        int x = 0, y = 0, width = 0, height = 0;
        gtk_window_get_position(GTK_WINDOW(mWindow), &x, &y);
        gtk_window_get_size(GTK_WINDOW(mWindow), &width, &height);
        gtk_widget_hide(mWindow);
        if (mIconified) gtk_window_deiconify(GTK_WINDOW(mWindow));
        mIconified = false;
        mTakeKeyboard = false;
        mKeysDown.clear();
        mMoviePage.clear();
        mPagePending = false;
        CancelProbe();
        // A resting page that is loading already goes on loading.
        if (mResting)
            Rest(TMovieScheme::UrlOf(kRestPath));
        else if (!mRestLoading)
            LoadRestingPage();
        Reply({"reply", std::to_string(x), std::to_string(y), std::to_string(width), std::to_string(height)});
    } else if (op == "reload") {
        ReloadMoviePage();
    } else if (op == "warmup") {
        if (!mResting && !mRestLoading) LoadRestingPage();
    } else if (op == "ping") {
        Reply({"reply", "ok"});
    } else if (op == "record") {
        Reply({"reply", "ok", DescribePage()});
    } else if (op == "quit") {
        g_main_loop_quit(mLoop);
    } else {
        g_printerr("velmora-movie: unknown message \"%s\" (%zu fields)\n", op.c_str(), message.size());
        Reply({"reply", "error", "unknown message"});
    }
}

void TMoviePlayer::LoadPage(std::string const& html) {
    Reply({"reply", "ok"});
    mMoviePage = html;
    mMovieRestarts = 0;
    mStuckEnded = false;
    // The resting page still loading (its web process may still be starting), or loaded with its
    // player still starting (it compiles its code for seconds on a busy machine): the movie's page
    // follows once the player has started, rather than cutting its start short.
    if (mRestLoading || (mResting && !mPlayerStarted)) {
        mPagePending = true;
        Note("movie page waits for the resting page's player");
        return;
    }
    ShowMoviePage();
}

void TMoviePlayer::ShowMoviePage() {
    mPagePending = false;
    std::string const& html = mMoviePage;
    if (html.empty()) return;
    std::string body;
    if (mResting && mPlayerStarted && BodyOf(html, &body)) {
        // The player is loaded already: the movie's body goes into the resting page.
        std::string script = "history.replaceState(null, '', " + Quoted(TMovieScheme::UrlOf(kRestPath)) +
                             "); document.body.innerHTML = " + Quoted(body) + "; 'ok'";
        webkit_web_view_evaluate_javascript(mView, script.c_str(), -1, nullptr, nullptr, nullptr,
                                            &TMoviePlayer::OnPageSwapped, this);
        Note("movie page into the resting page");
        return;
    }
    // No resting page: the page itself, at the resting page's address (the player loads with it).
    Note("movie page loaded itself");
    LoadMoviePage();
}

void TMoviePlayer::LoadRestingPage() {
    mPlayerStarted = false;
    PlayerCompiles(false);
    mRestLoading = true;
    mReplacing = true;
    Note("resting page loads");
    webkit_web_view_load_uri(mView, TMovieScheme::UrlOf(kRestPath).c_str());
}

void TMoviePlayer::LoadMoviePage() {
    mResting = false;
    mPlayerStarted = false;
    PlayerCompiles(false);
    mRestLoading = false;
    mPagePending = false;
    mReplacing = true;
    webkit_web_view_load_html(mView, mMoviePage.c_str(), TMovieScheme::UrlOf(kRestPath).c_str());
}

void TMoviePlayer::ReloadMoviePage() {
    if (mMoviePage.empty() || mProbeTimer != 0) return;
    mStartStepsAtReload = mStartSteps;
    // A trivial script first: a web process that does not answer it cannot load a page either.
    mProbeTimer = g_timeout_add(kProbeTimeoutMs, &TMoviePlayer::OnProbeTimeout, this);
    webkit_web_view_evaluate_javascript(mView, "'alive'", -1, nullptr, nullptr, nullptr,
                                        &TMoviePlayer::OnProbeAnswered, this);
}

void TMoviePlayer::OnProbeAnswered(GObject* view, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (value) g_object_unref(value);
    if (error) g_error_free(error);
    auto* player = static_cast<TMoviePlayer*>(self);
    // Too late (the process was ended meanwhile) or no longer wanted (the movie went).
    if (player->mProbeTimer == 0) return;
    player->CancelProbe();
    player->Note("the web process answered");
    // A start that is only slow is not cut short: loaded afresh, the page would start all over
    // (its player compiling its code again), and the game's start limit would end the movie.
    if (player->mPlayerCompiling) {
        player->Note("the page's player compiles its code (served at " + player->mPlayerCodeServedAt +
                     "): the page waits on");
        return;
    }
    if (player->mStartSteps != player->mStartStepsAtReload) {
        player->Note("the page's start moved on since the reload was asked for: the page waits on");
        return;
    }
    player->LoadMoviePageAfresh();
}

gboolean TMoviePlayer::OnProbeTimeout(gpointer self) {
    auto* player = static_cast<TMoviePlayer*>(self);
    player->mProbeTimer = 0;
    player->Note("the web process did not answer; it is ended");
    player->EndWebProcess();
    return G_SOURCE_REMOVE;
}

void TMoviePlayer::EndWebProcess() {
    // The web view says that it has ended its process, and the handler loads the movie's page in
    // a new one (a movie that comes later loads its page itself); where it had none to end, the
    // movie's page is loaded afresh all the same.
    int const ends = mWebProcessEnds;
    webkit_web_view_terminate_web_process(mView);
    if (mWebProcessEnds == ends) LoadMoviePageAfresh();
}

void TMoviePlayer::PlayerCompiles(bool compiling) {
    mPlayerCompiling = compiling;
    if (mCompileTimer != 0) g_source_remove(mCompileTimer);
    mCompileTimer = 0;
    if (!compiling) return;
    mPlayerCodeServedAt = mRecord.Now();
    mCompileTimer = g_timeout_add(mCompileLimitMs, &TMoviePlayer::OnCompileTimeout, this);
}

gboolean TMoviePlayer::OnCompileTimeout(gpointer self) {
    auto* player = static_cast<TMoviePlayer*>(self);
    player->mCompileTimer = 0;
    // Once for a movie, and while the movie's page may still be loaded again: else the page
    // compiles on, and the game's start limit ends a movie that does not start.
    if (player->mStuckEnded || (!player->mMoviePage.empty() && player->mMovieRestarts >= kMaxMovieRestarts)) {
        player->Note("the page's player compiles its code still (served at " + player->mPlayerCodeServedAt +
                     "): the page waits on");
        return G_SOURCE_REMOVE;
    }
    player->mStuckEnded = true;
    g_printerr(
        "velmora-movie: the page's player has not started in %u s since its code came (at %s); its web "
        "process is ended\n",
        player->mCompileLimitMs / 1000u, player->mPlayerCodeServedAt.c_str());
    player->Note("the page's player is stuck compiling its code (served at " + player->mPlayerCodeServedAt +
                 "); the web process is ended");
    player->EndWebProcess();
    return G_SOURCE_REMOVE;
}

void TMoviePlayer::OnPageMessage(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self) {
    auto* player = static_cast<TMoviePlayer*>(self);
    int const count = ++player->mPageMessages;
    if (count > kMaxPageMessages) return;
    if (count == kMaxPageMessages) {
        player->Note("the page: more errors, not noted");
        return;
    }
    JSCValue* value = webkit_javascript_result_get_js_value(message);
    gchar* text = value ? jsc_value_to_string(value) : nullptr;
    player->Note(std::string("the page: ") + (text ? text : "?"));
    g_free(text);
}

void TMoviePlayer::CancelProbe() {
    if (mProbeTimer == 0) return;
    g_source_remove(mProbeTimer);
    mProbeTimer = 0;
}

void TMoviePlayer::LoadMoviePageAfresh() {
    if (mMoviePage.empty()) return;
    Note("movie page loaded afresh");
    LoadMoviePage();
}

void TMoviePlayer::OnPageSwapped(GObject* view, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    auto* player = static_cast<TMoviePlayer*>(self);
    if (value) {
        g_object_unref(value);
        ++player->mStartSteps;
        player->Note("movie page in place");
        return;
    }
    // The resting page is gone or broken: the movie's page is loaded afresh.
    g_printerr("velmora-movie: the page could not be put in place (%s); it is loaded afresh\n",
               error ? error->message : "?");
    player->Note(std::string("movie page not put in place: ") + (error ? error->message : "?"));
    if (error) g_error_free(error);
    if (player->mMoviePage.empty()) return;
    player->LoadMoviePage();
}

void TMoviePlayer::Rest(std::string const& url) {
    // The player's code stays loaded; it plays the warm-up movie again, which says when it is ready.
    mPlayerStarted = false;
    PlayerCompiles(false);
    Note("rest at " + url);
    std::string script = "history.replaceState(null, '', " + Quoted(url) +
                         "); document.body.innerHTML = " + Quoted(WarmUpBody()) + "; 'ok'";
    webkit_web_view_evaluate_javascript(mView, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr);
}

gboolean TMoviePlayer::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                      WebKitPolicyDecisionType type, gpointer self) {
    auto* player = static_cast<TMoviePlayer*>(self);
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
    if (player->mResting && player->mScheme.IsFile(path)) {
        // The loader goes to the end page: the location changes, the loaded player stays.
        player->Note("the navigation is turned into a rest");
        webkit_policy_decision_ignore(decision);
        player->Rest(uri);
        return TRUE;
    }
    return FALSE;
}

void TMoviePlayer::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* player = static_cast<TMoviePlayer*>(self);
    char const* uri = webkit_web_view_get_uri(view);
    char const* name = event == WEBKIT_LOAD_STARTED      ? "started"
                       : event == WEBKIT_LOAD_REDIRECTED ? "redirected"
                       : event == WEBKIT_LOAD_COMMITTED  ? "committed"
                                                         : "finished";
    player->mLastLoadEvent = std::string(name) + " " + (uri ? uri : "?") + " at " + player->mRecord.Now();
    player->Note(std::string("load ") + name + " " + (uri ? uri : "?"));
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
    // Loaded: the page waits on for the player to start (it asks for the warm-up movie); failed:
    // the movie's page is loaded itself.
    if (mPagePending && (mPlayerStarted || !mResting)) ShowMoviePage();
}

void TMoviePlayer::OnEvaluated(GObject* view, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    auto* player = static_cast<TMoviePlayer*>(self);
    if (!value) {
        player->Reply({"reply", "error", error ? error->message : "no value"});
        if (error) g_error_free(error);
        return;
    }
    gchar* text = jsc_value_to_string(value);
    player->Reply({"reply", "ok", text ? text : ""});
    g_free(text);
    g_object_unref(value);
}

gboolean TMoviePlayer::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
    // The window stays; the game decides, as for its own close.
    static_cast<TMoviePlayer*>(self)->Reply({"event", "close"});
    return TRUE;
}

gboolean TMoviePlayer::OnButton(GtkWidget*, GdkEventButton* event, gpointer self) {
    bool right = event->button == 3;
    bool controlLeft = event->button == 1 && (event->state & GDK_CONTROL_MASK) != 0;
    if (right || controlLeft) return TRUE;
    // A left click goes to the game as well (double-click events add nothing to its presses).
    bool const press = event->type == GDK_BUTTON_PRESS;
    if (event->button == 1 && (press || event->type == GDK_BUTTON_RELEASE)) {
        static_cast<TMoviePlayer*>(self)->Reply(
            {"event", "button", press ? "down" : "up", std::to_string(static_cast<int>(event->x)),
             std::to_string(static_cast<int>(event->y)), ModifierLetters(event->state)});
    }
    return FALSE;
}

gboolean TMoviePlayer::OnKey(GtkWidget*, GdkEventKey* event, gpointer self) {
    char const* name = SkipKeyName(event->keyval);
    if (!name) return FALSE;
    auto* player = static_cast<TMoviePlayer*>(self);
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
    player->Reply({"event", "key", action, name, ModifierLetters(event->state)});
    return FALSE;
}

gboolean TMoviePlayer::OnFocus(GtkWidget*, GdkEventFocus* event, gpointer self) {
    static_cast<TMoviePlayer*>(self)->Reply({"event", "focus", event->in ? "1" : "0"});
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
    char const* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "it ran out of memory"
                      : reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API   ? "it was ended"
                                                                         : "it crashed";
    // The player's code went with the process: the next page loads it again.
    player->mResting = false;
    player->mPlayerStarted = false;
    player->PlayerCompiles(false);
    player->mRestLoading = false;
    player->mPagePending = false;
    player->mReplacing = false;
    ++player->mWebProcessEnds;
    player->Note(std::string("web process ended: ") + why);
    if (player->mMoviePage.empty() || player->mMovieRestarts >= kMaxMovieRestarts) {
        g_printerr("velmora-movie: the web view's process ended (%s)\n", why);
        return;
    }
    ++player->mMovieRestarts;
    g_printerr("velmora-movie: the web view's process ended (%s); the movie starts again\n", why);
    player->LoadMoviePage();
}

void TMoviePlayer::Note(std::string text) {
    if (mDebug) g_printerr("velmora-movie: %s %s\n", mRecord.Now().c_str(), text.c_str());
    mRecord.Note(std::move(text));
}

std::string TMoviePlayer::DescribePage() const {
    auto yesNo = [](bool on) { return on ? std::string("yes") : std::string("no"); };
    return "resting page loading " + yesNo(mRestLoading) + ", movie page pending " + yesNo(mPagePending) +
           ", player started " + yesNo(mPlayerStarted) + ", player compiling " + yesNo(mPlayerCompiling) +
           ", resting " + yesNo(mResting) + ", movie page " + (mMoviePage.empty() ? "none" : "set") +
           ", restarts " + std::to_string(mMovieRestarts) + ", last load event " +
           (mLastLoadEvent.empty() ? "none" : mLastLoadEvent) + "; now " + mRecord.Now() +
           "; lately: " + mRecord.Notes();
}

gboolean TMoviePlayer::OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                     gpointer) {
    return TRUE;
}
