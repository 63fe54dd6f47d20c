/*
 * Looks up texts by id and writes them into labels, reporting a missing label by an exception that
 * names its id.
 */
#include "localisation/LabelFill.h"

#include "core/GB.h"

#include <stdexcept>

void FillLabel(const engine::Ref<engine::Label>& label, std::string_view id)
{
    // The lookup comes before the label check, so its failure is the one reported when both would
    // fail.
    std::string text = GB::GetContentFromId(std::string(id));
    engine::Label* target = label.Get();
    if (target == nullptr)
    {
        throw std::runtime_error("The label for text id '" + std::string(id) + "' is not set");
    }
    target->SetText(std::move(text));
}

void FillLabels(std::initializer_list<LabelAndId> labels)
{
    for (const auto& [label, id] : labels)
    {
        FillLabel(label, id);
    }
}
