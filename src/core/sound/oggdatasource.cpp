/*
 * Decodes Ogg Vorbis to 16-bit PCM, addressed by byte position. InitFromFile opens the decoder
 * over the file itself or over a copy in memory, accepts only mono and stereo, and fills in the
 * format and length that the getters return. Read then delivers bytes under the decoder lock and
 * seeks only when the position asked for is not where the last read ended. Once open, the decoder
 * owns its input, so clearing it releases the file or the copy through the close callback.
 */
#include "core/sound/oggdatasource.h"

#include <cstdio>
#include <cstring>

#include "core/base/debug.h"
#include "core/io/file.h"
#include "core/sound/oggdatasourcebuilder.h"
#include "core/sound/oggmem.h"
#include "core/sound/sounddatasourcefactory.h"

namespace {
// A decoder position no read can ask for: the next read seeks.
uint32_t const kUnknownPosition = 0xFFFFFFFFu;
// Gaps in a damaged file are skipped; a file that is nothing but gaps ends the read.
int const kMaxHolesPerRead = 64;
// The most one ov_read call is asked for (its length is an int).
unsigned int const kMaxChunk = 1u << 20;

ov_callbacks FileCallbacks() {
    ov_callbacks callbacks;
    callbacks.read_func = &qz_read_func;
    callbacks.seek_func = &qz_seek_func;
    callbacks.close_func = &qz_close_func;
    callbacks.tell_func = &qz_tell_func;
    return callbacks;
}

// Reads a whole open file into a new in-memory record; closes the file.
TOggMem* ReadIntoMemory(TFile* file) {
    auto* mem = new TOggMem;
    file->Seek(0, kSeekFromEnd);
    long size = file->Tell();
    file->Seek(0, kSeekFromStart);
    if (size < 0) size = 0;
    mem->size = static_cast<unsigned int>(size);
    mem->data = new unsigned char[mem->size > 0 ? mem->size : 1];
    unsigned long got = qz_read(file, mem->data, mem->size);
    // After a short read the record shrinks to what arrived, so the decoder is not given bytes
    // that were never filled.
    if (got < mem->size) mem->size = static_cast<unsigned int>(got);
    qz_close(file);
    return mem;
}
}  // namespace

size_t qz_read_func(void* ptr, size_t size, size_t count, void* file) {
    auto* f = static_cast<TFile*>(file);
    if (!f || size == 0) return 0;
    unsigned long got = qz_read(f, ptr, size * count);
    // With items of 4 bytes and 10 bytes read, partial is 2: the file steps back 2 bytes and 2
    // whole items are reported.
    unsigned long partial = got % size;
    // A partial item is read again next time.
    if (partial) qz_seek(f, -static_cast<long>(partial), kSeekFromCurrent);
    return got / size;
}

int qz_seek_func(void* file, ogg_int64_t offset, int whence) {
    auto* f = static_cast<TFile*>(file);
    if (!f) return -1;
    // The low 32 bits are taken as a signed number, so a backward step such as -1 keeps its sign.
    long low = static_cast<int32_t>(offset & 0xFFFFFFFF);
    eFileSeek origin = whence == SEEK_CUR   ? kSeekFromCurrent
                       : whence == SEEK_END ? kSeekFromEnd
                                            : kSeekFromStart;
    f->Seek(low, origin);
    return 0;
}

int qz_close_func(void* file) {
    qz_close(static_cast<TFile*>(file));
    return 0;
}

long qz_tell_func(void* file) {
    auto* f = static_cast<TFile*>(file);
    return f ? f->Tell() : -1;
}

void TOggDataSource::Register() {
    TSoundDataSourceFactory::Register("ogg", &TOggDataSourceBuilder::Instance());
}

TOggDataSource::~TOggDataSource() {
    if (mDecoder) {
        ov_clear(mDecoder);  // closes the file or frees the in-memory copy
        delete mDecoder;
    }
}

