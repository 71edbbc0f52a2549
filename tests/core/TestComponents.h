// Small components that record what the engine does to them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace sc::test {

// A static inside an inline function is one object for the whole program, so all files that
// include this header share the list.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// The one-off hooks write to the Journal, while the per-frame ones only count, which keeps the
// list short enough to compare whole. Entries use the label as it stands when the hook runs.
class Recorder : public Component {
public:
    std::string label = "r";
    int awake = 0, enable = 0, start = 0, update = 0, fixed = 0, late = 0, disable = 0, destroy = 0;
    template <class V>
    void Reflect(V& v) {
        v.Field("label", label);
    }
    void Awake() override { ++awake; Journal().push_back(label + ".Awake"); }
    void OnEnable() override { ++enable; Journal().push_back(label + ".OnEnable"); }
    void Start() override { ++start; Journal().push_back(label + ".Start"); }
    void Update() override { ++update; }
    void FixedUpdate() override { ++fixed; }
    void LateUpdate() override { ++late; }
    void OnDisable() override { ++disable; Journal().push_back(label + ".OnDisable"); }
    void OnDestroy() override { ++destroy; Journal().push_back(label + ".OnDestroy"); }
};

class Thrower : public Component {
public:
    template <class V>
    void Reflect(V&) {}
    void Update() override { throw std::runtime_error("boom"); }
};

// A service that keeps the first of its kind across scene loads.
class Service : public Component {
public:
    static Ref<Service> instance;
    int value = 0;
    template <class V>
    void Reflect(V& v) {
        v.Field("value", value);
        v.Operation("Bump", &Service::Bump);
        v.Operation("Add", &Service::Add);
        v.Operation("Say", &Service::Say);
    }
    void Awake() override {
        // The newcomer gives up its whole object. The early return matters: the object lives on
        // until the frame ends and must not take over the instance or be kept across loads. A Ref
        // reads empty after its object is destroyed, so a later Service can then take the place.
        if (instance && instance.Get() != this) {
            Destroy(gameObject());
            return;
        }
        instance = this;
        DontDestroyOnLoad(gameObject());
    }
    void Bump() { ++value; }
    void Add(int n) { value += n; }
    void Say(std::string s) { Journal().push_back("say " + s); }
};

// Offers fields of many kinds for reflection; one left out of Reflect is unknown to code that
// works through it.
class Holder : public Component {
public:
    Ref<GameObject> target;
    Ref<Recorder> recorder;
    Ref<Transform> where;
    std::vector<Ref<GameObject>> many;
    int count = 1;
    float speed = 1;
    bool flag = false;
    std::string text;
    Vector3 offset;
    Color tint;
    template <class V>
    void Reflect(V& v) {
        v.Field("target", target);
        v.Field("recorder", recorder);
        v.Field("where", where);
        v.Field("many", many);
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("flag", flag);
        v.Field("text", text);
        v.Field("offset", offset);
        v.Field("tint", tint);
    }
};

// The names are what scene JSON gives as "type". Fixtures call this for each test, so registering
// a type again must be accepted.
inline void RegisterTestTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<Recorder>("Recorder");
    r.Register<Thrower>("Thrower");
    r.Register<Service>("Service");
    r.Register<Holder>("Holder");
}

}  // namespace sc::test
