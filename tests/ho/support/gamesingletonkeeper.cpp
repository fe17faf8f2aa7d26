// Before every game test, the resource readers get the game's sound source as the game's
// start-up gives it, so a test that reads "resources.xml" finds its sounds whatever ran before.
// After every game test, the game's singletons go: a test that made one outside any engine (a
// claw field playing a sound reaches the resource manager) would otherwise hand the next test an
// instance that read no content.
#include <gtest/gtest.h>

#include "ambience/ambientsystem.h"
#include "base/resourcemanager.h"
#include "base/wiseguy.h"
#include "commander/supercommander.h"
#include "game/gamemanager.h"
#include "game/gamesoundsource.h"
#include "soundsystem/soundsystem.h"

namespace {

class TGameSingletonKeeper : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(::testing::TestInfo const&) override { TGameSoundSource::Install(); }
    void OnTestEnd(::testing::TestInfo const&) override {
        TWiseGuy::Shutdown();
        TResourceManager::Shutdown();
        TSoundSystem::Shutdown();
        TAmbientSystem::Shutdown();
        SuperCommander::Shutdown();
        TGameManager::Shutdown();
    }
};

bool const gGameSingletonKeeperAdded =
    (::testing::UnitTest::GetInstance()->listeners().Append(new TGameSingletonKeeper), true);

}  // namespace
