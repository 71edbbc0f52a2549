#pragma once
// LanguageManager: picks Chinese or English once per run from the device language and
// applies it to every language component after each scene load. In a developer run (`play
// --dev`, devKeys) the R key empties the preference store (the saved game is not touched); in
// a player's run R is only the game's restart and reload.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "game/services/Language.h"

namespace sc {

class LanguageManager : public Component {
public:
    // Chosen once per run of the game; kept by the running engine.
    static inline EngineValue<Language> mLanguage{Language::English};
    static inline EngineValue<bool> isLoad{false};
    // The player's language from the settings; none follows the device. Kept by the running engine.
    static inline EngineValue<std::optional<Language>> choice{std::nullopt};
    // Set by `play --dev`: R then empties the preferences, and DevOnly objects show.
    static inline EngineValue<bool> devKeys{false};

    template <class V>
    void Reflect(V& v) {
        v.Operation("ChangLanguge", &LanguageManager::ChangLanguge);
    }

    // Applies mLanguage to every language component, also on inactive objects.
    void ChangLanguge();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The player's choice from the settings; none follows the device language, as at start-up.
    // Applied at once when the service runs already, else when it starts.
    static void SetChoice(std::optional<Language> choice);
    static Language DeviceLanguage();

private:
    int sceneLoadedHandler_ = 0;
};

}  // namespace sc
