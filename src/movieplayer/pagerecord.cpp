/*
 * Keeps a bounded queue of time-stamped notes and joins them into one line on request.
 */
#include "movieplayer/pagerecord.h"

#include <cstdio>
#include <utility>

TPageRecord::TPageRecord() : mStart(std::chrono::steady_clock::now()) {}

void TPageRecord::Note(std::string text) {
    if (mNotes.size() == kNotes) mNotes.pop_front();
    mNotes.push_back(Now() + " " + std::move(text));
}

std::string TPageRecord::Now() const {
    auto const ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - mStart)
            .count();
    char text[32];
    // The milliseconds are padded to three digits: 12045 ms splits into 12 and 45 and gives
    // "12.045", where "12.45" would read as a later time.
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return text;
}

std::string TPageRecord::Notes() const {
    std::string all;
    for (std::string const& note : mNotes) {
        if (!all.empty()) all += " | ";
        all += note;
    }
    return all;
}
