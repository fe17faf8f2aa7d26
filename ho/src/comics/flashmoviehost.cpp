/*
 * Passes Start, IsPlaying and Stop on to an owned TFlashHost; the destructor stands here because
 * unique_ptr needs the complete type to delete it.
 */
#include "comics/flashmoviehost.h"

#include "core/movie/flashhost.h"

TFlashMovieHost::TFlashMovieHost(char const* file) : mHost(std::make_unique<TFlashHost>(file)) {}

TFlashMovieHost::~TFlashMovieHost() = default;

bool TFlashMovieHost::Start(bool loop, bool translate, bool allowInput) {
    return mHost->Start(loop, translate, allowInput);
}

bool TFlashMovieHost::IsPlaying() {
    return mHost->IsPlaying();
}

void TFlashMovieHost::Stop() {
    mHost->Stop();
}
