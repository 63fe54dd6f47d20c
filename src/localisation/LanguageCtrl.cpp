/*
 * Maintains the list of binders behind the language broadcast. Created appends a weak reference
 * and OnDestroy takes it out, so the list never keeps a binder alive.
 */
#include "localisation/LanguageCtrl.h"

#include <algorithm>

void LanguageCtrl::Broadcast::Invoke()
{
    // A copy: a binder may create or destroy binders while it refills.
    auto binders = m_binders;
    for (const auto& weak : binders)
    {
        // The lock holds the binder for the length of its own call. IsDestroyed skips one that was
        // destroyed earlier in this pass but is still in the copied list.
        if (auto binder = weak.lock(); binder && !binder->IsDestroyed())
        {
            binder->LangSelect();
        }
    }
}

size_t LanguageCtrl::Broadcast::Count() const
{
    return static_cast<size_t>(
        std::count_if(m_binders.begin(), m_binders.end(), [](const auto& weak) { return !weak.expired(); }));
}

void LanguageCtrl::Created()
{
    std::erase_if(GoLangSelect.m_binders, [](const auto& weak) { return weak.expired(); });
    GoLangSelect.m_binders.push_back(SelfRef<LanguageCtrl>().Weak());
}

void LanguageCtrl::OnDestroy()
{
    std::erase_if(GoLangSelect.m_binders, [this](const auto& weak) {
        auto binder = weak.lock();
        return !binder || binder.get() == this;
    });
}
