// Keeps loaded for the life of the process the shared libraries that one step of the program
// loaded: the OpenGL driver behind the first display (the EGL or GLX loader, the vendor's
// library, the DRI driver, its dispatch table and compiler). SDL unloads them with the video
// system, and each load leaves the driver's start-up allocations behind (Mesa's dispatch table
// keeps the names it copied), so a game started again in one process would grow at every start.
#pragma once

#include <string>
#include <vector>

class TLibraryKeeper {
public:
    // Notes the libraries loaded now.
    TLibraryKeeper();
    // Marks every library loaded since the construction as never to be unloaded; returns how
    // many it marked.
    int KeepLoadedSince() const;
    // The file names of the shared libraries loaded in the process now.
    static std::vector<std::string> LoadedLibraries();

private:
    std::vector<std::string> mBefore;
};
