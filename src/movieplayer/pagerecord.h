// A short record of what the movie window's page went through lately: the last operations from
// the game, page loads and their load events, the files served and what became of them, each
// with its time in seconds since the program started. The game puts it in its log when a page
// does not start its movie, so that the log says where the page stuck.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>

class TPageRecord {
public:
    // The notes kept: enough for a movie's whole start (its operations, the page's loads and
    // the files it reads) and what came before it.
    static constexpr size_t kNotes = 32;

    TPageRecord();

    // Notes what happened now; the oldest note goes when the record is full.
    void Note(std::string text);
    // The time now, as "12.345" seconds since the record started.
    std::string Now() const;
    // The notes, oldest first, each as "12.345 text", separated by " | ".
    std::string Notes() const;

private:
    std::chrono::steady_clock::time_point mStart;
    std::deque<std::string> mNotes;
};
