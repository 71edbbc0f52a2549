#include "game/settings/SettingsTypes.h"

#include "engine/core/GlobalRecords.h"
#include "engine/core/TypeRegistry.h"
#include "game/settings/GameSettings.h"
#include "game/settings/SettingsScreen.h"

namespace sc {

void RegisterSettingsTypes() {
    TypeRegistry::Instance().Register<SettingsScreen>("SettingsScreen");
    // A replay starts in the camera view it was played in.
    GlobalRecords::RegisterValue("GameSettings.cameraView", &SettingsService::Current().cameraView);
}

}  // namespace sc
