// A component that shows the runner's effects from inside a scene: it reads the
// installed services into fields, talks to the host and the opener, counts its
// frames and can be told to fail.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/platform/ActiveServices.h"
#include "engine/platform/LocalNotification.h"

namespace sc::test {

// An element type for SimEcho::Levels, so that a member path can go through an array index into a
// number, a text or an object reference.
struct SimLevel {
    int Objective = 0;
    std::string Instruction;
    Ref<GameObject> Target;
    template <class V>
    void Reflect(V& v) {
        v.Field("Objective", Objective);
        v.Field("Instruction", Instruction);
        v.Field("Target", Target);
    }
};

// Reflection finds members by the strings given in Reflect, so a new field or operation stays out
// of its reach until it is listed there.
class SimEcho : public Component {
public:
    // Process-wide, as a game's session state is.
    static inline int created = 0;

    // The four service fields from here to prefsValue change only in Refresh; they show the state
    // at its last call.
    std::string language;
    std::string platform;
    std::string clock;
    // -1 stands both for "not refreshed yet" and for a preference K that is not set.
    int prefsValue = -1;
    // Holds the last host callback as "method:text".
    std::string lastAnswer;
    int count = 0;
    float scale = 1;
    bool toggled = false;
    std::string target;
    long long roll = 0;
    int updates = 0;
    // The number taken from created in Awake: 1 for the first component of the process, 0 before
    // Awake.
    int instance = 0;
    bool throwInUpdate = false;
    int keyDowns = 0;
    float horizontal = 0;
    bool jumping = false;
    std::vector<SimLevel> Levels;

    template <class V>
    void Reflect(V& v) {
        v.Field("language", language);
        v.Field("platform", platform);
        v.Field("clock", clock);
        v.Field("prefsValue", prefsValue);
        v.Field("lastAnswer", lastAnswer);
        v.Field("count", count);
        v.Field("scale", scale);
        v.Field("toggled", toggled);
        v.Field("target", target);
        v.Field("roll", roll);
        v.Field("updates", updates);
        v.Field("instance", instance);
        v.Field("throwInUpdate", throwInUpdate);
        v.Field("keyDowns", keyDowns);
        v.Field("horizontal", horizontal);
        v.Field("jumping", jumping);
        v.Field("Levels", Levels);
        v.Operation("Refresh", &SimEcho::Refresh);
        v.Operation("Ask", &SimEcho::Ask);
        v.Operation("Open", &SimEcho::Open);
        v.Operation("Remind", &SimEcho::Remind);
        v.Operation("Add", &SimEcho::Add);
        v.Operation("Scale", &SimEcho::Scale);
        v.Operation("Toggle", &SimEcho::Toggle);
        v.Operation("Aim", &SimEcho::Aim);
        v.Operation("Roll", &SimEcho::Roll);
        v.Operation("Fail", &SimEcho::Fail);
    }

    void Awake() override {
        instance = ++created;
        auto& host = *ActiveServices::Get().host;
        // The sink captures this, so it must not outlive the component; OnDestroy replaces it with
        // an empty one.
        host.SetCallbackSink([this](std::string method, std::string text) { lastAnswer = method + ":" + text; });
    }
    void Start() override { Log::Info("SimEcho started"); }
    void Update() override {
        ++updates;
        if (Input::GetKeyDown("r")) ++keyDowns;
        horizontal = Input::GetAxis("Horizontal");
        jumping = Input::GetButton("Jump");
        // The throw comes last, so the failing frame is still counted and its input recorded.
        if (throwInUpdate) throw std::runtime_error("echo broke");
    }
    void OnDestroy() override {
        // Objects may be destroyed after the services are gone. Then there is no host to detach
        // from, and Get is not called.
        if (ActiveServices::Installed()) ActiveServices::Get().host->SetCallbackSink({});
    }

