/*
 * Builds the texts behind a movie's playback: file URLs, the strings file and the HTML page. The
 * functions keep no state between calls. Page puts the URLs it is given into the flashvars
 * unchanged, so escaping has to be done beforehand, as FileUrl does for the path but not for its
 * prefix.
 */
#include "core/movie/moviepage.h"

#include <cstring>
#include <list>
#include <string>

#include "core/movie/urlpath.h"
#include "core/text/stringtable.h"

namespace {

void ReplaceFirst(std::string* text, char const* placeholder, std::string const& value) {
    size_t at = text->find(placeholder);
    if (at != std::string::npos) text->replace(at, std::strlen(placeholder), value);
}

}  // namespace

str TMoviePage::FileUrl(str const& prefix, str const& path) {
    return str((std::string(prefix.c_str()) + EscapedUrlPath(path.c_str())).c_str());
}

str TMoviePage::StringsText(TStringTable& table) {
    std::list<str> labels;
    table.GetFlashStrings(labels);
    std::string out;
    for (str const& label : labels) {
        bool const keepWhole = std::strncmp(label.c_str(), "flash", 5) == 0;
        // Cuts six characters, so "FLASH_TITLE" is written as "TITLE". A label starting with
        // lower-case "flash" or shorter than six characters stays whole.
        str name = keepWhole || label.length() < 6 ? label : label.substr(6);
        str text = table.GetString(label, str(), str(), str(), str(), str());
        out += name.c_str();
        out += kSeparator;
        out += text.c_str();
        out += kSeparator;
    }
    return str(out.c_str());
}

str TMoviePage::Page(str const& loaderUrl, str const& stringsUrl, str const& movieUrl, str const& endUrl,
                     unsigned width, unsigned height, bool loop) {
    std::string page =
        "<html><body style=\"margin: 0px\" bgcolor='#000000'><object name=\"flash\" data=\"$filename\" "
        "border=\"0\" "
        "width=\"$width\" height=\"$height\" loop=\"$loop\" >";
    page += "<PARAM NAME=\"flashvars\" VALUE=\"strings=";
    page += stringsUrl.c_str();
    page += "&swf=";
    page += movieUrl.c_str();
    page += "&endurl=";
    page += endUrl.c_str();
    page += "\">";
    page += "</object></body></html>";
    // The placeholders stand ahead of the flashvars, so each search stops before the URLs there,
    // even if one contains the same text.
    ReplaceFirst(&page, "$filename", loaderUrl.c_str());
    ReplaceFirst(&page, "$width", std::to_string(width));
    ReplaceFirst(&page, "$height", std::to_string(height));
    ReplaceFirst(&page, "$loop", loop ? "true" : "false");
    return str(page.c_str());
}
