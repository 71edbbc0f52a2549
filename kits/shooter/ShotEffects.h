// ShotEffects: what the officer's shots look and feel like, on the body that carries the GunRack.
// It listens to every gun of the rack: each shot draws a tracer from the muzzle to where the
// bullet went, kicks the eyes up (recoil, through the FirstPersonController), and where it hit
// throws sparks and leaves a mark on walls and props where the whole mark lies on the face (the
// last `maxMarks` stay) or a puff on a fighter. The effect objects are made once, in the scene, when the component wakes.
#pragma once

#include <vector>

#include "engine/core/Reflect.h"
#include "kits/shooter/Gun.h"

namespace sc {

class ParticleSystem;

class ShotEffects : public Component, public GunShotListener {
public:
    float recoilDegrees = 1.6f;
    float tracerTime = 0.05f;
    Color tracerColor{1.0f, 0.86f, 0.45f, 1};
    Color sparkColor{1.0f, 0.75f, 0.3f, 1};
    Color puffColor{0.55f, 0.12f, 0.1f, 1};
    Color markColor{0.08f, 0.08f, 0.08f, 1};
    float markSize = 0.12f;
    std::int32_t maxMarks = 24;
    // Counts for read-outs and tests.
    std::int32_t sparks = 0, puffs = 0, tracers = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("recoilDegrees", recoilDegrees);
        v.Field("tracerTime", tracerTime);
        v.Field("tracerColor", tracerColor);
        v.Field("sparkColor", sparkColor);
        v.Field("puffColor", puffColor);
        v.Field("markColor", markColor);
        v.Field("markSize", markSize);
        v.Field("maxMarks", maxMarks);
        v.Field("sparks", sparks);
        v.Field("puffs", puffs);
        v.Field("tracers", tracers);
    }

    void OnGunShot(Gun& gun, const GunShot& shot) override;
    GameObject* tracer() const { return tracer_.Get(); }
    const std::vector<Ref<GameObject>>& marks() const { return marks_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool MarkFits(Vector3 point, Vector3 normal, Quaternion facing) const;
    ParticleSystem* MakeBurst(const char* name, Color color, float speed, float gravity);
    std::vector<Ref<Gun>> guns_;
    Ref<GameObject> tracer_;
    Ref<ParticleSystem> sparks_, puff_;
    std::vector<Ref<GameObject>> marks_;
    int nextMark_ = 0;
    float tracerLeft_ = 0;
};

}  // namespace sc
