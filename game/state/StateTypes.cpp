#include "game/state/StateTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/state/DataHandler.h"

namespace sc {

void RegisterStateTypes() { TypeRegistry::Instance().Register<DataHandler>("DataHandler"); }

}  // namespace sc
