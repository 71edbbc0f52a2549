/*
 * Checks how the device language becomes the game's language and reaches texts, images and 3D
 * texts. LanguageManager decides once per run and keeps the result in statics, which the
 * components use to choose between their Chinese and English content. It applies the choice again
 * after a scene load or when ChangLanguge is called. Because the state is static, tests either set
 * mLanguage themselves or start the service with a chosen device language.
 */
#include "engine/fx/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/LanguageImageComponent.h"
#include "game/services/LanguageManager.h"
#include "game/services/LanguageTextComponent.h"
#include "game/services/LanguageTextMeshComponent.h"
#include "tests/services/ServicesFixture.h"

namespace sc {
namespace {

class LanguageTest : public test::ServicesFixture {
protected:
    LanguageManager* StartService() {
        GameObject* go = GameObject::Create("LanguageManager");
        return go->AddComponent<LanguageManager>();
    }
    // The object is built asleep so that both strings are in place before activation, which is
    // when the component corrects and shows its text. Pass active = false to look at it before
    // that moment.
    LanguageTextComponent* TextObject(const std::string& name, const std::string& ch, const std::string& en,
                                      bool active = true) {
        GameObject* go = Sleeping(name);
        go->AddComponent<Text>();
        auto* c = go->AddComponent<LanguageTextComponent>();
        c->ChineseText = ch;
        c->EnglishText = en;
        if (active) go->SetActive(true);
        return c;
    }
    static std::string Shown(LanguageTextComponent* c) { return c->gameObject()->GetComponent<Text>()->text; }
};

TEST_F(LanguageTest, DeviceLanguageChoosesChineseOrEnglish) {
    // All three Chinese variants lead to the one Chinese setting, and an unlisted device language
    // falls back to English.
    const std::vector<std::pair<DeviceLanguage, Language>> cases = {
        {DeviceLanguage::English, Language::English},
        {DeviceLanguage::Chinese, Language::Chinese},
        {DeviceLanguage::ChineseSimplified, Language::Chinese},
        {DeviceLanguage::ChineseTraditional, Language::Chinese},
        {DeviceLanguage::Other, Language::English},
    };
    for (const auto& [device, expected] : cases) {
        SCOPED_TRACE(std::string(DeviceLanguageName(device)));
        game_.Restart();  // each run decides once
        services_.language->Set(device);
        LanguageManager* m = StartService();
        EXPECT_EQ(LanguageManager::mLanguage, expected);
        EXPECT_TRUE(LanguageManager::isLoad);
        // A service still alive in the next round would make the new one a duplicate, so it is
        // destroyed and a frame is run before going on.
        Destroy(m->gameObject());
        Frame();
    }
}

TEST_F(LanguageTest, DecidedOnceAndASecondServiceDestroysItself) {
    services_.language->Set(DeviceLanguage::ChineseTraditional);
    LanguageManager* first = StartService();
    // The device language changes between the two services on purpose: if the second one decided
    // again, the result would be English.
    services_.language->Set(DeviceLanguage::English);
    LanguageManager* second = StartService();
    Frame();
    EXPECT_EQ(LanguageManager::mLanguage, Language::Chinese);
    const auto all = FindObjectsOfType<LanguageManager>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], first);
    (void)second;
}

TEST_F(LanguageTest, AppliedToEveryComponentAfterASceneLoad) {
    services_.language->Set(DeviceLanguage::ChineseSimplified);
    // The service starts before the scene exists, so the new components can get their language
    // only from the handling of the load.
    StartService();
    // A new scene with an inactive text, an image and a 3D text.
    auto scene = std::make_unique<Scene>("Menu", 1);
    auto textGo = std::make_unique<GameObject>("Label");
    textGo->AddComponent<Text>();
    auto* text = textGo->AddComponent<LanguageTextComponent>();
    text->ChineseText = "开始游戏";
    text->EnglishText = "Start";
    textGo->SetActive(false);
    auto imageGo = std::make_unique<GameObject>("Logo");
    imageGo->AddComponent<Image>();
    auto* image = imageGo->AddComponent<LanguageImageComponent>();
    std::string err;
    // Two separate sprites, compared by pointer later, show which of them was chosen.
    image->ChineseSprite = std::make_shared<Sprite>();
    image->EnglishSprite = std::make_shared<Sprite>();
    auto meshGo = std::make_unique<GameObject>("Sign");
    meshGo->AddComponent<TextMesh>();
    auto* mesh = meshGo->AddComponent<LanguageTextMeshComponent>();
    mesh->ChineseText = "警察";
    mesh->EnglishText = "Police";
    // Ownership moves to the scene, but the objects stay where they are, so the raw pointers taken
    // above can still be used after the load.
    scene->Adopt(std::move(textGo));
    scene->Adopt(std::move(imageGo));
    scene->Adopt(std::move(meshGo));
    // Cleared right before the load, so the count of one below covers this load alone: the
    // language is announced once, not once per component.
    log_->Clear();
    engine_->ReplaceActiveScene(std::move(scene));

    EXPECT_EQ(log_->Count("Chinese======================="), 1);
    EXPECT_EQ(text->gameObject()->GetComponent<Text>()->text, "开始游戏");  // inactive, still set
    EXPECT_EQ(image->gameObject()->GetComponent<Image>()->sprite, image->ChineseSprite);
    EXPECT_EQ(mesh->gameObject()->GetComponent<TextMesh>()->text, "警察");
    // The component also keeps a reference to the Image on its own object.
    EXPECT_EQ(image->mImage.Get(), image->gameObject()->GetComponent<Image>());
}

