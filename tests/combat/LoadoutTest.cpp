// The loadout in the level: the saved guns handed to the officer with their bullets, and the
// health bar that follows his hit points.
#include "LevelTestSupport.h"
#include "game/combat/SetGuns.h"
#include "game/combat/SetPlayerHealth.h"
#include "kits/shooter/GunRack.h"
#include "kits/shooter/HealthDisplay.h"
#include "kits/shooter/PlayerHealth.h"

using namespace sc;
using namespace sc::test;

namespace {
class LevelLoadout : public LevelScene {
protected:
    GunRack& rack() { return *SceneLoader::FindLive("/Player/FPS Player")->GetComponent<GunRack>(); }
    // Slot 0 is the service pistol, so a saved record lands one slot higher than its index: the
    // third entry of Guns sets up slot 3. The rack is looked up at each call because every Play
    // starts the level anew.
    Gun& slot(int k) { return *rack().weaponOrder[static_cast<std::size_t>(k)].Get(); }
};
}  // namespace

// A gun not owned ignores its 500 bullets, and unlimited overrides the saved 3. Otherwise the
// magazine is filled first and only a remainder replaces the configured reserve: 31 gives 30 and
// 1, while 30 leaves no remainder and keeps 90.
TEST_F(LevelLoadout, TheSavedGunsReachTheOfficerWithTheirBullets) {
    // Gun 3 is the MP5 slot: a magazine of 30 and 90 in reserve as configured.
    struct Case {
        const char* what;
        bool owned;
        int ammo;
        bool unlimited;
        bool haveAfter;
        int magazine, reserve;
    } cases[] = {
        {"not owned: as configured", false, 500, false, false, 30, 90},
        {"unlimited: full and 1000", true, 3, true, true, 30, 1000},
        {"no bullets: an empty magazine", true, 0, false, true, 0, 90},
        {"one magazine exactly: the configured reserve", true, 30, false, true, 30, 90},
        {"one more than a magazine: 1 in reserve", true, 31, false, true, 30, 1},
        {"fewer than a magazine", true, 12, false, true, 12, 90},
        {"a negative count is none", true, -5, false, true, 0, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameData g;
        g.chapters = {{true, 8}, {true, 4}};
        g.isUnlimitedAmmo = c.unlimited;
        g.Guns = {{true, 20}, {false, 0}, {c.owned, c.ammo}, {false, 0}, {false, 0}};
        // The folder has to exist before the save is written, and the save has to be there before
        // Play reads it.
        std::filesystem::create_directories(SaveLoadManager::SavePath().parent_path());
        ASSERT_TRUE(SaveLoadManager::SaveDate(g));
        Play(true, 7);
        Gun& mp5 = slot(3);
        EXPECT_EQ(mp5.haveWeapon, c.haveAfter);
        EXPECT_EQ(mp5.bulletsLeft, c.magazine);
        EXPECT_EQ(mp5.ammo, c.reserve);
        EXPECT_TRUE(slot(1).haveWeapon) << "gun 1 is owned";
        EXPECT_EQ(slot(1).bulletsLeft, c.unlimited ? 12 : 12);
        EXPECT_TRUE(slot(0).haveWeapon) << "the service pistol is always carried";
        EXPECT_FALSE(slot(2).haveWeapon);
        EXPECT_FALSE(slot(4).haveWeapon);
    }
}

TEST_F(LevelLoadout, AShortRecordLeavesTheLaterSlotsAsConfigured) {
    GameData g;
    g.chapters = {{true, 8}, {true, 4}};
    g.Guns = {{true, 40}};
    std::filesystem::create_directories(SaveLoadManager::SavePath().parent_path());
    ASSERT_TRUE(SaveLoadManager::SaveDate(g));
    Play(true, 7);
    EXPECT_TRUE(slot(1).haveWeapon);
    EXPECT_EQ(slot(1).bulletsLeft, 12);
    // 40 saved bullets less the 12 in the magazine.
    EXPECT_EQ(slot(1).ammo, 28);
    // The only record went to slot 1, so none of these has one.
    for (int k = 2; k <= 5; ++k) EXPECT_FALSE(slot(k).haveWeapon) << k;
}

TEST_F(LevelLoadout, TheHealthBarFollowsTheHitPoints) {
    Play(true, 7);
    Frame();
    Image& bar = *Obj("/HUD/Display/Health/Bar")->GetComponent<Image>();
    PlayerHealth& h = *Obj("/Player/FPS Player")->GetComponent<PlayerHealth>();
    EXPECT_FLOAT_EQ(bar.fillAmount, 1);
    struct Case {
        // The fill is the hit points over 100, held between 0 and 1 and shown in whole points:
        // 42.4 gives 0.42, 150 gives 1 and -20 gives 0.
        float hp, fill;
    } cases[] = {{100, 1}, {150, 1}, {42.4f, 0.42f}, {0, 0}, {-20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        h.hitPoints = c.hp;
        Frame(2);  // the read-out, then the bar
        EXPECT_NEAR(bar.fillAmount, c.fill, 1e-5);
    }
    h.hitPoints = 60;
    h.HealPlayer(25);
    Frame(2);
    EXPECT_NEAR(bar.fillAmount, 0.85f, 1e-5) << "a heal shows at once";
    // 85 + 50 would be 135. HealPlayer itself stops at 100, so this is checked without running a
    // frame.
    h.HealPlayer(50);
    EXPECT_FLOAT_EQ(h.hitPoints, 100) << "no more than the most";
}
