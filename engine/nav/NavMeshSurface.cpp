#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/nav/NavWorld.h"

namespace sc {

void NavMeshSurface::Awake() {
    if (file.empty()) return;
    NavWorld& nav = NavWorld::Current();
    std::string error;
    loaded = nav.LoadFile(SceneLoader::ResolveContentPath(file), error);
    if (loaded)
        generation_ = nav.generation();
    else
        Log::Error("Navigation mesh not loaded: " + error);
}

void NavMeshSurface::OnDestroy() {
    // Only our own mesh: a later surface may have replaced it.
    if (NavWorld* nav = NavWorld::CurrentOrNull(); nav && loaded && nav->generation() == generation_) nav->Unload();
    loaded = false;
}

}  // namespace sc
