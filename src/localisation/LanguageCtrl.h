#pragma once

#include "platform/runtime/Component.h"

#include <memory>
#include <vector>

// The base of the classic menu's label binders: components that fill their labels with texts
// by id in the interface language, and refill them on the language-change broadcast.
//
// A binder joins the broadcast when it is created, on a hidden panel too, so that the broadcast
// runs in creation order, and leaves it when it is destroyed.
// NOTE: a binder that overrides Created or OnDestroy calls LanguageCtrl's as well.
class LanguageCtrl : public engine::Component
{
public:
    // The language-change broadcast: runs LangSelect of every live binder, in the order the
    // binders were created. A binder that throws stops the broadcast there: the exception goes on
    // to the caller, whose step ends with it.
    class Broadcast
    {
    public:
        void Invoke();
        // Live binders.
        size_t Count() const;

    private:
        friend class LanguageCtrl;
        std::vector<std::weak_ptr<LanguageCtrl>> m_binders;
    };

    static inline Broadcast GoLangSelect;

    // Refills this binder's labels from the current language; nothing by default.
    virtual void LangSelect() {}

protected:
    void Created() override;
    void OnDestroy() override;
};
