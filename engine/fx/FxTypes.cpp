/*
 * Enters the component types of engine/fx in the shared TypeRegistry so that they can be created,
 * loaded and saved by name. Calling it twice is harmless, since Register ignores a name it already
 * holds.
 */
#include "engine/fx/FxTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/fx/Atmosphere.h"
#include "engine/fx/Camera.h"
#include "engine/fx/Light.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TextMesh.h"

namespace sc {

void RegisterFxTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<Atmosphere>("Atmosphere");
    r.Register<Camera>("Camera");
    r.Register<Light>("Light");
    r.Register<MeshRenderer>("MeshRenderer");
    r.Register<ParticleSystem>("ParticleSystem");
    r.Register<TextMesh>("TextMesh");
}

}  // namespace sc
