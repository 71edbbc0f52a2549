/*
 * Looks up the session record kept by the current engine's services.
 */
#include "game/state/GameManager.h"

#include "engine/core/Engine.h"

namespace sc {

GameManager* GameManager::Instance() { return &Engine::Current().Service<GameManager>(); }

}  // namespace sc
