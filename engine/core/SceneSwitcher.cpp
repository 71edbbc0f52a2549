/*
 * Passes load requests, by name or build index, to the current engine, asynchronously when
 * background is set.
 */
#include "engine/core/SceneSwitcher.h"

#include "engine/core/Engine.h"

namespace sc {

void SceneSwitcher::Start() {
    // The scene name is read when the timer fires, so a change during the delay counts.
    if (delay >= 0 && !scene.empty()) Invoke([this] { LoadConfigured(); }, delay);
}

void SceneSwitcher::Load(std::string name) {
    if (background)
        Engine::Current().LoadSceneAsync(name);
    else
        Engine::Current().LoadScene(name);
}

void SceneSwitcher::LoadIndex(int buildIndex) {
    if (background)
        Engine::Current().LoadSceneAsync(buildIndex);
    else
        Engine::Current().LoadScene(buildIndex);
}

}  // namespace sc
