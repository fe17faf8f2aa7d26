/*
 * Finds the real spelling of a path whose letter case may differ from the disk. Find first tries
 * the path as written, then walks it component by component and asks FindInFolder only for those
 * that do not exist as given. FindInFolder keeps one listing per folder in gCache, keyed by
 * lower-cased names, and rebuilds it when the folder's modification time differs. gCacheLock
 * guards that cache, which all callers share.
 */
#include "core/io/pathcase.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <mutex>
#include <unordered_map>

namespace {

struct TFolderListing {
    struct timespec modified = {};
    std::unordered_map<std::string, std::string> byLowerName;  // first entry in sorted order wins
};

std::mutex gCacheLock;
std::unordered_map<std::string, TFolderListing> gCache;

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char above 127 can be; hence the
    // cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Join(std::string const& base, std::string const& name) {
    if (base.empty()) return name;
    if (base.back() == '/') return base + name;
    return base + "/" + name;
}

bool Exists(std::string const& path) {
    return access(path.c_str(), F_OK) == 0;
}

// The entry of folder whose name equals name ignoring case, or an empty string.
std::string FindInFolder(std::string const& folder, std::string const& name) {
    // An empty folder stands for the current directory, which stat and opendir need spelled out.
    std::string const listed = folder.empty() ? std::string(".") : folder;
    struct stat st;
    if (stat(listed.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::string();

    std::lock_guard<std::mutex> hold(gCacheLock);
    auto found = gCache.find(listed);
    bool fresh = found != gCache.end() && found->second.modified.tv_sec == st.st_mtim.tv_sec &&
                 found->second.modified.tv_nsec == st.st_mtim.tv_nsec;
    if (!fresh) {
        TFolderListing listing;
        // This time was taken before the folder is read. A change made during the reading gives
        // the folder a newer time, so the next lookup lists it again.
        listing.modified = st.st_mtim;
        if (DIR* dir = opendir(listed.c_str())) {
            while (dirent* entry = readdir(dir)) {
                std::string real = entry->d_name;
                if (real == "." || real == "..") continue;
                // emplace keeps an entry that is already there. Of "map.png" and "Map.png" the
                // latter is chosen, because capitals sort first.
                auto slot = listing.byLowerName.emplace(Lower(real), real);
                // Two names that differ only in case: the smaller one is chosen every time.
                if (!slot.second && real < slot.first->second) slot.first->second = real;
            }
            closedir(dir);
        }
        found = gCache.insert_or_assign(listed, std::move(listing)).first;
    }
    auto match = found->second.byLowerName.find(Lower(name));
    return match == found->second.byLowerName.end() ? std::string() : match->second;
}

}  // namespace

std::string TPathCase::Find(std::string const& root, std::string const& rest) {
    std::string whole = rest.empty() ? root : Join(root, rest);
    if (Exists(whole)) return whole;

    std::string base = root;
    // With no root, a leading "/" would be lost to the skipping of empty parts, and an absolute
    // path would become relative.
    if (base.empty() && !rest.empty() && rest[0] == '/') base = "/";
    size_t pos = 0;
    while (pos <= rest.size()) {
        size_t slash = rest.find('/', pos);
        if (slash == std::string::npos) slash = rest.size();
        std::string part = rest.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty()) continue;
        std::string exact = Join(base, part);
        // An exact match wins over one that differs in case, and needs no listing.
        if (Exists(exact)) {
            base = exact;
            continue;
        }
        std::string real = FindInFolder(base, part);
        if (real.empty()) {
            // Nothing matches: keep the remaining components as written (a file to create).
            std::string remainder = slash < rest.size() ? part + rest.substr(slash) : part;
            // If "data" holds only "Maps", then "maps/new/a.txt" gives "data/Maps/new/a.txt": the
            // part already matched keeps its real case.
            return Join(base, remainder);
        }
        base = Join(base, real);
    }
    return base;
}

void TPathCase::Forget() {
    std::lock_guard<std::mutex> hold(gCacheLock);
    gCache.clear();
}
