#pragma once
// A wall of the tests' own for the fights that need one to hide behind, walk round or shoot at:
// 12 m long north-south, 3 m high, 0.4 m thick, on the open paving of downtown's first plaza. No
// level keeps a lone wall, so a test puts it among one level's objects as the gameplay scene is
// assembled (AddTestWall) and, once the scene is up, rebuilds the navigation mesh with it
// (RebuildNavigation), so that fighters go round it as round any level's own prop.

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/ReflectJson.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavWorld.h"

namespace sc::test {

// Its middle at the ground is (x, y - 1.5, z); its faces at x ± 0.2, its ends at z ± 6.
inline constexpr float kTestWallX = -151.0f, kTestWallY = 1.62f, kTestWallZ = -65.0f;

// Puts the wall, named "Wall", among the objects of `level` (its name under /Levels) in an
// assembled gameplay scene document.
inline void AddTestWall(Json& doc, const std::string& level) {
    for (Json& o : doc["objects"]) {
        if (o.value("name", "") != "Levels") continue;
        for (Json& l : o["children"]) {
            if (l.value("name", "") != level) continue;
            l["children"].push_back(Json::parse(R"({
                "name": "Wall", "layer": 8,
                "components": [{"type": "BoxCollider", "fields": {"size": [0.4, 3, 12]}}],
                "children": [{"name": "Mesh", "scale": [0.4, 3, 12],
                              "components": [{"type": "MeshRenderer",
                                              "fields": {"primitive": "Box", "color": "#9a5a40ff"}}]}]})"));
            l["children"].back()["position"] = {kTestWallX, kTestWallY, kTestWallZ};
            return;
        }
    }
    throw std::runtime_error("no level " + level + " in the scene");
}

// The active scene's navigation mesh built afresh from its static colliders and loaded; the
// fighters notice the new mesh and join it. False with the reason.
inline bool RebuildNavigation(Engine& engine, std::string& why) {
    NavMeshFile file;
    if (!BuildNavMesh(NavGeometry::FromScene(engine.ActiveScene()), NavBuildSettings{}, file, why)) return false;
    return NavWorld::Current().Load(file, why);
}

}  // namespace sc::test
