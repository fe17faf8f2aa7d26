// The URI scheme through which the web view reads the movie page's files. The web player cannot
// load its code from "file:" URLs, so everything comes through this scheme: the files the game
// registers (exactly those paths, nothing else), the player's own files (plain names in the
// player's folder) and a few built-in texts. A URL is the scheme, "://", the host, then the file's path
// with blanks as "%20" and "+" as "%2B".
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <map>
#include <string>

class TMovieScheme {
public:
    static constexpr char const* kName = "velmora";
    // Every URL names this host: pages of one origin, which the player's blob URLs need.
    static constexpr char const* kHost = "game";
    // Where the player's files are served: kName + "://" + kPlayerPath + file name.
    static constexpr char const* kPlayerPath = "/velmora-player/";

    explicit TMovieScheme(std::string playerFolder);

    // Registers the scheme with the context (secure, CORS-enabled).
    void Install(WebKitWebContext* context);

    // A file on disk served under its own path.
    void Serve(std::string const& path) { mFiles[path] = path; }
    void Forget(std::string const& path) { mFiles.erase(path); }
    bool IsFile(std::string const& path) const { return mFiles.count(path) != 0; }
    // A text kept in memory, served under the path with the MIME type.
    void ServeText(std::string const& path, std::string bytes, std::string mimeType);
    // Called with the path of each text served.
    void OnTextServed(std::function<void(std::string const&)> listener) { mTextServed = std::move(listener); }
    // Called with the path of each registered file served (the game's, not the player's own).
    void OnFileServed(std::function<void(std::string const&)> listener) { mFileServed = std::move(listener); }
    // Called with the path of every request as it comes, before it is answered.
    void OnAsked(std::function<void(std::string const&)> listener) { mAsked = std::move(listener); }
    // Called with the path of every request answered, and whether its file or text was served.
    void OnAnswered(std::function<void(std::string const&, bool)> listener) {
        mAnswered = std::move(listener);
    }

    // The scheme's URL of a path.
    static std::string UrlOf(std::string const& path);
    // The path of a request's URL path ("%XX" decoded); empty when it does not decode.
    static std::string DecodePath(char const* urlPath);
    static char const* MimeTypeOf(std::string const& path);

private:
    static void OnRequest(WebKitURISchemeRequest* request, gpointer self);
    void Answer(WebKitURISchemeRequest* request);
    // The file behind a path: a registered file or a file of the player; empty when none.
    std::string FileFor(std::string const& path) const;

    struct TText {
        std::string bytes;
        std::string mimeType;
    };
    std::string mPlayerFolder;
    std::map<std::string, std::string> mFiles;
    std::map<std::string, TText> mTexts;
    std::function<void(std::string const&)> mTextServed;
    std::function<void(std::string const&)> mFileServed;
    std::function<void(std::string const&)> mAsked;
    std::function<void(std::string const&, bool)> mAnswered;
};
