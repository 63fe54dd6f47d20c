#pragma once

#include "platform/runtime/Component.h"

#include <map>
#include <string>

namespace engine {

// An animation controller's parameters: named booleans and triggers that scene scripts set and
// the character's animation reads. The animation clips themselves are scene data; this holds the
// state that selects them.
//
//   animator.SetBool("Flying", true);
//   animator.SetTrigger("Jump");               // consumed by ConsumeTrigger, once
class Animator : public Component
{
public:
    void SetBool(const std::string& name, bool value) { m_bools[name] = value; }
    // False for a parameter never set.
    bool GetBool(const std::string& name) const
    {
        auto found = m_bools.find(name);
        return found != m_bools.end() && found->second;
    }
    void SetTrigger(const std::string& name) { m_triggers[name] = true; }
    void ResetTrigger(const std::string& name) { m_triggers.erase(name); }
    bool IsTriggerSet(const std::string& name) const { return m_triggers.contains(name); }
    // True once per SetTrigger: the animation that reacts to it takes it.
    bool ConsumeTrigger(const std::string& name) { return m_triggers.erase(name) > 0; }

private:
    std::map<std::string, bool> m_bools;
    std::map<std::string, bool> m_triggers;
};

} // namespace engine
