// Finds files again on a case-sensitive disk: logical names are lower-case, the files
// below a data folder or the assets folder may not be.
#pragma once

#include <string>

class TPathCase {
public:
    // The disk path of root + "/" + rest. The root is used exactly as given (it may be the
    // user's home folder, whose case is never touched). Each component of rest is taken as
    // written when it exists, else as the entry of its folder that matches it ignoring case;
    // from the first component that matches nothing on, the rest stays as written. Folder
    // listings are cached and read again when a folder changes.
    static std::string Find(std::string const& root, std::string const& rest);
    // Forgets every cached folder listing.
    static void Forget();
};
