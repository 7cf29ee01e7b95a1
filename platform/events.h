// Events and listeners keyed by handler name, with lifetime tokens for safe callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wexo {

class DisplayObject;

// Anything a delayed call, tween or listener may outlive holds one of these; callbacks check
// the token before touching their owner. Copies get a token of their own.
class Lifetime {
  public:
    Lifetime() : m_token(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() = default;
    std::weak_ptr<const void> token() const { return m_token; }

  private:
    std::shared_ptr<char> m_token;
};

enum class EventType {
    Click,
    MouseDown,
    MouseUp,
    EnterFrame,
    KeyDown,
    Activate,
    Deactivate,
    Change,      // editable text changed, or a list's selection
    MouseMove,   // the pointer moved while pressed: sent to what took the press
    MouseWheel,  // the wheel turned over an object: `delta` in notches, positive away from the user
};

struct Event {
    EventType type = EventType::Click;
    DisplayObject* target = nullptr;
    DisplayObject* currentTarget = nullptr;
    double stageX = 0;
    double stageY = 0;
    int keyCode = 0;
    double delta = 0;  // MouseWheel
    bool stopped = false;
    void stopPropagation() { stopped = true; }
};

// Key codes the game knows about.
namespace keys {
inline constexpr int kBack = 0x01000004;  // Escape on desktop, the back key on phones
inline constexpr int kMenu = 0x01000005;
}  // namespace keys

using Handler = std::function<void(Event&)>;

// Listeners keyed by (event, handler name): adding a name twice has no further effect,
// removing takes effect at once, dispatch runs over a snapshot.
class EventDispatcher : public Lifetime {
  public:
    virtual ~EventDispatcher();
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListener(EventType type, std::string_view name, Handler fn);
    void addEventListener(EventType type, std::string_view name, std::function<void()> fn);
    void removeEventListener(EventType type, std::string_view name);
    bool hasEventListener(EventType type, std::string_view name) const;
    bool hasEventListener(EventType type) const;
    // Runs this object's listeners of the event's type (not bubbling).
    void runListeners(Event& e);

  protected:
    // Called when the set of per-frame listeners changes (display objects subscribe).
    virtual void enterFrameListenersChanged() {}
    void clearListeners() { m_listeners.clear(); }

  private:
    struct Listener {
        EventType type;
        std::string name;
        std::shared_ptr<Handler> fn;
        std::uint64_t id;
    };
    std::vector<Listener> m_listeners;
    friend class Runtime;
    bool runListenerById(std::uint64_t id, Event& e);
    std::vector<std::uint64_t> listenerIds(EventType type) const;
    bool hasListenerId(std::uint64_t id) const;
};

// The application object: back key, activation and deactivation notices.
class Application : public EventDispatcher {
  public:
    static Application& instance();
    void keyDown(int keyCode);
    void activate();
    void deactivate();
    // Drops every listener (a new class load in tests).
    void reset();
};

}  // namespace wexo
