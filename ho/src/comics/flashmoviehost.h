// The engine's Flash movie host behind the movie element's host interface.
#pragma once

#include <memory>

#include "comics/moviehostinterface.h"

class TFlashHost;

class TFlashMovieHost : public TMovieHostInterface {
public:
    explicit TFlashMovieHost(char const* file);
    ~TFlashMovieHost() override;

    bool Start(bool loop, bool translate, bool allowInput) override;
    bool IsPlaying() override;
    void Stop() override;

private:
    std::unique_ptr<TFlashHost> mHost;
};
