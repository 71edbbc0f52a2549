#include "game/services/ServicesTypes.h"

#include "engine/core/GlobalRecords.h"
#include "engine/core/TypeRegistry.h"
#include "game/services/LanguageImageComponent.h"
#include "game/services/LanguageManager.h"
#include "game/services/LanguageTextComponent.h"
#include "game/services/LanguageTextMeshComponent.h"
#include "game/services/SoundManager.h"

SC_ENUM_RANGE(sc::Language, 0, 1);

namespace sc {

void RegisterServicesTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<SoundManager>("SoundManager");
    r.Register<LanguageManager>("LanguageManager");
    r.Register<LanguageTextComponent>("LanguageTextComponent");
    r.Register<LanguageTextMeshComponent>("LanguageTextMeshComponent");
    r.Register<LanguageImageComponent>("LanguageImageComponent");
    GlobalRecords::RegisterValue("LanguageManager.mLanguage", &LanguageManager::mLanguage);
}

}  // namespace sc
