#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <sodium.h>
#include <string>
#include <unordered_map>
#include <utility>

namespace account_server {

// A table of at most a fixed number of entries, oldest first out: a new key in a full table takes
// the place of the entry touched longest ago, so that a full table still tracks every newcomer.
// Lookups are O(1) whatever the keys: they are hashed with SipHash under a random key, so that
// clients who choose the keys cannot make them collide. Not thread-safe.
//
//   LruTable<int> counts(100000);
//   ++counts.Touch("192.0.2.7");
//   counts.DropOldestWhile([](const int& count) { return count == 0; }, 2);
template <class Value> class LruTable
{
public:
    explicit LruTable(std::size_t maxEntries)
        : m_max(std::max<std::size_t>(1, maxEntries)), m_index(16, Hasher {})
    {}

    // The entry under `key`, or null; its age is left alone.
    Value* Find(const std::string& key)
    {
        const auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : &found->second->second;
    }
    // The entry under `key`, made as `fresh` when missing; either way it becomes the newest.
    Value& Touch(const std::string& key, const Value& fresh = Value {})
    {
        if (const auto found = m_index.find(key); found != m_index.end())
        {
            m_order.splice(m_order.begin(), m_order, found->second);
            return found->second->second;
        }
        if (m_order.size() >= m_max)
        {
            m_index.erase(m_order.back().first);
            m_order.pop_back();
        }
        m_order.emplace_front(key, fresh);
        m_index.emplace(key, m_order.begin());
        return m_order.front().second;
    }
    // Forgets up to `atMost` of the oldest entries, as long as `expired` holds for each.
    template <class Expired> void DropOldestWhile(Expired&& expired, std::size_t atMost)
    {
        for (std::size_t i = 0; i < atMost && !m_order.empty() && expired(m_order.back().second); ++i)
        {
            m_index.erase(m_order.back().first);
            m_order.pop_back();
        }
    }
    std::size_t Size() const { return m_order.size(); }

private:
    using Order = std::list<std::pair<std::string, Value>>;
    struct Hasher
    {
        Hasher() { crypto_shorthash_keygen(key.data()); }
        std::size_t operator()(const std::string& text) const
        {
            std::array<unsigned char, crypto_shorthash_BYTES> out {};
            crypto_shorthash(out.data(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                             key.data());
            std::uint64_t value = 0;
            for (const unsigned char byte : out)
            {
                value = (value << 8) | byte;
            }
            return static_cast<std::size_t>(value);
        }
        std::array<unsigned char, crypto_shorthash_KEYBYTES> key {};
    };

    std::size_t m_max;
    Order m_order;
    std::unordered_map<std::string, typename Order::iterator, Hasher> m_index;
};

} // namespace account_server