TEST_F(LanguageTest, LineBreaksFromBackslashNAndStar) {
    // No service is started here; a text component reads mLanguage by itself on activation.
    LanguageManager::mLanguage = Language::English;
    // In C++ source "\\n" is a backslash and the letter n, two characters as they would stand in
    // data. Both that pair and the star become a real line break, so this text has three lines.
    auto* c = TextObject("T", "第一行*第二行", "Line one\\nLine two*three");
    EXPECT_EQ(Shown(c), "Line one\nLine two\nthree");
    // Switching works on the stored strings, so the line breaks are converted again for the other
    // language.
    c->ChangLanguage(Language::Chinese);
    EXPECT_EQ(Shown(c), "第一行\n第二行");
}

TEST_F(LanguageTest, CorrectionTableMatchesWholeTextsOnly) {
    LanguageManager::mLanguage = Language::Chinese;
    // The last two rows are the traps: "游戏" ends in "戏" and "对不" is made of two table entries, yet
    // both must stay as they are. Replacing parts of a text would turn "游戏" into "游开始".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"对", "确定"}, {"不", "取消"},   {"加载", "加载中"},     {"戏", "开始"},
        {"附件", "配件"}, {"范围", "开始射击"}, {"游戏", "游戏"}, {"对不", "对不"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(Shown(TextObject("T", in, "x")), out);
    }
    // Corrected when it becomes active, not before.
    auto* later = TextObject("Later", "戏", "Play", false);
    EXPECT_EQ(later->ChineseText, "戏");
    later->gameObject()->SetActive(true);
    // The correction is written back into ChineseText itself, not only into the text on display.
    EXPECT_EQ(later->ChineseText, "开始");
}

TEST_F(LanguageTest, TextMeshHasNoCorrectionsAndImagesWaitForTheService) {
    services_.language->Set(DeviceLanguage::Chinese);
    LanguageManager* service = StartService();
    GameObject* go = Sleeping("Sign");
    go->AddComponent<TextMesh>();
    auto* mesh = go->AddComponent<LanguageTextMeshComponent>();
    // The same word that a LanguageTextComponent corrects to "开始"; a 3D text must show it
    // unchanged.
    mesh->ChineseText = "戏";
    go->SetActive(true);
    EXPECT_EQ(go->GetComponent<TextMesh>()->text, "戏");

    GameObject* pic = Sleeping("Pic");
    pic->AddComponent<Image>();
    auto* image = pic->AddComponent<LanguageImageComponent>();
    image->ChineseSprite = std::make_shared<Sprite>();
    pic->SetActive(true);
    // Unlike the texts, an image does nothing on activation, even with the language already
    // decided. It stays empty until the service applies the language.
    EXPECT_EQ(pic->GetComponent<Image>()->sprite, nullptr);
    service->ChangLanguge();
    EXPECT_EQ(pic->GetComponent<Image>()->sprite, image->ChineseSprite);
}

TEST_F(LanguageTest, KeyREmptiesThePreferencesOnlyInADeveloperRun) {
    // R is also restart and reload: a player's run keeps his preferences.
    StartService();
    // The ordinary run comes first and must keep both values; the developer run must lose them.
    // They are set anew in each round so that neither depends on the other.
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev ? "play --dev" : "play");
        LanguageManager::devKeys = dev;
        services_.prefs->SetInt("NO_OF_TIMES_PLAYED", 3);
        services_.prefs->SetInt("RATING_RESPONSE", 1);
        // A frame without the key shows that the developer setting alone deletes nothing.
        Frame();
        EXPECT_TRUE(services_.prefs->HasKey("NO_OF_TIMES_PLAYED"));
        Input::PressKey("r");
        Frame();
        // Released, with a frame after it, so that the next round begins with a fresh key press.
        Input::ReleaseKey("r");
        Frame();
        EXPECT_EQ(services_.prefs->HasKey("NO_OF_TIMES_PLAYED"), !dev);
        EXPECT_EQ(services_.prefs->HasKey("RATING_RESPONSE"), !dev);
    }
    // devKeys is static and would otherwise stay on for tests that run later in the same process.
    LanguageManager::devKeys = false;
}

}  // namespace
}  // namespace sc
