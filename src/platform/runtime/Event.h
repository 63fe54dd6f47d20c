#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

namespace detail {
// Logs an exception that escaped an event handler; the remaining handlers still run.
void LogHandlerException(std::string_view eventName, std::string_view what);
} // namespace detail

// Breaks the link between an event and one handler when Remove is called or it is destroyed.
// Outliving the event is harmless.
class [[nodiscard]] Subscription
{
public:
    Subscription() = default;
    Subscription(std::weak_ptr<void> list, std::function<void(uint64_t)> remover, uint64_t id)
        : m_list(std::move(list)), m_remover(std::move(remover)), m_id(id)
    {}
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other)
        {
            Remove();
            m_list = std::move(other.m_list);
            m_remover = std::move(other.m_remover);
            m_id = other.m_id;
            other.m_remover = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Remove(); }

    // NOTE: may be called from inside the handler it removes, while the event is being invoked.
    void Remove()
    {
        if (m_remover && !m_list.expired())
        {
            m_remover(m_id);
        }
        m_remover = nullptr;
    }
    // Keeps the handler attached for the event's whole life.
    void Keep() { m_remover = nullptr; }

private:
    std::weak_ptr<void> m_list;
    std::function<void(uint64_t)> m_remover;
    uint64_t m_id { 0 };
};

// The subscribing side of an event: handlers are added here and removed through their
// subscription, but nothing here fires the event or clears it. Owners hand this out (a button's
// OnClick) so that one subscriber cannot click for everyone or drop the others' handlers.
//
//   engine::Subscription link = button.OnClick().Add([] { ... });
//   link.Remove();
//
// Handlers run in the order they were added.
template <class... Args> class EventSink
{
public:
    EventSink(const EventSink&) = delete;
    EventSink& operator=(const EventSink&) = delete;

    // The handler stays attached while the returned subscription lives (or until `Keep`).
    Subscription Add(std::function<void(Args...)> handler)
    {
        uint64_t id = m_state->nextId++;
        m_state->handlers.push_back(Entry { id, std::move(handler), true });
        std::weak_ptr<State> weak = m_state;
        return Subscription(
            std::weak_ptr<void>(m_state),
            [weak](uint64_t removeId) {
                if (auto state = weak.lock())
                {
                    state->Remove(removeId);
                }
            },
            id);
    }
    // A handler that belongs to the event itself, such as a button's click action laid out by
    // its scene.
    void AddPersistent(std::function<void(Args...)> handler) { Add(std::move(handler)).Keep(); }
    // Handlers attached now.
    size_t Count() const
    {
        size_t count = 0;
        for (const auto& entry : m_state->handlers)
        {
            count += entry.live ? 1 : 0;
        }
        return count;
    }

protected:
    explicit EventSink(std::string_view name) : m_name(name) {}
    // Not deletable through the sink: only the event that owns the list ends it.
    ~EventSink() = default;

    struct Entry
    {
        uint64_t id { 0 };
        std::function<void(Args...)> handler;
        bool live { true };
    };
    struct State
    {
        std::vector<Entry> handlers;
        uint64_t nextId { 1 };
        int invoking { 0 };

        void Remove(uint64_t id)
        {
            for (auto& entry : handlers)
            {
                if (entry.id == id)
                {
                    entry.live = false;
                }
            }
            Compact();
        }
        // Erasing is deferred while an invoke walks the list by index.
        void Compact()
        {
            if (invoking == 0)
            {
                std::erase_if(handlers, [](const Entry& entry) { return !entry.live; });
            }
        }
    };

    std::string_view m_name;
    std::shared_ptr<State> m_state { std::make_shared<State>() };
};

// A multicast list of callbacks, invoked in the order they were added. The owner keeps the
// Event and fires it; others get its EventSink.
//
//   engine::Event<int> changed;
//   engine::Subscription link = changed.Add([](int value) { ... });
//   changed.Invoke(3);
//
// Handlers added during an invoke run from the next invoke on; handlers removed during an
// invoke (themselves or others) are not called after their removal. An exception escaping a
// handler is logged as an error line and the remaining handlers still run.
template <class... Args> class Event : public EventSink<Args...>
{
    using Sink = EventSink<Args...>;

public:
    explicit Event(std::string_view name = "event") : Sink(name) {}

    void RemoveAll()
    {
        for (auto& entry : this->m_state->handlers)
        {
            entry.live = false;
        }
        this->m_state->Compact();
    }

    void Invoke(Args... args)
    {
        // Keeps the list alive if a handler destroys the event's owner.
        std::shared_ptr<typename Sink::State> state = this->m_state;
        ++state->invoking;
        size_t count = state->handlers.size();
        for (size_t i = 0; i < count; ++i)
        {
            if (!state->handlers[i].live)
            {
                continue;
            }
            // A copy: the handler may remove itself, which must not destroy the running closure.
            std::function<void(Args...)> handler = state->handlers[i].handler;
            try
            {
                handler(args...);
            }
            catch (const std::exception& e)
            {
                detail::LogHandlerException(this->m_name, e.what());
            }
            catch (...)
            {
                detail::LogHandlerException(this->m_name, "unknown exception");
            }
        }
        --state->invoking;
        state->Compact();
    }
};

} // namespace engine
