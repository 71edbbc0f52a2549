// NavMeshSurface: names the scene's navigation mesh file (content-relative, e.g.
// "nav/GamePlay.nav", written by `sirencity navmesh build`) and loads it into the engine's
// NavWorld when the scene wakes; the mesh goes when the surface does. A missing or damaged file
// is logged once and the scene plays without navigation.
#pragma once

#include <string>

#include "engine/core/Reflect.h"

namespace sc {

class NavMeshSurface : public Component {
public:
    std::string file;
    bool loaded = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("file", file);
        v.Field("loaded", loaded);
    }

    void Awake() override;
    void OnDestroy() override;

private:
    std::uint32_t generation_ = 0;
};

}  // namespace sc
