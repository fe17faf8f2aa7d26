/*
 * Answers the web view's requests for the movie page from memory or from disk. Install() hooks
 * OnRequest() to the web context, and OnRequest() hands each request to Answer(), which decodes
 * the path, tries the texts first and then asks FileFor() for a file on disk. A request ends
 * either in FinishWith() with its bytes or in a not-found error, and the listeners hear of it on
 * the way. The maps are read at request time, so a path has to be registered by the time the page
 * asks for it.
 */
#include "movieplayer/moviescheme.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/movie/urlpath.h"

namespace {

// The caller keeps its own reference to the bytes and drops it afterwards, as the stream holds
// another. The headers are not released here because the response takes them over.
void FinishWith(WebKitURISchemeRequest* request, GBytes* bytes, char const* mimeType) {
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response, mimeType);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", mimeType);
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

bool EndsWith(std::string const& text, char const* suffix) {
    size_t n = std::strlen(suffix);
    // The size check comes first: with a shorter text, text.size() - n would wrap around and
    // compare() would throw.
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

TMovieScheme::TMovieScheme(std::string playerFolder) : mPlayerFolder(std::move(playerFolder)) {}

void TMovieScheme::Install(WebKitWebContext* context) {
    // The context gets a bare pointer to this object and no destroy callback, so the object must
    // outlive the requests for the scheme.
    webkit_web_context_register_uri_scheme(context, kName, &TMovieScheme::OnRequest, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kName);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kName);
}

void TMovieScheme::ServeText(std::string const& path, std::string bytes, std::string mimeType) {
    mTexts[path] = TText{std::move(bytes), std::move(mimeType)};
}

std::string TMovieScheme::UrlOf(std::string const& path) {
    // Nothing is put between host and path, so the path has to start with a slash.
    return std::string(kName) + "://" + kHost + EscapedUrlPath(path);
}

std::string TMovieScheme::DecodePath(char const* urlPath) {
    std::string path;
    for (char const* p = urlPath ? urlPath : ""; *p; ++p) {
        if (*p != '%') {
            path += *p;
            continue;
        }
        int high = HexValue(p[1]);
        // The second digit is read only after a valid first one, so a "%" at the end of the string
        // does not lead past its terminator.
        int low = high < 0 ? -1 : HexValue(p[2]);
        if (low < 0) return std::string();
        // "%2B" gives 2 * 16 + 11 = 43, the plus sign.
        char c = static_cast<char>(high * 16 + low);
        // A decoded zero byte would end the path early in the calls that take it as a C string.
        if (c == '\0') return std::string();
        path += c;
        p += 2;
    }
    return path;
}

char const* TMovieScheme::MimeTypeOf(std::string const& path) {
    if (EndsWith(path, ".swf")) return "application/x-shockwave-flash";
    if (EndsWith(path, ".html")) return "text/html";
    if (EndsWith(path, ".js")) return "text/javascript";
    if (EndsWith(path, ".wasm")) return "application/wasm";
    if (EndsWith(path, ".txt")) return "text/plain";
    return "application/octet-stream";
}

std::string TMovieScheme::FileFor(std::string const& path) const {
    auto found = mFiles.find(path);
    if (found != mFiles.end()) return found->second;
    size_t const prefix = std::strlen(kPlayerPath);
    // A path shorter than the prefix compares unequal, so substr() below stays in range.
    if (path.compare(0, prefix, kPlayerPath) != 0 || mPlayerFolder.empty()) return std::string();
    std::string name = path.substr(prefix);
    // A plain file name of the player's folder: no folders, no hidden files.
    if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos) return std::string();
    return mPlayerFolder + "/" + name;
}

void TMovieScheme::OnRequest(WebKitURISchemeRequest* request, gpointer self) {
    static_cast<TMovieScheme*>(self)->Answer(request);
}

void TMovieScheme::Answer(WebKitURISchemeRequest* request) {
    std::string path = DecodePath(webkit_uri_scheme_request_get_path(request));
    // VELMORA_MOVIE_DEBUG=1: every file the page asks for goes to the log.
    static bool const debug = [] {
        char const* setting = std::getenv("VELMORA_MOVIE_DEBUG");
        return setting && *setting == '1';
    }();
    if (debug) g_printerr("velmora-movie: asked for %s\n", webkit_uri_scheme_request_get_uri(request));
    // Told before the lookups, so a listener that registers or forgets this path still changes the
    // answer.
    if (mAsked) mAsked(path);
    auto text = mTexts.find(path);
    if (!path.empty() && text != mTexts.end()) {
        // g_bytes_new copies the text, so the map's entry may be replaced while the web view still
        // reads the stream.
        GBytes* bytes = g_bytes_new(text->second.bytes.data(), text->second.bytes.size());
        FinishWith(request, bytes, text->second.mimeType.c_str());
        g_bytes_unref(bytes);
        if (mAnswered) mAnswered(path, true);
        if (mTextServed) mTextServed(path);
        return;
    }
    std::string file = path.empty() ? std::string() : FileFor(path);
    gchar* contents = nullptr;
    gsize length = 0;
    if (file.empty() || !g_file_get_contents(file.c_str(), &contents, &length, nullptr)) {
        g_printerr("velmora-movie: not served: %s\n", webkit_uri_scheme_request_get_uri(request));
        GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not served: %s", path.c_str());
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        if (mAnswered) mAnswered(path, false);
        return;
    }
    // The bytes take over the contents and free them with the last reference.
    GBytes* bytes = g_bytes_new_take(contents, length);
    FinishWith(request, bytes, MimeTypeOf(path));
    g_bytes_unref(bytes);
    if (mAnswered) mAnswered(path, true);
    if (mFileServed && IsFile(path)) mFileServed(path);
}
