#pragma once

#include "platform/runtime/Object.h"

#include <functional>

// A scene's template object: builds one fresh copy under `parent` and returns it. The panels
// clone cards, dots and avatar buttons from these.
using ObjectTemplate = std::function<engine::Object&(engine::Object& parent)>;
