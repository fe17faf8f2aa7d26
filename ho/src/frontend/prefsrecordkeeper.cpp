#include "frontend/prefsrecordkeeper.h"

#include "frontend/settings.h"

bool TPrefsRecordKeeper::BeforeReplace(std::vector<unsigned char> const& content) {
    return TSettings::SavePrefsDatCrcAccepting(content);
}

void TPrefsRecordKeeper::AfterReplace(bool) {
    // Whichever content the file holds now, the record names it alone again.
    TSettings::SavePrefsDatCrc();
}
