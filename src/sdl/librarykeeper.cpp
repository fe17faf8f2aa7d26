#include "sdl/librarykeeper.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>

namespace {

int NoteLibrary(dl_phdr_info* info, size_t, void* data) {
    // The program itself has no name here; the kernel's vDSO has one but no file.
    if (info->dlpi_name && info->dlpi_name[0] == '/') {
        static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
    }
    return 0;
}

}  // namespace

TLibraryKeeper::TLibraryKeeper() : mBefore(LoadedLibraries()) {
    std::sort(mBefore.begin(), mBefore.end());
}

std::vector<std::string> TLibraryKeeper::LoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(&NoteLibrary, &names);
    return names;
}

int TLibraryKeeper::KeepLoadedSince() const {
    int kept = 0;
    for (std::string const& name : LoadedLibraries()) {
        if (std::binary_search(mBefore.begin(), mBefore.end(), name)) continue;
        // Only a library that is loaded: RTLD_NOLOAD finds it and adds the flag; the reference
        // this takes goes again at once.
        if (void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) {
            dlclose(handle);
            ++kept;
        }
    }
    return kept;
}
