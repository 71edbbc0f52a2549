#include "kits/fade/ScreenFade.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace sc {
namespace {
// Frame lengths add up with rounding; a 0.2-s step must end on the 12th frame at 60 fps.
constexpr float kTimeEpsilon = 1e-4f;

// Marks the end of a started sequence when its coroutine frame goes away: run to its end,
// stopped with its component, or never started at all.
class EndMark {
public:
    explicit EndMark(std::shared_ptr<bool> ended) : ended_(std::move(ended)) {}
    EndMark(EndMark&& o) noexcept : ended_(std::exchange(o.ended_, nullptr)) {}
    EndMark(const EndMark&) = delete;
    EndMark& operator=(const EndMark&) = delete;
    EndMark& operator=(EndMark&&) = delete;
    ~EndMark() {
        if (ended_) *ended_ = true;
    }

private:
    std::shared_ptr<bool> ended_;
};

Sequence RunMarked(std::function<Sequence()> make, EndMark mark) {
    (void)mark;
    co_await Run(make());
}
}  // namespace

Ref<ScreenFade>& ScreenFade::Recorded() {
    return RecordedInstance<ScreenFade>();
}

ScreenFade* ScreenFade::Instance() {
    Ref<ScreenFade>& r = Recorded();
    if (r && !r->IsDestroying()) return r.Get();
    if (ScreenFade* found = FindObjectOfType<ScreenFade>()) {
        r.Reset(found);
        DontDestroyOnLoad(found->gameObject());
        return found;
    }
    GameObject* go = GameObject::Create("ScreenFade", &Engine::Current().PersistentScene());
    return go->AddComponent<ScreenFade>();  // Awake records it
}

void ScreenFade::Awake() {
    Ref<ScreenFade>& r = Recorded();
    if (!r || r->IsDestroying()) {
        r.Reset(this);
        DontDestroyOnLoad(gameObject());
    } else if (r.Get() != this) {
        // A later scene brought its own copy: the game keeps the one it has.
        Destroy(gameObject());
    }
}

void ScreenFade::Push(FadeStep step) {
    step.queuedFrame = Time::frameCount();
    queue_.push_back(std::move(step));
}

void ScreenFade::QueueCover(float seconds) {
    FadeStep s;
    s.kind = FadeStep::Kind::Cover;
    s.seconds = std::max(0.0f, seconds);
    Push(std::move(s));
}

void ScreenFade::QueueUncover(float seconds) {
    FadeStep s;
    s.kind = FadeStep::Kind::Uncover;
    s.seconds = std::max(0.0f, seconds);
    Push(std::move(s));
}

void ScreenFade::QueueStart(Component* owner, std::function<Sequence()> make, std::string name) {
    FadeStep s;
    s.kind = FadeStep::Kind::Start;
    s.owner = owner;
    s.make = std::move(make);
    s.name = std::move(name);
    Push(std::move(s));
}

void ScreenFade::Clear() {
    queue_.clear();
    running_ = false;
    sequenceEnded_.reset();
    alpha = 0;
}

void ScreenFade::Begin() {
    running_ = true;
    elapsed_ = 0;
    from_ = alpha;
    if (current_.kind != FadeStep::Kind::Start) return;
    Component* owner = current_.owner.Get();
    if (!owner || owner->IsDestroying() || !owner->gameObject() || !owner->gameObject()->activeInHierarchy() ||
        !current_.make) {
        running_ = false;
        return;
    }
    sequenceEnded_ = std::make_shared<bool>(false);
    owner->StartSequence(RunMarked(current_.make, EndMark(sequenceEnded_)));
}

void ScreenFade::Update() {
    if (Recorded().Get() != this) return;  // a duplicate on its way out
    Advance(Time::deltaTime());
}

void ScreenFade::Advance(float dt) {
    // Several steps may end in one frame (an instant step, a sequence that ended at once).
    for (int guard = 0; guard < 256; ++guard) {
        if (!running_) {
            if (queue_.empty()) return;
            current_ = std::move(queue_.front());
            queue_.pop_front();
            if (current_.queuedFrame == Time::frameCount()) dt = 0;
            Begin();
            if (!running_) continue;
        }
        if (current_.kind == FadeStep::Kind::Start) {
            if (!sequenceEnded_ || *sequenceEnded_ || !current_.owner) {
                running_ = false;
                sequenceEnded_.reset();
                dt = 0;  // what follows a sequence starts counting from its end
                continue;
            }
            return;
        }
        const float target = current_.kind == FadeStep::Kind::Cover ? 1.0f : 0.0f;
        elapsed_ += dt;
        dt = 0;
        if (elapsed_ + kTimeEpsilon >= current_.seconds) {
            dt = std::max(0.0f, elapsed_ - current_.seconds);
            alpha = target;
            running_ = false;
            continue;
        }
        alpha = from_ + (target - from_) * (elapsed_ / current_.seconds);
        return;
    }
}

}  // namespace sc
