/*
 * Lets libvorbisfile read a compressed file from memory as if it were on disk. The callbacks share
 * one TOggMem record, passed to them as the opaque pointer; reads and seeks move its position, and
 * closing frees it.
 */
#include "core/sound/oggmem.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

size_t TOggMem::ogg_mem_read(void* ptr, size_t size, size_t count, void* mem) {
    auto* m = static_cast<TOggMem*>(mem);
    if (!m || size == 0) return 0;
    size_t n = size * count;
    // This cannot wrap below zero: seeks are clamped to size and reads stop there, so position
    // never passes it.
    size_t left = m->size - m->position;
    if (n > left) n = left;
    std::memcpy(ptr, m->data + m->position, n);
    m->position += static_cast<unsigned int>(n);
    return n / size;
}

int TOggMem::ogg_mem_seek(void* mem, ogg_int64_t offset, int whence) {
    auto* m = static_cast<TOggMem*>(mem);
    if (!m) return -1;
    int64_t low = static_cast<int32_t>(offset & 0xFFFFFFFF);
    int64_t target;
    switch (whence) {
        case SEEK_SET:
            target = low;
            break;
        case SEEK_CUR:
            target = static_cast<int64_t>(m->position) + low;
            break;
        case SEEK_END:
            target = static_cast<int64_t>(m->size) + low;
            break;
        default:
            // An unknown origin fails and leaves the position where it was.
            return -1;
    }
    // With a size of 100, a seek to -5 ends at 0 and one to 130 ends at 100; both report success.
    if (target < 0) target = 0;
    if (target > m->size) target = m->size;
    m->position = static_cast<unsigned int>(target);
    return 0;
}

long TOggMem::ogg_mem_tell(void* mem) {
    auto* m = static_cast<TOggMem*>(mem);
    return m ? static_cast<long>(m->position) : -1;
}

int TOggMem::ogg_mem_close(void* mem) {
    auto* m = static_cast<TOggMem*>(mem);
    if (!m) return 0;
    delete[] m->data;
    delete m;
    return 0;
}

ov_callbacks TOggMem::Callbacks() {
    ov_callbacks callbacks;
    callbacks.read_func = &TOggMem::ogg_mem_read;
    callbacks.seek_func = &TOggMem::ogg_mem_seek;
    callbacks.close_func = &TOggMem::ogg_mem_close;
    callbacks.tell_func = &TOggMem::ogg_mem_tell;
    return callbacks;
}
