// ScreenFade: the game's one screen fade, a queue of steps run strictly in order.
//
//   fade->QueueCover(0.2f);                       // alpha to 1 over 0.2 s
//   fade->QueueStart(this, [this] { return In(); });  // run In() on this component, wait for its end
//   fade->QueueUncover(0.3f);                     // alpha to 0 over 0.3 s
//
// Each step begins when the one before it has ended. A cover or uncover step takes its full
// time, moving alpha from where it stood to 1 or 0. A start step ends when its sequence has run
// to its end, or when the sequence's component is gone or switched off, so a dropped body swap
// never leaves the screen covered for good. Steps run in scaled time, like every gameplay wait.
// The front end draws `color` over the whole screen with `alpha`.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Reflect.h"

namespace sc {

struct FadeStep {
    enum class Kind { Cover, Start, Uncover };
    Kind kind = Kind::Cover;
    float seconds = 0;
    Ref<Component> owner;               // start steps: the component that runs the sequence
    std::function<Sequence()> make;     // start steps: builds the sequence when its turn comes
    std::string name;                   // start steps: for diagnostics
    long queuedFrame = -1;              // a step starts counting in the frame after it was queued
};

class ScreenFade : public Component {
public:
    float alpha = 0;  // 0 clear, 1 covered
    Color color = Color::black();

    template <class V>
    void Reflect(V& v) {
        v.Field("alpha", alpha);
        v.Field("color", color);
        v.Operation("QueueCover", &ScreenFade::QueueCover);
        v.Operation("QueueUncover", &ScreenFade::QueueUncover);
        v.Operation("Clear", &ScreenFade::Clear);
    }

    // The live fade; one is made in the persistent scene when the game has none yet.
    static ScreenFade* Instance();

    void QueueCover(float seconds);
    void QueueUncover(float seconds);
    void QueueStart(Component* owner, std::function<Sequence()> make, std::string name = {});
    // Drops every step, the running one too, and clears the screen at once.
    void Clear();

    // True while a step runs or waits.
    bool Busy() const { return running_ || !queue_.empty(); }
    const std::deque<FadeStep>& Pending() const { return queue_; }
    // The step that runs now, if any.
    const FadeStep* Current() const { return running_ ? &current_ : nullptr; }

    void Awake() override;
    void Update() override;
    // Advances the queue by `dt` scaled seconds (the frame loop calls it from Update).
    void Advance(float dt);

private:
    static Ref<ScreenFade>& Recorded();
    void Begin();
    void Push(FadeStep step);

    std::deque<FadeStep> queue_;
    FadeStep current_;
    bool running_ = false;
    float elapsed_ = 0;
    float from_ = 0;
    std::shared_ptr<bool> sequenceEnded_;
};

}  // namespace sc
