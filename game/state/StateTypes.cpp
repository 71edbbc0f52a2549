#include "game/state/StateTypes.h"

#include "engine/core/GlobalRecords.h"
#include "engine/core/TypeRegistry.h"
#include "game/state/DataHandler.h"
#include "game/state/GameManager.h"

namespace sc {

void RegisterStateTypes() {
    TypeRegistry::Instance().Register<DataHandler>("DataHandler");
    // The session record, so scripts can start a level as the menus would.
    GlobalRecords::Register<GameManager>("GameManager", [] { return GameManager::Instance(); });
}

}  // namespace sc
