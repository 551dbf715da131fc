#pragma once
// Timed routines as C++20 coroutines:
//
//   Routine SphereControlCorut() {
//       co_await WaitSeconds{0.21f};   // scaled time: stops while time scale is 0
//       co_await WaitRealSeconds{1};  // real time: runs on at time scale 0
//       co_await NextFrame{};
//       startRoutine(SphereControlCorut());  // a fresh pass; this one ends
//   }
//
// A routine runs to its first wait as soon as it is started. Every wait, even a
// wait of 0 s, resumes at the earliest in the next frame's routine phase.
// Routines belong to their behaviour and stop when its object is deactivated
// or destroyed. Delayed one-time calls (Behaviour::callLater) share the
// machinery but survive deactivation.
#include <coroutine>
#include <cstdint>
#include <exception>

namespace cc {

enum class WaitKind : uint8_t { None, Scaled, Real, NextFrame };

struct RoutineState {
    WaitKind wait = WaitKind::None;
    double until = 0;       // target time on the clock the wait uses
    uint64_t suspendedFrame = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineState state;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_ = nullptr;
};

namespace detail {
// Fills in the wait of the routine being suspended; the scheduler reads it.
void suspendRoutine(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double seconds);
}

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::suspendRoutine(h, WaitKind::Scaled, seconds);
    }
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::suspendRoutine(h, WaitKind::Real, seconds);
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::suspendRoutine(h, WaitKind::NextFrame, 0);
    }
    void await_resume() const noexcept {}
};

// Identifies a started routine so it can be stopped on its own.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace cc
