// Timed sequences as C++20 coroutines.
//
//   Sequence Outcome() {
//       co_await Wait(2.0f);          // scaled seconds: stands still while the time scale is 0
//       co_await NextFrame();
//       co_await Run(FadeOut());      // runs another sequence to its end
//   }
//   StartSequence(Outcome());         // runs at once up to its first wait
//
// A sequence belongs to the component that started it and ends with it.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace sc {

// What the running chain of a sequence waits for; shared by nested sequences.
struct SequenceState {
    enum class Wake { Ready, Seconds, RealSeconds, Frames, Until };
    Wake wake = Wake::Ready;
    float remaining = 0;
    int frames = 0;
    std::function<bool()> until;
    std::coroutine_handle<> resume;  // innermost suspended coroutine
    long setFrame = -1;              // frame in which the current wait began
    bool done = false;
    std::exception_ptr error;
};

class Sequence {
public:
    struct promise_type {
        std::shared_ptr<SequenceState> state;
        std::coroutine_handle<> continuation;  // the parent waiting in Run()
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            error = std::current_exception();
            // A nested sequence hands its error to the parent through Run().
            if (state && !continuation) state->error = error;
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Sequence() { Destroy(); }

    bool Valid() const { return static_cast<bool>(h_); }
    Handle handle() const { return h_; }

    // Starts this as a root sequence: runs up to the first wait. Returns its state.
    std::shared_ptr<SequenceState> Begin();

private:
    void Destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

long CurrentFrameForWaits();

namespace detail {
// Every awaitable below records the wake condition on the chain's state.
template <class Fill>
struct WaitAwaiter {
    Fill fill;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) {
        auto& st = *h.promise().state;
        st.resume = h;
        st.setFrame = CurrentFrameForWaits();
        fill(st);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Scaled seconds (the usual timed wait).
inline auto Wait(float seconds) {
    auto f = [seconds](SequenceState& s) {
        s.wake = SequenceState::Wake::Seconds;
        s.remaining = seconds;
    };
    return detail::WaitAwaiter<decltype(f)>{f};
}
// Unscaled seconds: runs on while the time scale is 0.
inline auto WaitRealtime(float seconds) {
    auto f = [seconds](SequenceState& s) {
        s.wake = SequenceState::Wake::RealSeconds;
        s.remaining = seconds;
    };
    return detail::WaitAwaiter<decltype(f)>{f};
}
inline auto NextFrame() {
    auto f = [](SequenceState& s) {
        s.wake = SequenceState::Wake::Frames;
        s.frames = 1;
    };
    return detail::WaitAwaiter<decltype(f)>{f};
}
inline auto WaitUntil(std::function<bool()> pred) {
    auto f = [pred = std::move(pred)](SequenceState& s) {
        s.wake = SequenceState::Wake::Until;
        s.until = pred;
    };
    return detail::WaitAwaiter<decltype(f)>{f};
}

// Runs `child` inside the current sequence and resumes when it ends.
struct RunAwaiter {
    Sequence child;
    bool await_ready() const noexcept { return !child.Valid() || child.handle().done(); }
    std::coroutine_handle<> await_suspend(Sequence::Handle parent) {
        auto& cp = child.handle().promise();
        cp.state = parent.promise().state;
        cp.continuation = parent;
        return child.handle();
    }
    void await_resume() {
        if (child.Valid() && child.handle().promise().error)
            std::rethrow_exception(child.handle().promise().error);
    }
};
inline RunAwaiter Run(Sequence child) { return RunAwaiter{std::move(child)}; }

}  // namespace sc
