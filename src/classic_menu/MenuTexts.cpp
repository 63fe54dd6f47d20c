#include "classic_menu/MenuTexts.h"

#include "localisation/LabelFill.h"

void MenuTexts::Bind(engine::Ref<engine::Label> label, std::string id)
{
    _labels.emplace_back(std::move(label), std::move(id));
}

void MenuTexts::LangSelect()
{
    for (const auto& [label, id] : _labels)
    {
        // Labels of objects destroyed since (a rebuilt list) are passed over.
        if (label.Get() != nullptr)
        {
            FillLabel(label, id);
        }
    }
}
