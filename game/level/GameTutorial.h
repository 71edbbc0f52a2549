#pragma once
// GameTutorial: a fixed row of message panels. Each waits for its action to be reported with its
// number (its OK button, buttons and triggers of the level call ShowInstruction), or for the player
// to do what it asks (`actions`, one per message); the next follows 3 s later, and after the last
// the tutorial counts as one objective done on the level director. The first message shows beside
// the mission panel (the boxes sit at the bottom of the screen, clear of it).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "kits/shooter/Gun.h"

namespace sc {

class GameTutorial : public Component, public GunShotListener {
public:
    std::vector<Ref<GameObject>> Instruction;  // message n at position n - 1
    Ref<GameObject> MsgPanel;
    bool nextMsg = false;  // a message is shown and waits for its report
    std::int32_t x = 0;    // the number of the waiting message
    // What moves message n on, at position n - 1: "throttle", "steer", "brake", "boost" (held a
    // moment on the bike), "getoff", "shoot", "geton"; "" waits for the report alone.
    std::vector<std::string> actions;

    template <class V>
    void Reflect(V& v) {
        v.Field("Instruction", Instruction);
        v.Field("MsgPanel", MsgPanel);
        v.Field("nextMsg", nextMsg);
        v.Field("x", x);
        v.Field("actions", actions);
        v.Operation("ShowInstruction", &GameTutorial::ShowInstruction);
        v.Operation("ShowNextMsg", &GameTutorial::ShowNextMsg);
    }

    static constexpr float kNextMessageDelay = 3.0f;
    // How long a riding control is held before its message counts as done.
    static constexpr float kHoldSeconds = 0.6f;

    // The riding controls as the current bike reads them (keys, stick and touch buttons alike).
    struct RiderControls {
        float accel = 0;  // -1 brake or reverse .. 1 full throttle
        float steer = 0;  // -1 .. 1
        bool handBrake = false;
        bool boost = false;
    };
    // Installed by the bike library; false when there is no bike being ridden.
    static inline EngineValue<std::function<bool(RiderControls&)>> ReadRider;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ShowInstruction(int count);
    Sequence ShowNextMsg(int n);
    void OnGunShot(Gun& gun, const GunShot& shot) override;

private:
    void ShowFirst();
    bool ActionDone(const std::string& action);
    std::vector<Ref<Gun>> guns_;
    bool started_ = false;  // message 1 is up
    bool wasOnFoot_ = false;  // the officer got off during the tutorial
    bool shot_ = false;     // a shot since the waiting message showed
    float held_ = 0;        // seconds the asked-for control has been held
};

}  // namespace sc
