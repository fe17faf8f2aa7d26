// The paths in a movie page's URLs: every blank as "%20" and every "+" as "%2B" (in the
// loader's flashvars a "+" would read as a blank); all other bytes as they are. Header-only:
// the movie window's program, which links nothing of the engine, names its paths the same way.
#pragma once

#include <string>

inline std::string EscapedUrlPath(std::string const& path) {
    std::string escaped;
    escaped.reserve(path.size());
    for (char c : path) {
        if (c == ' ')
            escaped += "%20";
        else if (c == '+')
            escaped += "%2B";
        else
            escaped += c;
    }
    return escaped;
}
