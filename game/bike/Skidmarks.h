#pragma once
// The scene's one skid-mark builder: a ring of sections and a single world-space mesh rebuilt in the
// frames after marks were added. It gives every physics wheel in the scene an emitter: at its first
// frame, and then every kWheelScanPeriod seconds to the wheels that came since (a bike shown after a
// cut scene, a vehicle switched on with its level).

#include <memory>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/fx/Mesh.h"
#include "game/bike/markSection.h"

namespace sc {

class Skidmarks : public Component {
public:
    static constexpr float kWheelScanPeriod = 0.25f;  // unscaled seconds between looks for new wheels

    int maxMarks = 1024;
    float markWidth = 0.275f;
    float groundOffset = 0.02f;
    int numMarks = 0;
    std::vector<markSection> skidmarks;
    bool updated = false;
    bool skidmake = false;

    template <class V> void Reflect(V& v) {
        v.Field("maxMarks", maxMarks);
        v.Field("markWidth", markWidth);
        v.Field("groundOffset", groundOffset);
        v.Field("numMarks", numMarks);
        v.Field("updated", updated);
        v.Field("skidmake", skidmake);
    }

    // Adds a section; returns its index for the next call, or −1 for a negative intensity.
    int AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex);
    // Rebuilds the mesh from the ring (done by LateUpdate when marks were added).
    void RebuildMesh();
    Mesh* mesh() const { return mesh_.get(); }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void GiveEmitters();
    std::shared_ptr<Mesh> mesh_;
    float sinceScan_ = 0;
};

}  // namespace sc
