// The messages between the game and its movie window program, over a pair of pipes. A message
// is a list of byte strings (the first names the operation, or "reply" / "event"): a 32-bit
// little-endian byte count of the whole message, then each string as a 32-bit little-endian
// length and its bytes. Nothing in a message is ever handed to a shell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using TMovieMessage = std::vector<std::string>;

// Messages longer than this are refused (a page and a script are a few kilobytes).
constexpr uint32_t kMovieMessageLimit = 16u * 1024u * 1024u;

// The bytes of a message on the pipe.
std::string EncodeMovieMessage(TMovieMessage const& message);

// Collects the bytes read from a pipe and hands out the whole messages in them.
class TMovieMessageReader {
public:
    void Feed(char const* bytes, size_t size);
    // Takes the next whole message; false when none is complete yet. A message whose lengths
    // do not add up marks the stream as broken (it cannot be resynchronised).
    bool Next(TMovieMessage* out);
    bool IsBroken() const { return mBroken; }

private:
    std::string mBuffer;
    size_t mStart = 0;
    bool mBroken = false;
};

// Writes all bytes to a descriptor, going on after interruptions; false on an error.
bool WriteAllToFd(int fd, std::string const& bytes);
