#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

#include <string>

// The text lookup through one long-lived component; the same results as GB::GetContentFromId.
// Only one converter lives at a time: a second one destroys its own object. The registered one
// survives scene loads.
class LangConverter : public engine::Component
{
public:
    // The registered converter; a new one on an object of its own when none is.
    static LangConverter& Instance();
    std::string GetContentFromId(const std::string& id) const;

    static inline engine::Ref<LangConverter> _instance;

protected:
    void Awake() override;
};