    void Refresh() {
        Services& s = ActiveServices::Get();
        language = s.language->LocaleName();
        platform = std::string(s.app->PlatformName());
        clock = s.clock->Now().ToString();
        prefsValue = s.prefs->GetInt("K", -1);
    }
    // The answer is not returned here. It comes later through the sink set in Awake and lands in
    // lastAnswer.
    void Ask(std::string what) { ActiveServices::Get().host->Call("ShowVideo", what); }
    void Open(std::string url) { ActiveServices::Get().opener->Open(url); }
    // Only the id and title are set; the other fields keep the defaults of LocalNotification.
    void Remind(int id) {
        LocalNotification n;
        n.id = id;
        n.title = "Reward";
        ActiveServices::Get().notifications->Schedule(n);
    }
    // Adds up where Scale and Toggle overwrite, so a call that runs twice shows in count.
    void Add(int n) { count += n; }
    void Scale(float f) { scale = f; }
    void Toggle(bool on) { toggled = on; }
    // A null object gives "none", which differs from the empty text of a component that was never
    // aimed.
    void Aim(GameObject* g) { target = g ? g->name : "none"; }
    // The first call gets the engine's generator, the second draws from it. A long long holds any
    // unsigned 32-bit draw without turning negative.
    void Roll() { roll = static_cast<long long>(Engine::Current().Random()()); }
    void Fail() { throw std::runtime_error("asked to fail"); }
};

// Keeps one copy across scene loads; a later copy destroys itself.
class SimKeeper : public Component {
public:
    std::string note;
    template <class V>
    void Reflect(V& v) {
        v.Field("note", note);
    }
    void Awake() override {
        // A function-local static outlives the scene, which is how a later copy learns of the
        // first. When the reference is empty, the current component takes the role.
        static Ref<SimKeeper> kept;
        if (kept && kept.Get() != this) {
            // Removes the whole game object, not just this component. The return keeps the copy
            // from replacing kept or being marked to persist.
            Destroy(gameObject());
            return;
        }
        kept = this;
        DontDestroyOnLoad(gameObject());
    }
};

// A sequence, a repeating call and a delayed call, all started in Start.
class SimTimers : public Component {
public:
    int ticks = 0;
    bool waited = false;
    int delayed = 0;
    template <class V>
    void Reflect(V& v) {
        v.Field("ticks", ticks);
        v.Field("waited", waited);
        v.Field("delayed", delayed);
    }
    void Start() override {
        StartSequence(WaitASecond());
        // Starts with no delay and repeats every half second, so ticks grows by about two a
        // second.
        InvokeRepeating([this] { ++ticks; }, 0, 0.5f);
        Invoke([this] { ++delayed; }, 2);
    }
    Sequence WaitASecond() {
        // The co_await makes this a coroutine: Start goes on at once, and waited is set only when
        // the sequence resumes after one second.
        co_await Wait(1);
        waited = true;
    }
};

// Has no state; it exists as a type that SimHooks::FindMarker can search for.
class SimMarker : public Component {
public:
    template <class V>
    void Reflect(V&) {}
};

// Counts its hooks; destroys and finds other objects on request.
class SimHooks : public Component {
public:
    // One counter per hook, so a hook that is skipped stays at 0 and one that runs twice shows 2.
    int awake = 0, enable = 0, start = 0, update = 0, fixed = 0, late = 0, disable = 0;
    Ref<GameObject> target;
    // "-" means that FindMarker has not run; an empty text means that it ran and found nothing.
    std::string foundAny = "-";
    std::string foundActive = "-";
    template <class V>
    void Reflect(V& v) {
        v.Field("awake", awake);
        v.Field("enable", enable);
        v.Field("start", start);
        v.Field("update", update);
        v.Field("fixed", fixed);
        v.Field("late", late);
        v.Field("disable", disable);
        v.Field("target", target);
        v.Field("foundAny", foundAny);
        v.Field("foundActive", foundActive);
        v.Operation("DestroyTarget", &SimHooks::DestroyTarget);
        v.Operation("DestroyTargetIn", &SimHooks::DestroyTargetIn);
        v.Operation("FindMarker", &SimHooks::FindMarker);
    }
    void Awake() override { ++awake; }
    void OnEnable() override { ++enable; }
    void Start() override { ++start; }
    void Update() override { ++update; }
    void FixedUpdate() override { ++fixed; }
    void LateUpdate() override { ++late; }
    void OnDisable() override { ++disable; }

    void DestroyTarget() { Destroy(target.Get()); }
    void DestroyTargetIn(float seconds) { Destroy(target.Get(), seconds); }
    void FindMarker() {
        // The flag decides whether inactive objects count. A scene whose only marker is inactive
        // fills foundAny and leaves foundActive empty.
        SimMarker* any = FindObjectOfType<SimMarker>(true);
        SimMarker* active = FindObjectOfType<SimMarker>(false);
        foundAny = any ? any->gameObject()->name : "";
        foundActive = active ? active->gameObject()->name : "";
    }
};

}  // namespace sc::test
