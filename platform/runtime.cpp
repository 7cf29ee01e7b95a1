// The frame loop on a virtual clock, its scheduled work and the random source.
#include "platform/runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "platform/display.h"

namespace wexo {

// ---------------------------------------------------------------- random

void Random::seed(std::uint64_t s) {
    m_gen.seed(s);
    // Seeding also drops what is left of a script, so the next value comes from the generator.
    m_script.clear();
    m_scriptPos = 0;
}

std::uint64_t Random::systemSeed() {
    try {
        std::random_device device;
        return (std::uint64_t{device()} << 32) ^ device();
    } catch (const std::exception&) {
        // No entropy device: the clock still differs from one start to the next.
        return static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
}

void Random::script(std::vector<double> values) {
    m_script = std::move(values);
    m_scriptPos = 0;
}

double Random::random() {
    if (m_scriptPos < m_script.size()) {
        double v = m_script[m_scriptPos++];
        // The script is emptied as its last value is handed out, so scripted() turns false at once
        // and not on the following draw.
        if (m_scriptPos == m_script.size()) {
            m_script.clear();
            m_scriptPos = 0;
        }
        // Keep scripted values inside [0, 1) like the generator's.
        if (!(v >= 0)) v = 0;
        // A scripted 1 becomes the largest double below 1, so draw(6) gives floor(5.99...) + 1 = 6
        // and not 7.
        if (v >= 1) v = std::nextafter(1.0, 0.0);
        return v;
    }
    // The top 53 bits, as many as a double holds exactly, scaled by 2^-53: the largest result is 1
    // - 2^-53, never 1.
    return static_cast<double>(m_gen() >> 11) * 0x1.0p-53;
}

int Random::draw(int n) {
    // Returns before random() is called, so no scripted or generated value is used up.
    if (n < 1) return 1;
    int k = static_cast<int>(std::floor(random() * n)) + 1;
    return std::clamp(k, 1, n);
}

void Random::shuffle(Value& list) {
    if (auto* items = list.items()) shuffle(*items);
}

// The cubic halves meet at p = 0.5, where both give 0.5. For example 0.25 gives 4 * 0.015625 =
// 0.0625, and 0.75 gives q = 0.5 and so 0.9375.
double ease(Ease e, double p) {
    p = std::clamp(p, 0.0, 1.0);
    if (e == Ease::Linear) return p;
    if (p < 0.5) return 4 * p * p * p;
    double q = -2 * p + 2;
    return 1 - q * q * q / 2;
}

// ---------------------------------------------------------------- runtime

struct Runtime::Call {
    CallId id;
    std::int64_t due;
    std::uint64_t seq;
    std::function<void()> fn;
    // Tells a call made without an owner from one whose owner is gone: an empty weak_ptr reads as
    // expired too.
    bool owned = false;
    std::weak_ptr<const void> owner;
    const DisplayObject* ownerObject = nullptr;
    // Set by cancel() instead of erasing the entry, so cancelling from inside a callback leaves
    // the list step() works on in place; step() drops marked calls.
    bool cancelled = false;
};

struct Runtime::Tween {
    // A plain pointer, to be followed only while `token` has not expired.
    DisplayObject* target;
    std::weak_ptr<const void> token;
    std::int64_t start, duration;
    // A property is driven only while its `to` value is set; clearing that value takes the
    // property away from this tween.
    std::optional<double> fromX, toX, fromY, toY, fromA, toA;
    Ease ease;
    std::function<void()> onComplete;
    bool empty() const { return !toX && !toY && !toA; }
};

struct Runtime::Subscriber {
    std::weak_ptr<const void> token;
    DisplayObject* obj;
    std::uint64_t listenerId;
};

namespace {
std::unique_ptr<Runtime>& currentSlot() {
    static std::unique_ptr<Runtime> rt;
    return rt;
}

// Holds a display object alive while one of its callbacks runs.
std::shared_ptr<const DisplayObject> keepAlive(const DisplayObject* obj) {
    // Null when no shared_ptr owns the object; the callback then runs without this hold.
    return obj ? obj->weak_from_this().lock() : nullptr;
}
}  // namespace

// The frame rate divides in nowMicros(), so zero or less falls back to 30.
Runtime::Runtime(int fps) : m_fps(fps > 0 ? fps : 30) {}
Runtime::~Runtime() {
    // Destroys the services, and the callbacks they hold, while the calls, tweens and other
    // members still exist.
    m_services.clear();
}

Runtime& Runtime::current() {
    auto& slot = currentSlot();
    if (!slot) slot = std::make_unique<Runtime>(30);
    return *slot;
}

void Runtime::install(std::unique_ptr<Runtime> rt) {
    // The previous runtime is destroyed with its pending work, so references from an earlier
    // current() end here. A null `rt` leaves the slot empty, and the next current() makes a new
    // runtime.
    currentSlot() = std::move(rt);
}

void Runtime::reset(int fps) {
    install(std::make_unique<Runtime>(fps));
}

std::int64_t Runtime::nowMicros() const {
    // Worked out from the frame number each time, so rounding never adds up: at 30 fps frame 1 is
    // at 33333 and frame 3 at exactly 100000.
    return static_cast<std::int64_t>(m_frame) * 1'000'000 / m_fps;
}

CallId Runtime::delayedCall(double seconds, std::function<void()> fn, const Lifetime* owner) {
    auto c = std::make_unique<Call>();
    // Ids start at 1, which leaves 0 free for Timer to mean that no call is scheduled.
    c->id = ++m_seq;
    c->seq = c->id;
    // A negative, infinite or NaN delay counts as zero.
    double us = std::isfinite(seconds) ? std::max(0.0, seconds) * 1e6 : 0;
    c->due = nowMicros() + static_cast<std::int64_t>(std::llround(us));
    c->fn = std::move(fn);
    if (owner) {
        c->owned = true;
        c->owner = owner->token();
        c->ownerObject = dynamic_cast<const DisplayObject*>(owner);
    }
    CallId id = c->id;
    m_calls.push_back(std::move(c));
    return id;
}

void Runtime::cancel(CallId id) {
    for (auto& c : m_calls)
        if (c->id == id) c->cancelled = true;
}

std::size_t Runtime::pendingCalls() const {
    return static_cast<std::size_t>(std::count_if(
        m_calls.begin(), m_calls.end(),
        [](const auto& c) { return !c->cancelled && !(c->owned && c->owner.expired()); }));
}

void Runtime::tweenTo(DisplayObject& target, double seconds, TweenProps to, Ease e,
                      std::function<void()> onComplete) {
    // A new tween takes over the properties it sets from any running tween of the object.
    for (auto& t : m_tweens) {
        // The token is checked as well as the address, because a new object may sit where a freed
        // one was.
        if (t->target != &target || t->token.expired()) continue;
        if (to.x) t->toX.reset();
        if (to.y) t->toY.reset();
        if (to.alpha) t->toA.reset();
    }
    // A tween that lost all its properties goes without running its onComplete; one that keeps a
    // property runs on and still completes.
    std::erase_if(m_tweens, [](const auto& t) { return t->empty(); });
    auto t = std::make_unique<Tween>();
    t->target = &target;
    t->token = target.token();
    t->start = nowMicros();
    double us = std::isfinite(seconds) ? std::max(0.0, seconds) * 1e6 : 0;
    t->duration = static_cast<std::int64_t>(std::llround(us));
    if (to.x) t->fromX = target.x, t->toX = to.x;
    if (to.y) t->fromY = target.y, t->toY = to.y;
    if (to.alpha) t->fromA = target.alpha, t->toA = to.alpha;
    t->ease = e;
    t->onComplete = std::move(onComplete);
    m_tweens.push_back(std::move(t));
}

void Runtime::killTweensOf(const DisplayObject& target) {
    // The properties stay where the last frame left them, and onComplete does not run.
    std::erase_if(m_tweens, [&](const auto& t) { return t->target == &target; });
}

bool Runtime::tweening(const DisplayObject& target) const {
    return std::any_of(m_tweens.begin(), m_tweens.end(),
                       [&](const auto& t) { return t->target == &target && !t->token.expired(); });
}

void Runtime::subscribeEnterFrame(DisplayObject& obj) {
    for (auto id : obj.listenerIds(EventType::EnterFrame)) {
        // Entries are per listener, not per object, so calling this again adds just the listeners
        // not yet known.
        bool known = std::any_of(m_subscribers.begin(), m_subscribers.end(),
                                 [&](const Subscriber& s) { return s.listenerId == id; });
        if (!known) m_subscribers.push_back(Subscriber{obj.token(), &obj, id});
    }
}

void Runtime::watchClip(Clip& clip) {
    for (const auto& [token, c] : m_clips)
        if (c == &clip && !token.expired()) return;
    m_clips.emplace_back(clip.token(), &clip);
}

void Runtime::step() {
    ++m_frame;
    ++m_steps;
    ++m_stepping;
    struct Depth {
        int& n;
        ~Depth() { --n; }
    } depth{m_stepping};
    // Taken once: if a callback steps frames itself, the rest of this step still works with its
    // own time.
    const std::int64_t now = nowMicros();

    // Timers and delayed calls due now, in due order, then scheduling order. Calls made
    // while these run wait for a later frame.
    if (std::any_of(m_calls.begin(), m_calls.end(),
                    [now](const auto& c) { return !c->cancelled && c->due <= now; })) {
        std::vector<Call*> due;
        for (auto& c : m_calls)
            if (!c->cancelled && c->due <= now) due.push_back(c.get());
        std::sort(due.begin(), due.end(), [](const Call* a, const Call* b) {
            return a->due != b->due ? a->due < b->due : a->seq < b->seq;
        });
        std::vector<CallId> ran;
        // Ids, not pointers, are kept across the callbacks: one that steps frames itself can run
        // and free calls still waiting in this list. Such a call is then not found below and is
        // skipped.
        for (Call* c : due) ran.push_back(c->id);
        for (CallId id : ran) {
            auto it = std::find_if(m_calls.begin(), m_calls.end(),
                                   [&](const auto& c) { return c->id == id; });
            if (it == m_calls.end()) continue;
            std::unique_ptr<Call> call = std::move(*it);
            // Out of the list before it runs, so the callback may schedule or cancel freely, and
            // cancelling its own id does nothing.
            m_calls.erase(it);
            if (call->cancelled) continue;
            if (call->owned && call->owner.expired()) continue;
            auto keep = keepAlive(call->ownerObject);
            call->fn();
        }
    }
    std::erase_if(m_calls,
                  [](const auto& c) { return c->cancelled || (c->owned && c->owner.expired()); });

    // Frame services (by index: one may be made while another runs).
    for (std::size_t i = 0; i < m_services.size(); ++i) m_services[i].second->onFrame();

    // Tweens.
    if (!m_tweens.empty()) {
        std::vector<Tween*> active;
        for (auto& t : m_tweens) active.push_back(t.get());
        std::vector<std::function<void()>> finished;
        for (Tween* t : active) {
            if (t->token.expired()) continue;
            // A zero duration is complete at once, without dividing by zero.
            double p = t->duration <= 0 ? 1.0 : double(now - t->start) / double(t->duration);
            double k = ease(t->ease, p);
            auto lerp = [k](double a, double b) { return a + (b - a) * k; };
            if (p >= 1) {
                // The end value is assigned directly, so no rounding from the interpolation
                // remains.
                if (t->toX) t->target->x = *t->toX;
                if (t->toY) t->target->y = *t->toY;
                if (t->toA) t->target->alpha = *t->toA;
                if (t->onComplete) {
                    auto keep = keepAlive(t->target);
                    // Completion callbacks wait until the finished tweens are erased, so they can
                    // start or kill tweens without disturbing the loop. The captured `keep` holds
                    // the target until then.
                    finished.push_back([keep, fn = std::move(t->onComplete)] { fn(); });
                }
                t->toX.reset(), t->toY.reset(), t->toA.reset();
            } else {
                if (t->toX) t->target->x = lerp(*t->fromX, *t->toX);
                if (t->toY) t->target->y = lerp(*t->fromY, *t->toY);
                if (t->toA) t->target->alpha = lerp(*t->fromA, *t->toA);
            }
        }
        std::erase_if(m_tweens, [](const auto& t) { return t->empty() || t->token.expired(); });
        for (auto& fn : finished) fn();
    }

    // Playing clips and frame scripts.
    if (!m_clips.empty()) {
        // A copy, because a frame script may add clips to m_clips while this loop runs.
        auto clips = m_clips;
        for (auto& [token, clip] : clips) {
            if (token.expired()) continue;
            auto keep = keepAlive(clip);
            clip->advancePlayhead();
            if (!token.expired()) clip->runFrameScript();
        }
        std::erase_if(m_clips, [](const auto& e) {
            // The expired test comes first, since the clip pointer must not be followed once the
            // clip is gone.
            return e.first.expired() || (!e.second->m_playing && !e.second->m_frameScriptPending &&
                                         e.second->m_frameScripts.empty());
        });
    }

    // Per-frame handlers, to every live subscriber, on screen or not, over the subscribers of
    // the frame's start: handlers may add subscribers (at the end), and only the outermost step
    // removes the dead ones, so the first `count` stay where they are.
    const std::size_t count = m_subscribers.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_subscribers[i].token.expired()) continue;
        // Copied out before the handler runs: a new subscription may reallocate the vector.
        DisplayObject* obj = m_subscribers[i].obj;
        const std::uint64_t id = m_subscribers[i].listenerId;
        auto keep = keepAlive(obj);
        Event e;
        e.type = EventType::EnterFrame;
        e.target = e.currentTarget = obj;
        obj->runListenerById(id, e);
    }
    if (m_stepping == 1)
        std::erase_if(m_subscribers, [](const Subscriber& s) {
            return s.token.expired() || !s.obj->hasListenerId(s.listenerId);
        });

