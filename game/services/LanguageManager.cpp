/*
 * Holds the language of the run and pushes it to the image, text and text mesh components. The
 * first instance to awake picks the player's choice or else the device language, then reapplies it
 * after each scene load. SetChoice can change it later.
 */
#include "game/services/LanguageManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/ActiveServices.h"
#include "game/services/LanguageImageComponent.h"
#include "game/services/LanguageTextComponent.h"
#include "game/services/LanguageTextMeshComponent.h"

namespace sc {

Language LanguageManager::DeviceLanguage() {
    bool chinese = false;
    // Without installed services or a language service the answer is English.
    if (ActiveServices::Installed() && ActiveServices::Get().language)
        chinese = IsChinese(ActiveServices::Get().language->Language());
    return chinese ? Language::Chinese : Language::English;
}

void LanguageManager::SetChoice(std::optional<Language> c) {
    choice = c;
    // Before Awake has run, storing the choice is enough, because Awake reads it.
    if (!isLoad.get()) return;
    const Language next = c ? *c : DeviceLanguage();
    if (next == mLanguage.get()) return;
    // Must be set before ChangLanguge, which reads it.
    mLanguage = next;
    if (auto* m = FindObjectOfType<LanguageManager>(true)) m->ChangLanguge();
}

void LanguageManager::Awake() {
    // A second copy leaves before it subscribes, so its handler id stays 0 and OnDestroy removes
    // nothing.
    if (isLoad) {
        Destroy(gameObject());
        return;
    }
    isLoad = true;
    DontDestroyOnLoad(gameObject());
    mLanguage = choice.get() ? *choice.get() : DeviceLanguage();
    sceneLoadedHandler_ = Engine::Current().OnSceneLoaded([this](Scene&) { ChangLanguge(); });
}

void LanguageManager::OnDestroy() {
    if (sceneLoadedHandler_) {
        // The handler captures this, so it must not outlive the component. The engine may already
        // be gone.
        if (Engine* e = Engine::CurrentOrNull()) e->RemoveSceneLoaded(sceneLoadedHandler_);
        sceneLoadedHandler_ = 0;
    }
}

void LanguageManager::Update() {
    if (!devKeys || !Input::GetKeyDown("r")) return;
    if (!ActiveServices::Installed() || !ActiveServices::Get().prefs) return;
    auto& prefs = *ActiveServices::Get().prefs;
    prefs.DeleteAll();
    if (!prefs.Save()) Log::Warning("The emptied preferences could not be written; they are empty for this run");
}

void LanguageManager::ChangLanguge() {
    Log::Info(std::string(LanguageName(mLanguage)) + "=======================");
    // Inactive objects are included because LanguageImageComponent has no OnEnable to catch up
    // with later.
    for (auto* c : FindObjectsOfType<LanguageImageComponent>(true)) c->ChangLanguage(mLanguage);
    for (auto* c : FindObjectsOfType<LanguageTextComponent>(true)) c->ChangLanguage(mLanguage);
    for (auto* c : FindObjectsOfType<LanguageTextMeshComponent>(true)) c->ChangLanguage(mLanguage);
}

}  // namespace sc
