/*
 * Fills the platform's configuration through TPlatform::SetConfig with fixed names, switches, a
 * build-supplied key and two short numbered lists.
 */
#include "game/velmorainit.h"

#include "buildconfig.h"
#include "core/base/str.h"
#include "core/platform/platform.h"
#include "frontend/settings.h"

void VelmoraInit() {
    TPlatform::SetConfig(TPlatform::kPublisherName, "TernwickGames");
    TPlatform::SetConfig(TPlatform::kGameName, "HollowClues");
    // The key of the stored files' cipher comes from the build settings.
    TPlatform::SetConfig(TPlatform::kEncryptionKey, VELMORA_ENCRYPTION_KEY);
    TPlatform::SetConfig(TPlatform::kQZGameHandle, "HO");
    for (int i = 0; i < 2; ++i) {
        // Numbers in the keys start at 1: entry 0 is stored under the mode name key followed by 1,
        // entry 1 under the same key followed by 2.
        TPlatform::SetConfig(str::getFormatted("%s%d", TPlatform::kQZGameModeName, i + 1),
                             QZGAMEMODENAMES[i]);
    }
    for (int i = 0; i < 2; ++i) {
        TPlatform::SetConfig(str::getFormatted("%s%d", TPlatform::kQZGameMedalName, i + 1),
                             QZGAMEMEDALNAMES[i]);
    }
    // Numbers and switches are passed as text too.
    TPlatform::SetConfig(TPlatform::kFlashMajorVersion, "8");
    TPlatform::SetConfig(TPlatform::kSpriteAlwaysTestChildren, "1");
    TPlatform::SetConfig(TPlatform::kLargeVRAMUsage, "1");
    TPlatform::SetConfig(TPlatform::kKeepOGGUncompressed, "1");
}
