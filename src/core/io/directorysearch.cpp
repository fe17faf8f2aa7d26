/*
 * Walks one folder with opendir and readdir, one entry per GetNextFile call. The handle is the
 * state: null, after a failed open or at the end, makes further calls return false.
 */
#include "core/io/directorysearch.h"

#include <sys/stat.h>

#include <cstring>

TDirectorySearch::TDirectorySearch(char const* path) : mPath(path) {
    if (path) mDir = opendir(path);
}

TDirectorySearch::~TDirectorySearch() {
    if (mDir) closedir(mDir);
}

bool TDirectorySearch::GetNextFile(str* name, bool* isFolder) {
    while (mDir) {
        dirent* entry = readdir(mDir);
        // readdir returns null at the end and on an error alike, so either ends the listing.
        if (!entry) {
            closedir(mDir);
            mDir = nullptr;
            return false;
        }
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
        bool folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            // Some file systems do not report the type; a link counts as what it points to.
            struct stat st;
            str full = mPath + "/" + entry->d_name;
            // A link whose target is gone fails stat and is listed as a file.
            folder = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (folder && !isFolder) continue;
        if (isFolder) *isFolder = folder;
        if (name) *name = entry->d_name;
        return true;
    }
    return false;
}
