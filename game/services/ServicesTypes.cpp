/*
 * Makes the service components known to the type registry by name and connects the save manager to
 * the alert panel. The two functions do not depend on each other's results.
 */
#include "game/services/ServicesTypes.h"

#include "engine/core/GlobalRecords.h"
#include "engine/core/TypeRegistry.h"
#include "game/services/AdShow.h"
#include "game/services/DevOnly.h"
#include "game/services/LanguageImageComponent.h"
#include "game/services/LanguageManager.h"
#include "game/services/LanguageTextComponent.h"
#include "game/services/LanguageTextMeshComponent.h"
#include "game/services/NoticeGuard.h"
#include "game/services/SoundManager.h"
#include "game/state/SaveLoadManager.h"

// The bounds match English = 0 and Chinese = 1; another language needs a higher upper bound.
SC_ENUM_RANGE(sc::Language, 0, 1);

namespace sc {

void InstallServicesHooks() {
    // A save that fails, or a damaged save set aside, is told to the player on the alert panel.
    SaveLoadManager::TellPlayer = [](const std::string& english, const std::string& chinese) {
        // Chinese goes first here, the reverse of the hook's own parameters. Capturing by
        // reference works because Send runs the function before it returns.
        NoticeGuard::Send("alert", [&] { AdShow::AdAlert(chinese, english); });
    };
}

void RegisterServicesTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<SoundManager>("SoundManager");
    r.Register<LanguageManager>("LanguageManager");
    r.Register<LanguageTextComponent>("LanguageTextComponent");
    r.Register<LanguageTextMeshComponent>("LanguageTextMeshComponent");
    r.Register<LanguageImageComponent>("LanguageImageComponent");
    r.Register<DevOnly>("DevOnly");
    GlobalRecords::RegisterValue("LanguageManager.mLanguage", &LanguageManager::mLanguage);
}

}  // namespace sc
