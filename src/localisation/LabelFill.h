#pragma once

#include "platform/runtime/Ref.h"
#include "platform/ui/Label.h"

#include <initializer_list>
#include <string_view>
#include <utility>

// A label field of a binder and the text id it shows.
using LabelAndId = std::pair<const engine::Ref<engine::Label>&, std::string_view>;

// Sets each label, in order, to the text of its id in the interface language. A lookup that
// fails, or a label the layout did not set, throws: the labels after it keep their text.
void FillLabels(std::initializer_list<LabelAndId> labels);
// Sets one label; the same failures.
void FillLabel(const engine::Ref<engine::Label>& label, std::string_view id);
