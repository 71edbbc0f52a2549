/*
 * Runs a component's sequences and timed calls and switches it on and off. Starting one stores an
 * entry and tells the engine through NoteTimers; the engine then calls TickTimers between Update
 * and LateUpdate, which advances sequences first and timed calls second. Stopping or cancelling
 * just sets a flag, and flagged entries are erased at the end of a pass, so callbacks may use
 * these methods while the lists are being walked.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace sc {

// Frame lengths add up with rounding; a wait of 1 s must end on the 60th frame at 60 fps.
constexpr float kTimeEpsilon = 1e-4f;

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

std::string Component::TypeName() const { return TypeRegistry::Instance().NameOf(*this); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroying_;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The new flag is already stored; just the hooks are skipped for an object that is inactive or
    // has not awoken.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken) return;
    if (on) {
        Engine::SafeCall(this, "OnEnable", [&] { OnEnable(); });
        // Queueing twice is harmless, because the engine checks started again before it calls
        // Start.
        if (!started) Engine::Current().QueueStart(this);
    } else {
        Engine::SafeCall(this, "OnDisable", [&] { OnDisable(); });
    }
}

int Component::StartSequence(Sequence seq) {
    int id = nextSequenceId_++;
    std::shared_ptr<SequenceState> st;
    Engine::SafeCall(this, "sequence", [&] { st = seq.Begin(); });
    // Begin did not deliver a state, so there is nothing to keep. The caller still gets an id,
    // which matches no running sequence.
    if (!st) return id;
    if (st->error) {
        ReportSequenceError(st->error);
        return id;
    }
    // A sequence that ended without waiting is not stored and costs no ticking.
    if (!st->done) {
        sequences_.push_back({id, std::move(seq), std::move(st)});
        Engine::Current().NoteTimers(this);
    }
    return id;
}

void Component::StopSequence(int id) {
    // Marks instead of erasing, since a sequence may stop itself while TickTimers is walking this
    // vector.
    for (auto& s : sequences_)
        if (s.id == id) s.state->done = true;
}

void Component::StopAllSequences() {
    for (auto& s : sequences_) s.state->done = true;
}

int Component::RunningSequenceCount() const {
    return static_cast<int>(std::count_if(sequences_.begin(), sequences_.end(),
                                          [](const RunningSequence& s) { return !s.state->done; }));
}

void Component::Invoke(std::function<void()> fn, float delay, std::string name) {
    // Even a delay of 0 waits for the timer pass, so a call never re-enters its caller.
    calls_.push_back({std::move(fn), std::move(name), delay, 0});
    Engine::Current().NoteTimers(this);
}

void Component::InvokeRepeating(std::function<void()> fn, float first, float period, std::string name) {
    // A period of 0 would mean "once", so it is raised to a tiny positive one. fn is copied here
    // because the immediate run below still needs it.
    calls_.push_back({fn, std::move(name), first, period > 0 ? period : 0.0001f});
    Engine::Current().NoteTimers(this);
    if (first <= 0) {
        // The first run happens inside this call, as a countdown shows its first tick at once.
        calls_.back().remaining = calls_.back().period;
        // Calls the parameter, not the stored copy: fn may add timed calls and move the vector
        // under it.
        Engine::SafeCall(this, "InvokeRepeating", fn);
    }
}

void Component::CancelInvoke() {
    for (auto& c : calls_) c.cancelled = true;
}

void Component::CancelInvoke(const std::string& name) {
    for (auto& c : calls_)
        if (c.name == name) c.cancelled = true;
}

bool Component::IsInvoking() const {
    return std::any_of(calls_.begin(), calls_.end(), [](const TimedCall& c) { return !c.cancelled; });
}

bool Component::IsInvoking(const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const TimedCall& c) { return !c.cancelled && c.name == name; });
}

void Component::ReportSequenceError(const std::exception_ptr& e) {
    // An exception_ptr cannot be inspected directly; rethrowing it is the way to reach the
    // message.
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Engine::ReportHookError(this, "sequence", ex.what());
    } catch (...) {
        Engine::ReportHookError(this, "sequence", "unknown exception");
    }
}

void Component::TickTimers(float scaledDt, float unscaledDt) {
    // Sequences: only those that exist now; ones started during this pass wait a frame.
    size_t n = sequences_.size();
    for (size_t i = 0; i < n && i < sequences_.size(); ++i) {
        if (destroying_) return;
        // Holding a shared pointer keeps the state alive even if the resumed code starts sequences
        // and the vector reallocates.
        auto st = sequences_[i].state;
        if (st->done) continue;
        // A wait set during this frame starts counting next frame.
        if (st->setFrame == Time::frameCount()) continue;
        bool wake = false;
        switch (st->wake) {
            case SequenceState::Wake::Ready: wake = true; break;
            case SequenceState::Wake::Seconds:
                st->remaining -= scaledDt;
                // With time stopped, even a wait that has run out stays asleep; real-time waits
                // have no such condition.
                wake = st->remaining <= kTimeEpsilon && scaledDt > 0;
                break;
            case SequenceState::Wake::RealSeconds:
                st->remaining -= unscaledDt;
                wake = st->remaining <= kTimeEpsilon;
                break;
            // A wait of 2 set in frame 10 drops to 1 in frame 11 and wakes in frame 12.
            case SequenceState::Wake::Frames: wake = --st->frames <= 0; break;
            case SequenceState::Wake::Until: {
                bool ok = false;
                // ok starts false, so a condition that throws counts as not yet met.
                Engine::SafeCall(this, "sequence", [&] { ok = st->until(); });
                wake = ok;
                break;
            }
        }
        if (!wake) continue;
        // Must come before the resume, in which the sequence may set its next wait; resetting
        // afterwards would wipe that out.
        st->wake = SequenceState::Wake::Ready;
        auto h = st->resume;
        Engine::SafeCall(this, "sequence", [&] { h.resume(); });
        if (st->error) {
            st->done = true;
            ReportSequenceError(st->error);
        }
    }
    std::erase_if(sequences_, [](const RunningSequence& s) { return s.state->done; });

    // Timed calls; a short period runs as often as it fits into the frame.
    if (scaledDt > 0) {
        size_t m = calls_.size();
        for (size_t i = 0; i < m && i < calls_.size(); ++i) {
            if (destroying_) return;
            if (calls_[i].cancelled) continue;
            calls_[i].remaining -= scaledDt;
            int guard = 0;
            // With 0.05 s remaining, a period of 0.1 and a frame of 0.25, the call runs three
            // times and 0.1 s remains. The guard bounds the runs per frame when the period is
            // tiny.
            while (!calls_[i].cancelled && calls_[i].remaining <= kTimeEpsilon && guard++ < 10000) {
                auto fn = calls_[i].fn;  // the call may add timed calls and move the vector
                // Rescheduled or cancelled before the call, so fn can cancel its own repetition,
                // and a one-time call no longer counts as invoking while it runs.
                if (calls_[i].period > 0)
                    calls_[i].remaining += calls_[i].period;
                else
                    calls_[i].cancelled = true;
                Engine::SafeCall(this, "Invoke", fn);
                if (destroying_) return;
            }
        }
    }
    std::erase_if(calls_, [](const TimedCall& c) { return c.cancelled; });
}

}  // namespace sc
