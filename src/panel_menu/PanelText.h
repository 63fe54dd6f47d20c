#pragma once

#include "platform/runtime/Object.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

#include <string>

// Small helpers the panels share.
namespace PanelText {

// The language table's text of `id`.
std::string Text(const std::string& id);
// The label gets the table text whose id is its own object name followed by `suffix`, when that
// text is not empty.
void FillWithSuffix(const engine::Ref<engine::Label>& label, const std::string& suffix);
void SetShown(const engine::Ref<engine::Object>& object, bool shown);
// The field's text; empty without a field.
std::string FieldText(const engine::Ref<engine::InputField>& field);
// Characters in UTF-16 units, as the password rule counts them.
size_t Utf16Length(const std::string& utf8);

} // namespace PanelText
