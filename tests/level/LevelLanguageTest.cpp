// The gameplay scene in both languages: every fixed word on the HUD and the pause panel has its
// Chinese text, and a level played in Chinese shows it.
#include "LevelTestSupport.h"

#include <set>

#include "engine/ui/Text.h"
#include "game/services/LanguageManager.h"
#include "game/services/LanguageTextComponent.h"
#include "kits/shooter/FirstPersonController.h"
#include "kits/shooter/Gun.h"
#include "kits/shooter/GunRack.h"

using namespace sc;
using namespace sc::test;

namespace {

// Texts that are no words, or that the code writes in the player's language itself.
const std::set<std::string> kWrittenByCode{
    "/HUD/Controls/Riding/Tachometer/Unit",   // km/h
    "/HUD/Controls/Riding/Tachometer/Rpm",    // x1000 rpm
    "/HUD/Controls/Riding/Gear/GearText",     // the gear: N, 1..6, R
    "/HUD/Display/Timer/Text",                // the countdown
    "/HUD/Display/Health/Text",               // HP and the number
    "/HUD/Display/Weapon/Ammo/Text",          // magazine / reserve
    "/HUD/Display/CarInstruction/Text",       // the stage texts, chosen by language
    "/HUD/InstructionPanel/Text",             // the mission, chosen by language
    "/HUD/Controls/Pause/Label",              // II, the pause sign
};

bool HasLetters(const std::string& s) {
    for (unsigned char c : s)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

}  // namespace

TEST_F(LevelScene, EveryHudWordHasItsChineseTextAndAChineseLevelShowsIt) {
    LanguageManager::SetChoice(Language::Chinese);  // as the settings screen sets it
    LanguageManager::mLanguage = Language::Chinese;
    Play(true, 2);
    PassCutScene();
    std::vector<std::string> englishOnly;
    int bilingual = 0;
    for (Text* t : FindObjectsOfType<Text>(true)) {
        GameObject* g = t->gameObject();
        const std::string path = g->Path();
        if (!path.starts_with("/HUD") && !path.starts_with("/PausePanel")) continue;
        auto* lang = g->GetComponent<LanguageTextComponent>();
        if (lang) {
            ++bilingual;
            EXPECT_FALSE(lang->ChineseText.empty()) << path;
            if (g->activeInHierarchy()) {
                EXPECT_EQ(t->text, lang->ChineseText) << path;
            }
        } else if (HasLetters(t->text) && !kWrittenByCode.count(path)) {
            englishOnly.push_back(path + ": " + t->text);
        }
    }
    EXPECT_GT(bilingual, 40);
    for (auto& e : englishOnly) ADD_FAILURE() << "English only: " << e;
    EXPECT_EQ(SceneLoader::FindLive("/HUD/InstructionPanel/Text")->GetComponent<Text>()->text,
              lm().CurrentRecord()->InstructionCh);
    EXPECT_EQ(SceneLoader::FindLive("/HUD/InstructionPanel/Title")->GetComponent<Text>()->text, "任务");
}

TEST_F(LevelScene, TheAmmoReadOutSaysReloadingInThePlayersLanguage) {
    for (Language lang : {Language::Chinese, Language::English}) {
        LanguageManager::SetChoice(lang);
        LanguageManager::mLanguage = lang;
        Play(true, 2);
        PassCutScene();
        Seconds(3.0f);  // the mount behind its fade
        CloseInstruction();
        Click("/HUD/Controls/Riding/BikeExit");
        Seconds(3.0f);
        auto* body = FindObjectOfType<FirstPersonController>();
        ASSERT_TRUE(body && body->gameObject()->activeInHierarchy());
        Gun* gun = body->gameObject()->GetComponent<GunRack>()->Current();
        ASSERT_TRUE(gun);
        gun->bulletsLeft = 0;
        gun->Reload();
        Frame(2);
        ASSERT_TRUE(gun->reloading);
        EXPECT_EQ(SceneLoader::FindLive("/HUD/Display/Weapon/Ammo/Text")->GetComponent<Text>()->text,
                  lang == Language::Chinese ? "换弹中" : "RELOADING");
    }
}
