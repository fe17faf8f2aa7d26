// The texts of a movie's page: the URLs of files, the strings file and the HTML page that embeds
// the loader movie with its flashvars.
#pragma once

#include "core/base/str.h"

class TStringTable;

class TMoviePage {
public:
    // Separates names and texts in the strings file.
    static constexpr char const* kSeparator = "@@~~@@~~";
    // The blank page the loader goes to when the movie has ended.
    static constexpr char const* kEndPage =
        "<html><body style=\"margin: 0px\" bgcolor='#000000'></body></html>\n";

    // The URL of a file: the prefix, then the path with every blank as "%20" and "+" as "%2B".
    static str FileUrl(str const& prefix, str const& path);
    // The strings file: "name@@~~@@~~text@@~~@@~~" for every Flash text of the table (the label
    // without "FLASH_", the text with five empty parameters).
    static str StringsText(TStringTable& table);
    // The page embedding the loader at loaderUrl, width x height, with its flashvars.
    static str Page(str const& loaderUrl, str const& stringsUrl, str const& movieUrl, str const& endUrl,
                    unsigned width, unsigned height, bool loop);
};
