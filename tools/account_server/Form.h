#pragma once

#include "platform/net/FormRequests.h"
#include "platform/runtime/Result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace account_server {

// One field of a form, name and value decoded; the same record the app's requests are made of.
using FormField = engine::FormField;
using Form = engine::FormFields;

// Reads an application/x-www-form-urlencoded body strictly, so that a request the app could not
// have sent is refused instead of guessed at: every pair is "name=value" with a non-empty name,
// "%" is followed by two hex digits, '+' is a space, and names and values decode to UTF-8 text
// without NUL. An empty body is a form without fields. Fails with the text of the first fault.
engine::Result<Form> ParseForm(std::string_view body);

// The values of a form that holds exactly `names`, each once, in that order. Fails naming the
// first unknown, repeated, missing or misplaced field.
engine::Result<std::vector<std::string>> ExpectFields(const Form& form,
                                                      std::span<const std::string_view> names);

// A 32-bit int written in decimal without separators ("3", "-1"); empty for anything else.
std::optional<std::int32_t> ParseInt32(std::string_view text);

} // namespace account_server
