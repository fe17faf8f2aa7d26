/*
 * Packs messages into length-prefixed bytes and takes them apart again from a stream that arrives
 * in pieces of any size. Feed appends to a buffer; Next, called until it returns false, moves a
 * start offset past each whole message. Once the lengths are found wrong, Next refuses everything,
 * even bytes fed later.
 */
#include "movieplayer/moviemessage.h"

#include <unistd.h>

#include <cerrno>

namespace {

void PutLength(std::string* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

uint32_t GetLength(std::string const& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

}  // namespace

std::string EncodeMovieMessage(TMovieMessage const& message) {
    std::string body;
    for (std::string const& field : message) {
        PutLength(&body, static_cast<uint32_t>(field.size()));
        body += field;
    }
    std::string out;
    PutLength(&out, static_cast<uint32_t>(body.size()));
    return out + body;
}

void TMovieMessageReader::Feed(char const* bytes, size_t size) {
    if (mStart > 0 && mStart == mBuffer.size()) {
        mBuffer.clear();
        mStart = 0;
    }
    mBuffer.append(bytes, size);
}

bool TMovieMessageReader::Next(TMovieMessage* out) {
    if (mBroken || mBuffer.size() - mStart < 4) return false;
    uint32_t length = GetLength(mBuffer, mStart);
    if (length > kMovieMessageLimit) {
        mBroken = true;
        return false;
    }
    // The start offset has not moved, so the same length is read again after the next Feed.
    if (mBuffer.size() - mStart - 4 < length) return false;
    size_t at = mStart + 4;
    size_t const end = at + length;
    TMovieMessage message;
    while (at < end) {
        if (end - at < 4) {
            mBroken = true;
            return false;
        }
        uint32_t fieldLength = GetLength(mBuffer, at);
        at += 4;
        // Compared with what is left, not added to the position, so a huge length cannot wrap
        // around.
        if (end - at < fieldLength) {
            mBroken = true;
            return false;
        }
        message.emplace_back(mBuffer, at, fieldLength);
        at += fieldLength;
    }
    mStart = end;
    // Erasing moves the unread bytes, so it waits until they are the smaller part: at 70000 of
    // 100000, 30000 move.
    if (mStart > 65536 && mStart * 2 > mBuffer.size()) {
        mBuffer.erase(0, mStart);
        mStart = 0;
    }
    *out = std::move(message);
    return true;
}

bool WriteAllToFd(int fd, std::string const& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}
