/*
 * Serves blocks of the program's memory as read-only files. AddFile records a block's address and
 * size in gBlocks and maps the logical name to an "&address,size" text. Open parses that text and
 * accepts it only if gBlocks knows the address with at least that size, so registration has to
 * come first and ForgetBlocks makes the names unusable. After that, Read, Seek and Unget work on
 * the block directly through mBase and keep mPosition within mSize.
 */
#include "core/io/memoryfile.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/base/debug.h"

namespace {

// Every block registered by the program, by address: a memory name opens only a block
// that is registered here, with at most its registered size.
std::mutex gBlocksLock;
std::map<uintptr_t, uint32_t> gBlocks;

bool ParseNumber(char const* text, char const** end, uint64_t* value) {
    // Refuses the blanks and signs that strtoull would accept; "-1" would otherwise turn into a
    // huge number.
    if (*text < '0' || *text > '9') return false;
    errno = 0;
    char* stop = nullptr;
    unsigned long long v = std::strtoull(text, &stop, 10);
    if (errno != 0) return false;
    *value = v;
    *end = stop;
    return true;
}

}  // namespace

str TMemoryFile::BlockName(void const* data, unsigned int size) {
    // A block of 10 bytes at address 4096 is named "&4096,10". Open parses exactly this form, so
    // the two must change together.
    return str::getFormatted("&%" PRIuPTR ",%u", reinterpret_cast<uintptr_t>(data), size);
}

void TMemoryFile::AddFile(std::map<str, str>& map, str name, void* data, unsigned int size) {
    if (!data) {
        WriteDbg("Memory file %s has no data; not registered", name.c_str());
        return;
    }
    {
        std::lock_guard<std::mutex> hold(gBlocksLock);
        // A new address starts at size 0. Registering a block again never lowers its size: after
        // 100 and then 40 the record stays 100, so a name made with the first size still opens.
        uint32_t& known = gBlocks[reinterpret_cast<uintptr_t>(data)];
        if (size > known) known = size;
    }
    name.downcase();
    map[name] = BlockName(data, size);
}

void TMemoryFile::ForgetBlocks() {
    std::lock_guard<std::mutex> hold(gBlocksLock);
    gBlocks.clear();
}

bool TMemoryFile::Open(str name, eFileMode mode) {
    Close();
    mMode = mode;
    if (mode > kFileReadText) return false;  // memory blocks are read-only

    char const* text = name.c_str();
    if (*text != '&') return false;
    uint64_t address = 0;
    uint64_t size = 0;
    char const* end = nullptr;
    if (!ParseNumber(text + 1, &end, &address) || address == 0) return false;
    if (*end != ',') return false;
    if (!ParseNumber(end + 1, &end, &size) || *end != '\0' || size > 0xFFFFFFFFull) return false;

    std::lock_guard<std::mutex> hold(gBlocksLock);
    auto known = gBlocks.find(static_cast<uintptr_t>(address));
    // The address in the text becomes a pointer only after this check. A size smaller than the
    // registered one is accepted and gives a shorter file.
    if (known == gBlocks.end() || size > known->second) {
        WriteDbg("Memory file %s names no registered block; refused", text);
        return false;
    }
    mBase = reinterpret_cast<unsigned char const*>(static_cast<uintptr_t>(address));
    mSize = static_cast<uint32_t>(size);
    mPosition = 0;
    return true;
}

bool TMemoryFile::Close() {
    // Only the reference is dropped; the block belongs to the caller. A null mBase makes Read
    // return 0.
    mBase = nullptr;
    mPosition = 0;
    mSize = 0;
    return true;
}

void TMemoryFile::Unget() {
    if (mPosition > 0) --mPosition;
}

void TMemoryFile::Seek(long offset, eFileSeek origin) {
    if (origin == kSeekFromStart)
        mPosition = static_cast<uint32_t>(offset);
    else if (origin == kSeekFromEnd)
        mPosition = static_cast<uint32_t>(mSize + offset);
    else if (origin == kSeekFromCurrent)
        mPosition = static_cast<uint32_t>(mPosition + offset);
    if (mPosition > mSize) mPosition = mSize;
}

unsigned long TMemoryFile::Read(void* buffer, unsigned long n) {
    if (!mBase || !buffer) return 0;
    // Cannot wrap below zero, because mPosition is kept at or below mSize.
    unsigned long count = mSize - mPosition;
    if (n < count) count = n;
    auto* out = static_cast<unsigned char*>(buffer);
    if (mMode == kFileReadText) {
        unsigned long stored = 0;
        // count limits the bytes stored, not those consumed. With n = 2 and the bytes a, 13, 10,
        // b, the call stores a and 10 and leaves mPosition at 3. The second condition stops the
        // loop when dropped bytes leave fewer than count to store.
        while (stored < count && mPosition < mSize) {
            unsigned char c = mBase[mPosition++];
            if (c != 13) out[stored++] = c;
        }
        return stored;
    }
    std::memcpy(out, mBase + mPosition, count);
    mPosition += static_cast<uint32_t>(count);
    return count;
}
