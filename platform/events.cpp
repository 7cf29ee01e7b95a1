// Listeners keyed by handler name, and the application's notices.
#include "platform/events.h"

#include <algorithm>

namespace wexo {

namespace {
// Keeps the listeners of a dispatcher in one vector, unique by event type and handler name, each
// with an id that is never handed out twice. Dispatch copies the ids of the matching listeners
// first and looks each one up again just before running it, so a handler may add or remove
// listeners midway. Application sends its key and activation notices down this same path.
std::uint64_t nextListenerId() {
    static std::uint64_t id = 0;
    return ++id;
}
}  // namespace

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListener(EventType type, std::string_view name, Handler fn) {
    // The first handler under a type and name wins; to swap in another, remove the old one before
    // adding.
    if (hasEventListener(type, name)) return;
    m_listeners.push_back(Listener{type, std::string(name),
                                   std::make_shared<Handler>(std::move(fn)), nextListenerId()});
    if (type == EventType::EnterFrame) enterFrameListenersChanged();
}

void EventDispatcher::addEventListener(EventType type, std::string_view name,
                                       std::function<void()> fn) {
    addEventListener(type, name, Handler([f = std::move(fn)](Event&) { f(); }));
}

void EventDispatcher::removeEventListener(EventType type, std::string_view name) {
    std::erase_if(m_listeners, [&](const Listener& l) { return l.type == type && l.name == name; });
}

bool EventDispatcher::hasEventListener(EventType type, std::string_view name) const {
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [&](const Listener& l) { return l.type == type && l.name == name; });
}

bool EventDispatcher::hasEventListener(EventType type) const {
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [&](const Listener& l) { return l.type == type; });
}

std::vector<std::uint64_t> EventDispatcher::listenerIds(EventType type) const {
    std::vector<std::uint64_t> ids;
    for (const auto& l : m_listeners)
        if (l.type == type) ids.push_back(l.id);
    return ids;
}

bool EventDispatcher::hasListenerId(std::uint64_t id) const {
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [id](const Listener& l) { return l.id == id; });
}

bool EventDispatcher::runListenerById(std::uint64_t id, Event& e) {
    for (const auto& l : m_listeners) {
        if (l.id == id) {
            // Holding the shared pointer keeps the function and its captures alive even when its
            // entry is erased or the vector reallocates.
            auto fn = l.fn;  // the listener may remove itself while it runs
            (*fn)(e);
            return true;
        }
    }
    return false;
}

void EventDispatcher::runListeners(Event& e) {
    auto token = this->token();
    // A listener added during the loop waits for the next event; one removed before its turn is no
    // longer found and is skipped.
    for (auto id : listenerIds(e.type)) {
        // A handler may destroy this dispatcher, so the token is checked before members are
        // touched again.
        if (token.expired()) return;
        runListenerById(id, e);
    }
}

Application& Application::instance() {
    static Application app;
    return app;
}

void Application::keyDown(int keyCode) {
    Event e;
    e.type = EventType::KeyDown;
    e.keyCode = keyCode;
    runListeners(e);
}

void Application::activate() {
    Event e;
    e.type = EventType::Activate;
    runListeners(e);
}

void Application::deactivate() {
    Event e;
    e.type = EventType::Deactivate;
    runListeners(e);
}

void Application::reset() {
    clearListeners();
}

}  // namespace wexo
