// A run of the game starts as the game starts: the hooks between libraries installed, the session
// records at their first values — also after a run that changed them.

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelsScript.h"
#include "game/menus/BikeSelectionHandler.h"
#include "game/services/LanguageManager.h"
#include "game/state/GameManager.h"
#include "game/state/SaveLoadManager.h"
#include "kits/shooter/ShooterHooks.h"
#include "tests/support/GameHarness.h"

namespace sc::test {
namespace {

// Called before any change and again after Restart, so each value here must hold for a first run
// and for a restarted one alike.
void ExpectFreshRun() {
    EXPECT_TRUE(ShooterHooks::officerDeath && ShooterHooks::fighterDeath && ShooterHooks::bulletHit &&
                ShooterHooks::fighterShot)
        << "combat rules in the shooter kit";
    EXPECT_TRUE(LevelsScript::SetVehicleDrive) << "the vehicle kit drives the level's vehicles";
    // Fatal because the next line calls through this hook. It ends only this helper, and the
    // calling test carries on.
    ASSERT_TRUE(LevelManager::ChosenBikeNumber) << "the bike screen answers the level director";
    EXPECT_EQ(LevelManager::ChosenBikeNumber(), 1);
    EXPECT_EQ(GameManager::Instance()->CurrentLevel, 1);
    EXPECT_TRUE(GameManager::Instance()->GameStatus.empty());
    EXPECT_EQ(BikeSelectionHandler::vehcileNumber, 1);
    EXPECT_FALSE(LanguageManager::isLoad);
    EXPECT_EQ(LanguageManager::mLanguage, Language::English);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FALSE(Input::GetKey("w"));
}

TEST(GameHarness, EveryRunStartsCleanWithoutResets) {
    GameHarness game;
    ExpectFreshRun();

    GameManager::Instance()->CurrentLevel = 6;
    GameManager::Instance()->GameStatus = GameManager::kLoose;
    BikeSelectionHandler::vehcileNumber = 3;
    LanguageManager::isLoad = true;
    LanguageManager::mLanguage = Language::Chinese;
    AudioListener::SetPause(true);
    Input::PressKey("w");
    // Emptying the hooks makes the second check prove that Restart installs them again, not that
    // they were left over from the first boot.
    ShooterHooks::Clear();
    // The hook reads the bike screen's current number: the 3 set above comes back, so the 1 seen
    // earlier was no fixed answer.
    EXPECT_EQ(LevelManager::ChosenBikeNumber(), 3);

    game.Restart();
    ExpectFreshRun();
    // The save file sits one folder below the data folder, hence two steps up, and Restart keeps
    // that same folder.
    EXPECT_EQ(SaveLoadManager::SavePath().parent_path().parent_path(), game.dataDir());
}

}  // namespace
}  // namespace sc::test
