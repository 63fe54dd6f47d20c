#pragma once

#include "core/Types.h"

#include <string>

// The classic menu's texts by id, from the resources "Languages/English", "Languages/Espanol"
// and "Languages/French" (one JSON object each).
//
// Each language's resource is parsed once per run and kept: the built-in resources cannot change
// while the app runs, so this gives the same results as reading the resource on every lookup,
// with the same failures, and a language change still takes effect on the next lookup.
namespace InterfaceTexts {

// The text of `id` in `language`. Throws (for the runtime to log, ending the caller's step) when
// the resource is missing or not JSON, when it lacks `id`, or when the member is JSON null; a
// resource whose whole content is JSON null gives "" for every id.
std::string Lookup(LanguageType language, const std::string& id);

// For measurements only: read and parse the resource on every lookup again.
void SetParsePerLookupForBenchmark(bool parseEveryTime);

} // namespace InterfaceTexts
