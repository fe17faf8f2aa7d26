// A compressed Ogg file held in memory, with the decoder callbacks that read it.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>

struct TOggMem {
    unsigned char* data = nullptr;
    unsigned int size = 0;
    unsigned int position = 0;

    static size_t ogg_mem_read(void* ptr, size_t size, size_t count, void* mem);
    static int ogg_mem_seek(void* mem, ogg_int64_t offset, int whence);
    static long ogg_mem_tell(void* mem);
    // Frees the data and the record (the decoder owns the record).
    static int ogg_mem_close(void* mem);

    static ov_callbacks Callbacks();
};
