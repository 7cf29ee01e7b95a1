// The frame loop on a virtual clock: delayed calls, timers, tweens, frame scripts, per-frame
// handlers, and the one random source.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/events.h"
#include "platform/value.h"

namespace wexo {

class DisplayObject;
class Clip;

// One seedable source for every draw of the game; tests seed it or script it.
class Random {
  public:
    explicit Random(std::uint64_t seed = 20260101) { this->seed(seed); }
    void seed(std::uint64_t s);
    // A seed from the operating system's entropy, for a game that must not replay another's.
    static std::uint64_t systemSeed();
    // Scripted values are returned first, in order, before the generator is used again.
    void script(std::vector<double> values);
    bool scripted() const { return !m_script.empty(); }
    // Uniform in [0, 1).
    double random();
    // Uniform whole number 1..n (never 0); n below 1 gives 1.
    int draw(int n);
    // Fisher-Yates, in place.
    void shuffle(Value& list);
    template <class T>
    void shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(random() * static_cast<double>(i));
            if (j >= i) j = i - 1;
            std::swap(v[i - 1], v[j]);
        }
    }

  private:
    std::mt19937_64 m_gen;
    std::vector<double> m_script;
    std::size_t m_scriptPos = 0;
};

enum class Ease { Linear, CubicInOut };
double ease(Ease e, double p);

struct TweenProps {
    std::optional<double> x, y, alpha;
};

using CallId = std::uint64_t;

// A platform service that lives as long as its runtime and has work on every frame (the
// remoting client polls its transfers). Runs after the delayed calls of the frame.
class FrameService {
  public:
    virtual ~FrameService() = default;
    virtual void onFrame() = 0;
    // False while onFrame has nothing to do, so frames may pass without it.
    virtual bool busy() const { return true; }
};

class Runtime {
  public:
    explicit Runtime(int fps);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime the game uses; tests install a fresh one per case.
    static Runtime& current();
    static void install(std::unique_ptr<Runtime> rt);
    static void reset(int fps);

    int fps() const { return m_fps; }
    std::uint64_t frameCount() const { return m_frame; }
    // Frames stepped, as against frames passed (skipQuietFrames passes frames unstepped).
    std::uint64_t stepsRun() const { return m_steps; }
    std::int64_t nowMicros() const;
    double now() const { return static_cast<double>(nowMicros()) / 1e6; }

    // One frame: advance the clock; fire due timers and delayed calls (by due time, then
    // order of scheduling); run the frame services (remote answers); step tweens; advance playing
    // clips and run frame scripts; dispatch per-frame handlers (snapshot, subscription order);
    // render.
    void step();
    void setRenderHook(std::function<void()> fn) { m_render = std::move(fn); }

    // How many of the coming frames would only move the clock on: no per-frame handler,
    // tween, playing clip, frame script or busy service, and no call due in them.
    // kForever when nothing is scheduled at all.
    static constexpr std::uint64_t kForever = ~std::uint64_t(0);
    std::uint64_t quietFrames() const;
    // Moves the clock on by `n` frames without stepping them (at most the quiet ones), as if
    // they had been stepped.
    void skipQuietFrames(std::uint64_t n);

    // A call after `seconds` of the clock; skipped when `owner` is gone by then.
    CallId delayedCall(double seconds, std::function<void()> fn, const Lifetime* owner = nullptr);
    void cancel(CallId id);
    std::size_t pendingCalls() const;

    // Moves the object's properties to the targets. A new tween of a property of the same
    // object replaces the running one for that property.
    void tweenTo(DisplayObject& target, double seconds, TweenProps to, Ease e = Ease::CubicInOut,
                 std::function<void()> onComplete = {});
    void killTweensOf(const DisplayObject& target);
    bool tweening(const DisplayObject& target) const;
    // The tweens held, a freed target's included until the next frame drops it.
    std::size_t tweenCount() const { return m_tweens.size(); }

    Random& random() { return m_random; }

    // The runtime's one instance of a frame service, made on first use.
    template <class T>
    T& frameService() {
        for (auto& [type, svc] : m_services)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*svc);
        auto svc = std::make_unique<T>();
        T& ref = *svc;
        m_services.emplace_back(std::type_index(typeid(T)), std::move(svc));
        return ref;
    }

  private:
    friend class DisplayObject;
    friend class Clip;
    void subscribeEnterFrame(DisplayObject& obj);
    void watchClip(Clip& clip);

    struct Call;
    struct Tween;
    struct Subscriber;
    int m_fps;
    std::uint64_t m_frame = 0;
    std::uint64_t m_steps = 0;
    std::uint64_t m_seq = 0;
    std::vector<std::unique_ptr<Call>> m_calls;
    std::vector<std::unique_ptr<Tween>> m_tweens;
    std::vector<Subscriber> m_subscribers;
    int m_stepping = 0;  // depth of step() calls (a handler may step frames)
    std::vector<std::pair<std::weak_ptr<const void>, Clip*>> m_clips;
    std::function<void()> m_render;
    Random m_random;
    // Last, so services (and the callbacks they hold) go first.
    std::vector<std::pair<std::type_index, std::unique_ptr<FrameService>>> m_services;
};

// Shorthands on the current runtime.
inline CallId delayedCall(const Lifetime& owner, double seconds, std::function<void()> fn) {
    return Runtime::current().delayedCall(seconds, std::move(fn), &owner);
}
inline void tweenTo(DisplayObject& target, double seconds, TweenProps to, Ease e = Ease::CubicInOut,
                    std::function<void()> onComplete = {}) {
    Runtime::current().tweenTo(target, seconds, to, e, std::move(onComplete));
}
inline Random& rng() {
    return Runtime::current().random();
}

// A timer of the runtime: fires every `delayMs` until `repeatCount` times (0: forever).
// Destroying the timer stops it.
class Timer : public Lifetime {
  public:
    Timer(int delayMs, int repeatCount = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    void onTimer(std::function<void()> fn) { m_onTimer = std::move(fn); }
    void onComplete(std::function<void()> fn) { m_onComplete = std::move(fn); }
    void start();
    void stop();
    void reset();
    bool running() const { return m_call != 0; }
    int currentCount() const { return m_count; }

  private:
    void schedule();
    void fire();
    int m_delayMs;
    int m_repeat;
    int m_count = 0;
    CallId m_call = 0;
    std::function<void()> m_onTimer, m_onComplete;
};

}  // namespace wexo