bool TOggDataSource::InitFromFile(str name, bool stream) {
    // A source that has opened a file keeps it: a second call fails and leaves the decoder as it
    // is.
    if (mDecoder) return false;
    auto* decoder = new OggVorbis_File();
    std::memset(decoder, 0, sizeof *decoder);
    auto* file = new TFile;
    if (!file->Open(name, kFileRead) && !file->Open(name + ".ogg", kFileRead)) {
        delete file;
        delete decoder;
        return false;
    }

    int opened;
    if (stream) {
        opened = ov_open_callbacks(file, decoder, nullptr, 0, FileCallbacks());
        if (opened < 0) delete file;  // a failed open leaves the handle to its caller
    } else {
        TOggMem* mem = ReadIntoMemory(file);
        opened = ov_open_callbacks(mem, decoder, nullptr, 0, TOggMem::Callbacks());
        if (opened < 0) TOggMem::ogg_mem_close(mem);
    }
    if (opened < 0) {
        WriteDbg("OGG file %s could not be opened", name.c_str());
        delete decoder;
        return false;
    }

    vorbis_info* info = ov_info(decoder, -1);
    int channels = info ? info->channels : 0;
    int rate = info ? static_cast<int>(info->rate) : 0;
    if (channels < 1 || channels > 2 || rate <= 0) {
        WriteDbg("OGG file %s has %d channels at %d Hz: only mono and stereo sounds play", name.c_str(),
                 channels, rate);
        // The open succeeded, so ov_clear also closes the input; deleting the file or the record
        // here as well would free it twice.
        ov_clear(decoder);
        delete decoder;
        return false;
    }
    mDecoder = decoder;
    mRate = rate;
    mChannels = channels;
    mSeconds = ov_time_total(decoder, -1);
    if (mSeconds < 0) mSeconds = 0;
    ogg_int64_t frames = ov_pcm_total(decoder, -1);
    // Each sample takes 2 bytes: one second of stereo at 44100 Hz is 44100 * 2 * 2 = 176400 bytes.
    // A length the decoder cannot tell comes back negative and is stored as 0.
    mRawLength = frames > 0 ? static_cast<uint64_t>(frames) * static_cast<uint64_t>(channels) * 2u : 0;
    ov_pcm_seek(decoder, 0);
    mDecoderPosition = 0;
    return true;
}

unsigned int TOggDataSource::Read(void* buffer, unsigned int position, unsigned int length) {
    TMutexLock hold(mDecoderLock);
    if (!mDecoder) return 0;
    if (position != mDecoderPosition) {
        mDecoderPosition = position;
        // A seek clears an earlier decode error, so the sound can be played again from another
        // place; reads that go on from where it failed keep returning 0.
        mFailed = false;
        // The decoder seeks by frame, not by byte: a stereo frame is 4 bytes, so position 4000
        // becomes frame 1000.
        if (ov_pcm_seek(mDecoder, position / (2u * static_cast<unsigned int>(mChannels))) != 0) {
            mDecoderPosition = kUnknownPosition;
            return 0;
        }
    }
    if (length == 0 || mFailed) return 0;

    auto* out = static_cast<char*>(buffer);
    unsigned int total = 0;
    int holes = 0;
    while (total < length) {
        unsigned int want = length - total;
        if (want > kMaxChunk) want = kMaxChunk;
        int link = 0;
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. One call may hand
        // over fewer bytes than wanted, so the loop goes on until length is reached or the sound
        // ends.
        long got = ov_read(mDecoder, out + total, static_cast<int>(want), 0, 2, 1, &link);
        if (got == 0) break;
        if (got == OV_HOLE) {
            // A gap in the file (a lost page): skip it and go on with what follows.
            if (++holes > kMaxHolesPerRead) break;
            continue;
        }
        if (got < 0) {
            WriteDbg("OGG decoding failed (error %ld): the sound ends here", got);
            mFailed = true;
            break;
        }
        // A chained file can hold several streams, each with its own format, and link tells which
        // one these bytes came from. On a mismatch they are left out of total, so the caller does
        // not count them as sound.
        vorbis_info* info = ov_info(mDecoder, link);
        if (!info || info->channels != mChannels) {
            WriteDbg("OGG file changes its channel count: the sound ends here");
            mFailed = true;
            break;
        }
        total += static_cast<unsigned int>(got);
    }
    // Counts only what was delivered, so a caller that next asks for position + total goes on
    // without a seek.
    mDecoderPosition += total;
    return total;
}
