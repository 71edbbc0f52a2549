#include "game/state/GameManager.h"

namespace sc {

std::unique_ptr<GameManager>& GameManager::Slot() {
    static std::unique_ptr<GameManager> instance;
    return instance;
}

GameManager* GameManager::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<GameManager>();
    return slot.get();
}

void GameManager::ResetForNewRun() { Slot().reset(); }

}  // namespace sc
