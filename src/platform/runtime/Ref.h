#pragma once

#include <memory>

namespace engine {

// A weak handle to an object or component of the tree. It reads as empty once its target is
// destroyed, so "refers to something destroyed with an earlier scene" is a plain emptiness test.
// Get() is valid for the rest of the current callback: destruction only happens at the end of
// the frame or on a scene change, never in the middle of a callback.
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::weak_ptr<T> target) : m_target(std::move(target)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : m_target(other.Weak()) {}

    // Null once the target is destroyed.
    T* Get() const { return m_target.lock().get(); }
    bool IsEmpty() const { return m_target.expired(); }
    explicit operator bool() const { return !IsEmpty(); }
    // Only on a live target; check first.
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() { m_target.reset(); }

    const std::weak_ptr<T>& Weak() const { return m_target; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    std::weak_ptr<T> m_target;
};

} // namespace engine
