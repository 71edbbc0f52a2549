// Loads a scene from a button or after a delay: the plain way for menus, loading
// screens and sandboxes to move on. Game screens with their own rules have their own code.
#pragma once

#include <string>

#include "engine/core/Reflect.h"

namespace sc {

class SceneSwitcher : public Component {
public:
    std::string scene;   // loaded by LoadConfigured and by the timer
    float delay = -1;    // >= 0: load `scene` that many seconds after start
    bool background = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("scene", scene);
        v.Field("delay", delay);
        v.Field("background", background);
        v.Operation("Load", &SceneSwitcher::Load);
        v.Operation("LoadIndex", &SceneSwitcher::LoadIndex);
        v.Operation("LoadConfigured", &SceneSwitcher::LoadConfigured);
    }

    void Start() override;
    void Load(std::string name);
    void LoadIndex(int buildIndex);
    void LoadConfigured() { Load(scene); }
};

}  // namespace sc