    if (m_render) m_render();
}

std::uint64_t Runtime::quietFrames() const {
    // Even entries whose object is gone count here, as only a real step removes them.
    if (!m_subscribers.empty() || !m_tweens.empty()) return 0;
    for (const auto& [token, clip] : m_clips)
        if (!token.expired() && (clip->m_playing || clip->m_frameScriptPending)) return 0;
    for (const auto& [type, svc] : m_services)
        if (svc->busy()) return 0;
    std::optional<std::int64_t> next;
    for (const auto& c : m_calls)
        if (!c->cancelled && !(c->owned && c->owner.expired()))
            next = next ? std::min(*next, c->due) : c->due;
    if (!next) return kForever;
    // The first frame whose time reaches the call: frame f is at f * 1e6 / fps (rounded down).
    const auto fps = static_cast<std::uint64_t>(m_fps);
    if (*next <= nowMicros()) return 0;
    // Division rounded up. At 30 fps a call due at 50000 gives 2499999 / 1000000 = 2, as frame 1
    // (33333) is too early and frame 2 (66666) reaches it; from frame 0, one frame is quiet.
    const std::uint64_t f = (static_cast<std::uint64_t>(*next) * fps + 999'999) / 1'000'000;
    return f > m_frame + 1 ? f - m_frame - 1 : 0;
}

void Runtime::skipQuietFrames(std::uint64_t n) {
    // Stops just short of the frame with the next due call, which step() must then run.
    m_frame += std::min(n, quietFrames());
}

// ---------------------------------------------------------------- timer

Timer::Timer(int delayMs, int repeatCount)
    : m_delayMs(std::max(0, delayMs)), m_repeat(repeatCount) {}

Timer::~Timer() {
    stop();
}

void Timer::start() {
    if (running()) return;
    // A timer that has used up its repeats stays stopped until reset() clears the count.
    if (m_repeat > 0 && m_count >= m_repeat) return;
    schedule();
}

void Timer::stop() {
    if (m_call) Runtime::current().cancel(m_call);
    m_call = 0;
}

void Timer::reset() {
    stop();
    m_count = 0;
}

void Timer::schedule() {
    // Passing `this` as owner guards the captured pointer: the call is skipped once the timer is
    // gone. The delay counts from the current frame, so ticks round up to whole frames: 50 ms at
    // 30 fps fires every second frame.
    m_call = Runtime::current().delayedCall(
        m_delayMs / 1000.0, [this] { fire(); }, this);
}

void Timer::fire() {
    m_call = 0;
    ++m_count;
    auto token = this->token();
    bool last = m_repeat > 0 && m_count >= m_repeat;
    // Scheduled before the handler runs, so that stop() inside the handler cancels the next tick.
    if (!last) schedule();
    if (m_onTimer) m_onTimer();
    // The handler may have destroyed this timer, so no member may be touched after that.
    if (token.expired()) return;
    if (last && m_onComplete) m_onComplete();
}

}  // namespace wexo
